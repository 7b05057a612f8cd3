// The saved match: what the match writes to the preferences store as it is played (each
// roll as it is made, each move as it starts, each turn's resolution), so that closing
// the game, a crash or a kill loses nothing, and what "Resume match" reads back. One
// text under one key, written in one store write, so a kill never leaves half a record.
// The text is "field=value" pairs separated by ";" (docs/headless.md lists them); it
// starts with the format version. The board's fields are the rules' position record
// (rules/position_record.h), read by the rules' decoder.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "match/colours.h"
#include "match/dice_tally.h"
#include "platform/core/services.h"
#include "rules/board.h"
#include "shared/seats.h"

namespace match {

inline const std::string kSavedMatchKey = "SavedMatch";
// Written as version 2; version 1 (before the roll in progress, the counts and the
// avatars were kept) is read too.
inline constexpr int kSavedMatchVersion = 2;
// An opponent's avatar slot that shows no drawn avatar (red's, a colour out of play).
inline constexpr int kNoAvatar = -1;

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
    // The roll `die` of `turn` was made and its play is not resolved yet: a resume shows
    // it and goes on with it instead of rolling again.
    bool rolled = false;
    // The piece that roll moves, chosen and under way; the board is as before the move,
    // which a resume makes again. "none" when no move was chosen.
    std::string moving = kNoColour;
    ColourFaceCounts rolls{};  // this match's rolls by colour (the Dice panel's "This match")
    // The opponents' avatars by colour index (positions in the menu's templates), or
    // kNoAvatar; all kNoAvatar in a version 1 record.
    std::array<int, 4> avatars{kNoAvatar, kNoAvatar, kNoAvatar, kNoAvatar};
};

// The record of `m`, in the current version. Never fails.
std::string encodeSavedMatch(const SavedMatch& m);

// Reads and checks a record of version 1 or 2 played on `board`: every field present once
// and in range, the board part as the rules' decoder checks a position (steps within the
// paths, home counts agreeing with the pieces, colours out of play untouched, opponents
// on no shared square but a safe one, the turn with a colour in play and unfinished), the
// match not decided, computer seats only in a custom match, a move under way only one the
// roll allows. On failure `error` says which field and why.
struct SavedMatchRead {
    std::optional<SavedMatch> match;
    std::string error;
};
SavedMatchRead decodeSavedMatch(const std::string& text, const rules::Board& board);

// The match a "Resume match" control chose, for the next match start of the engine to
// restore.
std::optional<SavedMatch>& pendingResume(platform::Services& services);

// The record that this engine failed to remove (a full disk at the match's end): it is
// never offered, and its removal is tried again whenever the record is read.
std::optional<std::string>& withdrawnSavedMatch(platform::Services& services);

// Told the record each time the engine's match is saved (the runner's `report saves`).
std::function<void(const std::string&)>& savedMatchObserver(platform::Services& services);

}  // namespace match
