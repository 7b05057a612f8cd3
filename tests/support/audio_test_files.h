// Small sound files made in memory for the audio tests: a WAV whose headers say it
// lasts `seconds` (8-bit mono at a low rate keeps it tiny), and the pieces of an Ogg
// Vorbis stream that the length reader looks at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

inline void putLittle(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void putText(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
}

// A RIFF WAVE file of silence: 8-bit mono at `rate` samples per second.
inline std::vector<uint8_t> wav(double seconds, uint32_t rate = 100) {
    const auto samples = static_cast<uint32_t>(seconds * rate + 0.5);
    std::vector<uint8_t> out;
    putText(out, "RIFF");
    putLittle(out, 36 + samples, 4);
    putText(out, "WAVE");
    putText(out, "fmt ");
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);     // PCM
    putLittle(out, 1, 2);     // mono
    putLittle(out, rate, 4);  // sample rate
    putLittle(out, rate, 4);  // byte rate
    putLittle(out, 1, 2);     // block align
    putLittle(out, 8, 2);     // bits per sample
    putText(out, "data");
    putLittle(out, samples, 4);
    out.insert(out.end(), samples, 128);
    return out;
}

// One Ogg page carrying `body` as a single segment (at most 255 bytes).
inline std::vector<uint8_t> oggPage(uint64_t granule, uint32_t serial, uint32_t sequence,
                                    const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    putText(out, "OggS");
    out.push_back(0);  // version
    out.push_back(sequence == 0 ? 2 : 0);
    putLittle(out, granule, 8);
    putLittle(out, serial, 4);
    putLittle(out, sequence, 4);
    putLittle(out, 0, 4);  // checksum (not checked by the length reader)
    out.push_back(1);
    out.push_back(static_cast<uint8_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// An Ogg Vorbis stream whose identification header gives `rate` and whose last page's
// granule position is `samples`, with a page of another stream's serial at the very end.
inline std::vector<uint8_t> oggVorbis(uint32_t rate, uint64_t samples) {
    std::vector<uint8_t> id{1};
    putText(id, "vorbis");
    putLittle(id, 0, 4);                              // version
    id.push_back(2);                                  // channels
    putLittle(id, rate, 4);                           // sample rate
    for (int k = 0; k < 3; ++k) putLittle(id, 0, 4);  // bitrates
    id.push_back(0xB8);                               // block sizes
    id.push_back(1);                                  // framing
    std::vector<uint8_t> out = oggPage(0, 7, 0, id);
    auto middle = oggPage(samples / 2, 7, 1, std::vector<uint8_t>(40, 0x55));
    auto last = oggPage(samples, 7, 2, std::vector<uint8_t>(40, 0x55));
    auto foreign = oggPage(samples * 10, 99, 0, std::vector<uint8_t>(10, 0));
    for (auto* page : {&middle, &last, &foreign}) out.insert(out.end(), page->begin(), page->end());
    return out;
}

}  // namespace audio_test
