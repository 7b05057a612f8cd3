// The Ogg Vorbis decoder itself (stb_vorbis, from the system's stb headers), compiled
// once here; everything else includes only its declarations (vorbis_api.h). Built
// without warnings or sanitizers, as code that is not ours.
#include "platform/audio/internal/vorbis_api.h"

#undef STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
