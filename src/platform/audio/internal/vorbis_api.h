// The declarations of the Ogg Vorbis decoder (stb_vorbis), with the options it is built
// with: decoding from memory only, no stdio and no push API.
#pragma once

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
