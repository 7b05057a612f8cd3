/*
 * Turns a position into named text fields and rebuilds it from them, refusing records that
 * contradict themselves or the board. Writing collects the fields in a map and joins them in a
 * fixed order. Reading works in stages that build on each other: the colours in play, the path
 * lengths, the steps, the finishing order, the turn and the last move. A failed check throws
 * RecordError, which the decode functions turn into an error text, so no half-built position gets
 * out.
 */
#include "rules/position_record.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "rules/moves.h"
#include "rules/record_fields.h"

namespace rules {

namespace {

constexpr std::string_view kNone = "none";
// The board part's fields, in the order they are written; the last two only where needed.
const std::vector<std::string> kRequired{"mode",      "turn",  "steps",    "home",
                                         "announced", "paths", "lastMoved"};
// These are written only when the other fields cannot tell the same thing; a record without them
// is complete.
const std::vector<std::string> kOptional{"colours", "finished"};

using Bad = RecordError;

std::string word(Colour c) {
    return std::string(colourWord(c));
}

// "red,blue" for a list of colours.
std::string colourList(std::span<const Colour> colours) {
    std::string out;
    for (Colour c : colours) {
        if (!out.empty()) out += ',';
        out += colourWord(c);
    }
    return out;
}

// Keeps the order of the text, which matters for the finishing order, and rejects repeats, which
// the size comparisons in `read` rely on.
std::vector<Colour> readColours(const std::string& field, const std::string& text) {
    std::vector<Colour> out;
    for (const auto& w : splitAt(text, ',')) {
        const auto c = colourOfWord(w);
        if (!c) throw Bad(field + ": \"" + w + "\" is not a colour");
        for (Colour seen : out)
            if (seen == *c) throw Bad(field + ": " + w + " is listed twice");
        out.push_back(*c);
    }
    return out;
}

// Compares members and order. Red, blue and green are three colours but not the usual red, blue
// and yellow of mode 3, so such a match needs its colours written out.
bool standardColours(const Position& pos) {
    const auto mode = coloursOfMode(pos.colourCount);
    return std::equal(mode.begin(), mode.end(), pos.colours().begin(), pos.colours().end());
}

Position read(const Board& board, const std::map<std::string, std::string>& fields) {
    for (const auto& f : kRequired)
        if (!fields.count(f)) throw Bad(f + " is missing");
    // An unknown name is an error rather than ignored, so a misspelt optional field cannot
    // silently fall back to its default.
    for (const auto& [key, value] : fields)
        if (std::find(kRequired.begin(), kRequired.end(), key) == kRequired.end() &&
            std::find(kOptional.begin(), kOptional.end(), key) == kOptional.end())
            throw Bad("unknown field " + key);
    const auto field = [&](const std::string& name) -> const std::string& {
        return fields.at(name);
    };

    const int mode = recordNumber("mode", field("mode"), 2, kColourCount);
    // Both calls return a span over the same static array, so begin and end belong together. The
    // mode is already limited to 2..4, so the list is not empty.
    std::vector<Colour> colours(coloursOfMode(mode).begin(), coloursOfMode(mode).end());
    if (fields.count("colours")) {
        colours = readColours("colours", field("colours"));
        if (static_cast<int>(colours.size()) != mode)
            throw Bad("colours: " + std::to_string(colours.size()) + " colours for mode " +
                      std::to_string(mode));
    }
    // startMatch also puts the colours into board order, so the order in which the field lists
    // them has no effect.
    StartResult start = startMatch(colours);
    if (!start.position) throw Bad("colours: " + start.error);
    Position pos = *start.position;

    // Steps mean something only on paths of the same length, so the lengths are compared before
    // any step is read. The four entries follow kColours (red, green, blue, yellow), not the turn
    // order, and cover colours not in play too.
    const auto lengths = recordList("paths", field("paths"), ',', kColourCount);
    for (Colour c : kColours) {
        const int length =
            recordNumber("paths", lengths[static_cast<size_t>(indexOf(c))], 0, 1 << 30);
        if (length != board.length(c))
            throw Bad("paths: the " + word(c) + " path has " + std::to_string(length) +
                      " squares, this board's " + std::to_string(board.length(c)));
    }

    const auto byColour = recordList("steps", field("steps"), '/', kColourCount);
    const auto home = recordList("home", field("home"), ',', kColourCount);
    const auto announced = recordList("announced", field("announced"), ',', kColourCount);
    ColourSet allHomeSet;
    for (Colour c : kColours) {
        const auto i = static_cast<size_t>(indexOf(c));
        const auto pieces = recordList("steps of " + word(c), byColour[i], ',', kPiecesPerColour);
        int atHouse = 0;
        for (int n = 0; n < kPiecesPerColour; ++n) {
            // The board's own length is the upper limit, and reaching it means the piece is in its
            // house.
            const int s = recordNumber("steps of " + word(c) + " piece " + std::to_string(n + 1),
                                       pieces[static_cast<size_t>(n)], 0, board.length(c));
            if (s != 0 && !pos.inPlay(c))
                throw Bad("steps: " + word(c) + " is not in play but has a piece out");
            pos.steps[static_cast<size_t>(indexOf(pieceOf(c, n)))] = static_cast<uint8_t>(s);
            atHouse += s == board.length(c);
        }
        // The count repeats what the steps already say, so a mismatch shows that one of the two
        // was altered.
        const int counted = recordNumber("home of " + word(c), home[i], 0, kPiecesPerColour);
        if (counted != atHouse)
            throw Bad("home: " + word(c) + " counts " + home[i] + " pieces home but " +
                      std::to_string(atHouse) + " stand in the house");
        if (pos.inPlay(c) && atHouse == kPiecesPerColour) allHomeSet.add(c);
        // Works in one direction only: an announced colour must have all pieces home, but a
        // finished colour with 0 here is accepted. The set must be updated for this colour first.
        if (recordNumber("announced " + word(c), announced[i], 0, 1) == 1 && !allHomeSet.has(c))
            throw Bad("announced: " + word(c) + " is announced but has not finished");
    }

    // Opponents never share a square that is not safe: the later one would have
    // captured the other.
    for (int a = 0; a < kPieceCount; ++a) {
        const Piece pa = static_cast<Piece>(a);
        const int sa = pos.stepsOf(pa);
        if (sa == 0) continue;
        const int cell = board.cellAt(colourOf(pa), sa);
        if (board.safe(cell)) continue;
        // Starting at a + 1 looks at each pair once. Pieces of one colour may share a square, so
        // they are skipped.
        for (int b = a + 1; b < kPieceCount; ++b) {
            const Piece pb = static_cast<Piece>(b);
            const int sb = pos.stepsOf(pb);
            if (sb != 0 && colourOf(pb) != colourOf(pa) && board.cellAt(colourOf(pb), sb) == cell)
                throw Bad("steps: " + pieceName(pa) + " and " + pieceName(pb) +
                          " share a square that is not safe");
        }
    }

    std::vector<Colour> finished;
    if (fields.count("finished")) {
        finished = readColours("finished", field("finished"));
        for (Colour c : finished)
            if (!allHomeSet.has(c))
                throw Bad("finished: " + word(c) + " is listed but has not finished");
        // The list has no repeats and names only finished colours, so equal sizes prove that it
        // names them all.
        if (static_cast<int>(finished.size()) != allHomeSet.size())
            throw Bad("finished: " + std::to_string(allHomeSet.size()) +
                      " colours have finished, " + std::to_string(finished.size()) + " are listed");
    } else {
        // With at most one finished colour there is no order to lose. If several have finished and
        // the field is absent, they are entered in turn order.
        for (Colour c : pos.colours())
            if (allHomeSet.has(c)) finished.push_back(c);
    }
    for (Colour c : finished) pos.finished[pos.finishedCount++] = c;

    const std::string& turnText = field("turn");
    std::optional<Colour> turn;
    if (turnText != kNone) {
        turn = colourOfToken(turnText);
        if (!turn || !pos.inPlay(*turn))
            throw Bad("turn: \"" + turnText + "\" is not a colour in play");
    }
    // Runs the same rule doMove ends with. A stored turn has already been through it, so the
    // result must agree with the record.
    const TurnResolution res = resolveTurn(pos.colours(), allHomeSet, turn);
    if (res.decided) {
        if (turn) throw Bad("turn: the match is decided, yet " + turnText + " is to roll");
        // Two colours that are both home also count as decided, but 2 + 1 is not 2, so that record
        // is refused: play stops when the first one finishes.
        if (pos.finishedCount + 1 != pos.colourCount)
            throw Bad("finished: " + std::to_string(pos.finishedCount) +
                      " colours have finished, a decided match has " +
                      std::to_string(pos.colourCount - 1));
    } else if (!turn) {
        throw Bad("turn: \"none\", but the match is not decided");
    } else if (allHomeSet.has(*turn) || res.toRoll != turn) {
        throw Bad("turn: " + turnText + " has finished");
    }
    pos.toRoll = turn;

    const std::string& last = field("lastMoved");
    if (last != kNone) {
        const auto piece = pieceOfName(last);
        if (!piece || !pos.inPlay(colourOf(*piece)))
            throw Bad("lastMoved: \"" + last + "\" is not a piece in play");
        pos.lastMoved = piece;
    }
    return pos;
}

}  // namespace

std::map<std::string, std::string> positionFields(const Board& board, const Position& pos) {
    std::map<std::string, std::string> f;
    std::string steps, home, announced, paths;
    for (Colour c : kColours) {
        // Red comes first in kColours, so a separator goes before every other colour. Colours not
        // in play are written as well, which gives the four entries per list that `read` demands.
        if (c != Colour::Red) steps += '/', home += ',', announced += ',', paths += ',';
        int atHouse = 0;
        for (int n = 0; n < kPiecesPerColour; ++n) {
            const int s = pos.stepsOf(pieceOf(c, n));
            if (n) steps += ',';
            steps += std::to_string(s);
            atHouse += s == board.length(c);
        }
        home += std::to_string(atHouse);
        announced += pos.hasFinished(c) ? '1' : '0';
        paths += std::to_string(board.length(c));
    }
    f["mode"] = std::to_string(pos.colourCount);
    if (!standardColours(pos)) f["colours"] = colourList(pos.colours());
    f["turn"] = pos.toRoll ? std::string(colourToken(*pos.toRoll)) : std::string(kNone);
    f["steps"] = steps;
    f["home"] = home;
    f["announced"] = announced;
    f["paths"] = paths;
    f["lastMoved"] = pos.lastMoved ? pieceName(*pos.lastMoved) : std::string(kNone);
    // A single finisher can be found from the steps; from two on, only this field keeps their
    // order.
    if (pos.finishedCount > 1) f["finished"] = colourList(pos.finishingOrder());
    return f;
}

std::string encodePosition(const Board& board, const Position& pos) {
    const auto fields = positionFields(board, pos);
    std::string out;
    // Skips a field the map lacks, which is how the optional ones stay out. The values hold only
    // digits, names, spaces, commas and slashes, so they cannot be confused with the ';' and '='
    // around them. A new two-colour match begins mode=2;turn=RED;steps=0,0,0,0/0,0,0,0.
    auto add = [&](const std::string& name) {
        const auto it = fields.find(name);
        if (it == fields.end()) return;
        if (!out.empty()) out += ';';
        out += name + "=" + it->second;
    };
    for (const auto& name : kRequired) add(name);
    for (const auto& name : kOptional) add(name);
    return out;
}

PositionRead decodePositionFields(const Board& board,
                                  const std::map<std::string, std::string>& fields) {
    try {
        return {read(board, fields), ""};
    } catch (const Bad& e) {
        return {std::nullopt, e.what()};
    }
}

PositionRead decodePosition(const Board& board, const std::string& text) {
    try {
        // recordFields runs before decodePositionFields is entered, so its errors need the catch
        // here.
        return decodePositionFields(board, recordFields(text));
    } catch (const RecordError& e) {
        return {std::nullopt, e.what()};
    }
}

}  // namespace rules
