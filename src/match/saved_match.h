// The saved match: what the match writes to the preferences store after every move, so
// that closing the game, a crash or a kill loses nothing, and what "Resume match" reads
// back. One text under one key, written in one store write, so a kill never leaves half
// a record. The text is "field=value" pairs separated by ";" (docs/headless.md lists
// them); it starts with the format version.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "match/colours.h"
#include "platform/core/services.h"
#include "shared/seats.h"

namespace match {

inline const std::string kSavedMatchKey = "SavedMatch";
inline constexpr int kSavedMatchVersion = 1;

struct SavedMatch {
    int mode = 0;              // 2, 3 or 4
    shared::SeatChoice seats;  // custom or the mode buttons' seats
    int isAi = 0;              // the computer-played green of "Play vs Computer"
    Colour turn = Colour::Red;
    std::array<std::array<int, kPiecesPerColour>, 4> steps{};  // by colour index, piece
    std::array<int, 4> inHouse{};
    std::array<bool, 4> announced{};    // win screens shown
    std::array<int, 4> pathLengths{};   // of the board the match was played on
    std::string lastMoved = kNoColour;  // the piece that started the last move, or "none"
    int die = 0;                        // the last die value, 0 before the first roll
};

std::string encodeSavedMatch(const SavedMatch& m);

// Reads and checks a record: every field present once, in range and consistent (steps
// within the path, home counts agreeing with the pieces, colours out of play untouched,
// the turn with a colour in play, at least two colours in play unfinished). On failure `error` says
// which field and why.
struct SavedMatchRead {
    std::optional<SavedMatch> match;
    std::string error;
};
SavedMatchRead decodeSavedMatch(const std::string& text);

// The match a "Resume match" control chose, for the next match start of the engine to
// restore.
std::optional<SavedMatch>& pendingResume(platform::Services& services);

// The record that this run failed to remove (a full disk at the match's end): it is
// never offered, and its removal is tried again whenever the record is read.
std::optional<std::string>& withdrawnSavedMatch();

// Told the record each time the engine's match is saved (the runner's `report saves`).
std::function<void(const std::string&)>& savedMatchObserver(platform::Services& services);

}  // namespace match
