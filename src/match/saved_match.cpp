/*
 * Turns a match in play into one text of named fields and back again. Encoding writes what the
 * struct holds without checking it. Decoding goes in steps that build on one another: the version
 * picks the allowed field names, the board part yields mode, turn and steps, and the seats and the
 * roll in progress are checked against those. The first fault is thrown and ends the read, and
 * decodeSavedMatch turns it into an error text without a match. The accessors at the end give the
 * resume code state that belongs to the engine rather than to a scene.
 */
#include "match/saved_match.h"

#include <algorithm>
#include <map>
#include <vector>

#include "rules/moves.h"
#include "rules/position_record.h"
#include "rules/record_fields.h"

namespace match {

namespace {

using Bad = rules::RecordError;

// Far more than any match rolls, and small enough that every count of a match adds up
// within an int.
constexpr int kMostRollsOfAFace = 1'000'000;
using rules::recordList;
using rules::recordNumber;

// The board part of the record: the rules' position fields.
const std::vector<std::string> kBoardFields{"mode",      "turn",  "steps",    "home",
                                            "announced", "paths", "lastMoved"};
// The match's own fields of each version beside the board part, each exactly once.
const std::vector<std::string> kOwnFieldsV1{"version", "custom", "seats", "isAi", "die"};
const std::vector<std::string> kOwnFieldsV2{"version", "custom", "seats", "isAi",   "die",
                                            "rolled",  "moving", "rolls", "avatars"};

template <class T>
std::string joined(const T& values, char sep) {
    // An empty result marks the first value, which works because a number never prints as empty
    // text: 0, 5, 12 and 0 with a comma give "0,5,12,0".
    std::string out;
    for (const auto& v : values) {
        if (!out.empty()) out += sep;
        out += std::to_string(v);
    }
    return out;
}

std::string avatarWord(int avatar) {
    return avatar == kNoAvatar ? kNoColour : std::to_string(avatar);
}

bool inPlayIndex(int c, int mode) {
    return inPlay(static_cast<Colour>(c), mode);
}

void checkFieldNames(const std::map<std::string, std::string>& fields,
                     const std::vector<std::string>& own) {
    // Checks both ways: first that no expected name is missing, then that no other name is
    // present. The readers rely on the first pass when they call fields.at.
    for (const auto* names : {&kBoardFields, &own})
        for (const auto& f : *names)
            if (!fields.count(f)) throw Bad(f + " is missing");
    for (const auto& [key, value] : fields)
        if (std::find(kBoardFields.begin(), kBoardFields.end(), key) == kBoardFields.end() &&
            std::find(own.begin(), own.end(), key) == own.end())
            throw Bad("unknown field " + key);
}

// The board part, read and checked by the rules' decoder, into `m`.
void readBoard(const std::map<std::string, std::string>& fields, const rules::Board& board,
               SavedMatch& m) {
    // The rules' decoder gets the board fields alone, without the match's own ones.
    std::map<std::string, std::string> part;
    for (const auto& f : kBoardFields) part.emplace(f, fields.at(f));
    const rules::PositionRead read = rules::decodePositionFields(board, part);
    if (!read.position) throw Bad(read.error);
    const rules::Position& pos = *read.position;
    // A decided match is over: the record of one was left by an end whose removal
    // failed, or made by hand.
    if (!pos.toRoll) throw Bad("the match it holds is decided");
    m.mode = pos.colourCount;
    m.turn = *pos.toRoll;
    const auto shown = recordList("announced", fields.at("announced"), ',', 4);
    for (Colour c : kColours) {
        const auto i = static_cast<size_t>(indexOf(c));
        // Lengths come from the board and the home count is worked out afresh from the steps, not
        // copied from the text. On a path of 57 squares, steps of 57, 57, 3 and 0 count two pieces
        // home.
        m.pathLengths[i] = board.length(c);
        m.inHouse[i] = 0;
        for (int n = 0; n < kPiecesPerColour; ++n) {
            const int s = pos.stepsOf(rules::pieceOf(c, n));
            m.steps[i][static_cast<size_t>(n)] = s;
            m.inHouse[i] += s == board.length(c);
        }
        m.announced[i] = shown[i] == "1";
    }
    m.lastMoved = pos.lastMoved ? rules::pieceName(*pos.lastMoved) : kNoColour;
}

void readSeats(const std::map<std::string, std::string>& fields, SavedMatch& m) {
    m.seats.custom = recordNumber("custom", fields.at("custom"), 0, 1) == 1;
    const auto seatWords = recordList("seats", fields.at("seats"), ',', 4);
    for (size_t c = 0; c < 4; ++c) {
        const auto kind = shared::seatKindOfWord(seatWords[c]);
        if (!kind) throw Bad("seats: unknown seat \"" + seatWords[c] + "\"");
        // A seat other than a person's needs both a custom match and a colour in play. This uses
        // m.mode, so readBoard must have run before.
        if (*kind != shared::SeatKind::Person &&
            (!m.seats.custom || !inPlayIndex(static_cast<int>(c), m.mode)))
            throw Bad("seats: " + lowerWord(static_cast<Colour>(c)) +
                      " has a computer seat but is not a custom seat in play");
        m.seats.kinds[c] = *kind;
    }
    m.isAi = recordNumber("isAi", fields.at("isAi"), 0, 1);
}

// Version 2's fields: the roll in progress, this match's counts, the avatars.
void readPlayInProgress(const std::map<std::string, std::string>& fields, SavedMatch& m) {
    // Everything from here on is checked against the die, turn, steps, path lengths and mode
    // already in `m`.
    m.rolled = recordNumber("rolled", fields.at("rolled"), 0, 1) == 1;
    if (m.rolled && m.die == 0) throw Bad("rolled: a roll in progress needs a die of 1 to 6");
    m.moving = fields.at("moving");
    if (m.moving != kNoColour) {
        const auto piece = pieceOfName(m.moving);
        // The first test catches a name that is no piece, the second a piece of a colour whose
        // turn it is not.
        if (!piece || piece->first != m.turn)
            throw Bad("moving: \"" + m.moving + "\" is not a piece of the colour to play");
        if (!m.rolled) throw Bad("moving: a move is under way without a roll in progress");
        const auto i = static_cast<size_t>(indexOf(piece->first));
        // movePiece saves before it changes the steps, so the stored steps are those the move
        // starts from and the die must still allow it.
        if (!rules::mayMove(m.steps[i][static_cast<size_t>(piece->second)], m.die,
                            m.pathLengths[i]))
            throw Bad("moving: " + m.moving + " cannot move with a " + std::to_string(m.die));
    }
    const auto byColour = recordList("rolls", fields.at("rolls"), '/', 4);
    for (size_t c = 0; c < 4; ++c) {
        const std::string word = lowerWord(static_cast<Colour>(c));
        const auto faces = recordList("rolls of " + word, byColour[c], ',', 6);
        for (size_t f = 0; f < 6; ++f) {
            // At the limit, six faces for four colours add up to 24,000,000, well within an int.
            const int n = recordNumber("rolls of " + word, faces[f], 0, kMostRollsOfAFace);
            // A colour out of play still has its six numbers in the list, but they must be zero.
            if (n != 0 && !inPlayIndex(static_cast<int>(c), m.mode))
                throw Bad("rolls: " + word + " is not in play but has rolls");
            m.rolls[c].faces[f] = n;
        }
    }
    const auto avatars = recordList("avatars", fields.at("avatars"), ',', 4);
    // The word for no colour doubles as the word for no avatar, as avatarWord writes it. Other
    // words must be numbers from 0 to 1,073,741,824; whether such an avatar exists is not checked
    // here.
    for (size_t c = 0; c < 4; ++c)
        m.avatars[c] = avatars[c] == kNoColour
                           ? kNoAvatar
                           : recordNumber("avatars of " + lowerWord(static_cast<Colour>(c)),
                                          avatars[c], 0, 1 << 30);
}

}  // namespace

// Slashes part the colours and commas the values within one, so steps may begin
// "0,5,12,0/0,0,0,0/". The field names must agree with kBoardFields and kOwnFieldsV2, or the
// decoder refuses the record; their order is free, as they are looked up by name.
std::string encodeSavedMatch(const SavedMatch& m) {
    const std::string seats = shared::seatKindsWords(m.seats.kinds);
    std::string steps, announced, rolls, avatars;
    for (int c = 0; c < 4; ++c) {
        const auto i = static_cast<size_t>(c);
        if (c) steps += '/', announced += ',', rolls += '/', avatars += ',';
        steps += joined(m.steps[i], ',');
        announced += m.announced[i] ? '1' : '0';
        rolls += joined(m.rolls[i].faces, ',');
        avatars += avatarWord(m.avatars[i]);
    }
    return "version=" + std::to_string(kSavedMatchVersion) + ";mode=" + std::to_string(m.mode) +
           ";custom=" + (m.seats.custom ? "1" : "0") + ";seats=" + seats +
           ";isAi=" + std::to_string(m.isAi) + ";turn=" + std::string(colourToken(m.turn)) +
           ";steps=" + steps + ";home=" + joined(m.inHouse, ',') + ";announced=" + announced +
           ";paths=" + joined(m.pathLengths, ',') + ";lastMoved=" + m.lastMoved +
           ";die=" + std::to_string(m.die) + ";rolled=" + (m.rolled ? "1" : "0") +
           ";moving=" + m.moving + ";rolls=" + rolls + ";avatars=" + avatars;
}

SavedMatchRead decodeSavedMatch(const std::string& text, const rules::Board& board) {
    try {
        const auto fields = rules::recordFields(text);
        const auto version = fields.find("version");
        if (version == fields.end()) throw Bad("it has no format version");
        const int v = recordNumber("version", version->second, 0, 1 << 30);
        // Version 1 is still read, though encodeSavedMatch writes kSavedMatchVersion.
        if (v != 1 && v != kSavedMatchVersion)
            throw Bad("format version " + std::to_string(v) + ", this game reads 1 and " +
                      std::to_string(kSavedMatchVersion));
        // Comes before any reader: a missing name would make fields.at throw std::out_of_range,
        // which the catch below does not take.
        checkFieldNames(fields, v == 1 ? kOwnFieldsV1 : kOwnFieldsV2);
        SavedMatch m;
        readBoard(fields, board, m);
        readSeats(fields, m);
        // Read before readPlayInProgress, which tests the roll and the move under way against it.
        // Zero is allowed here, but not together with a roll in progress.
        m.die = recordNumber("die", fields.at("die"), 0, 6);
        // A version 1 record has none of these fields, so they keep the values a new SavedMatch
        // starts with.
        if (v == kSavedMatchVersion) readPlayInProgress(fields, m);
        return {m, ""};
    } catch (const Bad& e) {
        return {std::nullopt, e.what()};
    }
}

namespace {

// The engine's own, as facilities of these types.
struct PendingResume {
    // Filled by prepareResume and tested by ResumeOffer::start before it goes on to the match
    // scene.
    std::optional<SavedMatch> match;
};
struct WithdrawnSavedMatch {
    // The full text of a record the store would not delete; readSavedMatch compares the stored
    // text with it, and a removal that succeeds empties it.
    std::optional<std::string> record;
};
struct SavedMatchObserver {
    std::function<void(const std::string&)> tell;
};

}  // namespace

// Returns a reference into the facility, so callers fill or clear the state by assigning to the
// result.
std::optional<SavedMatch>& pendingResume(platform::Services& services) {
    return services.facilities.state<PendingResume>().match;
}

std::optional<std::string>& withdrawnSavedMatch(platform::Services& services) {
    return services.facilities.state<WithdrawnSavedMatch>().record;
}

std::function<void(const std::string&)>& savedMatchObserver(platform::Services& services) {
    return services.facilities.state<SavedMatchObserver>().tell;
}

}  // namespace match
