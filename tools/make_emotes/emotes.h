// The eight animated emotes, each a list of painted frames with their delays.
#pragma once

#include <vector>

#include "gif_encode.h"

namespace emotes {

inline constexpr int kSize = 128;  // pixels on each side
inline constexpr float kTau = 6.2831853f;

// An empty, fully transparent emote picture.
inline Picture blank() {
    return Picture(kSize, kSize);
}

std::vector<Frame> simpleSmile();
std::vector<Frame> naughty();
std::vector<Frame> itsSoBoring();
std::vector<Frame> helloThere();
std::vector<Frame> iAmAngry();
std::vector<Frame> iAmBlushing();
std::vector<Frame> justLookingAround();
std::vector<Frame> imSoSorry();

struct Emote {
    const char* fileName;
    std::vector<Frame> (*make)();
};
// In emote order (0 to 7).
const std::vector<Emote>& allEmotes();

}  // namespace emotes
