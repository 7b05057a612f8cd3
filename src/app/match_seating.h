// The runner's `match MODE [COLOUR=KIND ...]`: a mode of 2, 3 or 4 colours and the seat
// of each listed colour (person, easy, normal or hard); unlisted colours in play are
// people. Throws std::invalid_argument naming the word at fault.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shared/seats.h"

namespace app {

inline const std::string kMenuManagerName = "Main Menu Manager";

struct MatchSeating {
    int mode = 0;
    std::array<shared::SeatKind, 4> kinds{};
};

// words[0] is the command itself.
MatchSeating parseMatchSeating(const std::vector<std::string>& words);

}  // namespace app
