// Text made valid UTF-8: what the player typed is kept, and each sequence that is not a
// character becomes U+FFFD, so that a stored name always prints and shows.
#pragma once

#include <string>

namespace profile {

// `text` with each maximal ill-formed part (the longest start of a character sequence
// that cannot be completed, or else one byte) replaced by U+FFFD, as Unicode recommends.
std::string withValidUtf8(const std::string& text);

}  // namespace profile
