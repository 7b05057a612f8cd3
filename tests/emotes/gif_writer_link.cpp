// The in-memory GIF writer of the decoder tests, built into this test executable too.
#include "platform/gif_test_writer.cpp"  // NOLINT(bugprone-suspicious-include)
