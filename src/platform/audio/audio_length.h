// The playing time of a sound file read from its headers, without decoding it: RIFF WAVE
// (the "fmt " chunk's byte rate and the "data" chunk's size) and Ogg Vorbis (the sample
// rate of the identification header and the granule position of the last page).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// Seconds of sound in the file, or nullopt when it is neither a WAV nor an Ogg Vorbis
// file, or its headers are cut or inconsistent. Never reads outside `bytes`.
std::optional<double> audioLengthSeconds(std::span<const uint8_t> bytes);

}  // namespace platform
