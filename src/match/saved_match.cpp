#include "match/saved_match.h"

#include <charconv>
#include <map>
#include <sstream>
#include <vector>

namespace match {

namespace {

// The fields of version 1, each exactly once.
const std::vector<std::string> kFields{"version", "mode", "custom",    "seats", "isAi",      "turn",
                                       "steps",   "home", "announced", "paths", "lastMoved", "die"};

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

template <class T>
std::string joined(const T& values, char sep) {
    std::string out;
    for (const auto& v : values) {
        if (!out.empty()) out += sep;
        out += std::to_string(v);
    }
    return out;
}

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int number(const std::string& field, const std::string& text, int min, int max) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty())
        throw Bad(field + ": \"" + text + "\" is not a number");
    if (v < min || v > max)
        throw Bad(field + ": " + text + " is outside " + std::to_string(min) + " to " +
                  std::to_string(max));
    return v;
}

std::vector<std::string> list(const std::string& field, const std::string& text, char sep,
                              size_t count) {
    auto parts = split(text, sep);
    if (parts.size() != count)
        throw Bad(field + ": " + std::to_string(count) + " values expected, found " +
                  std::to_string(parts.size()));
    return parts;
}

bool inPlayIndex(int c, int mode) {
    return inPlay(static_cast<Colour>(c), mode);
}

}  // namespace

std::string encodeSavedMatch(const SavedMatch& m) {
    std::string seats, steps, announced;
    for (int c = 0; c < 4; ++c) {
        if (c) seats += ',', steps += '/', announced += ',';
        seats += shared::seatKindWord(m.seats.kinds[static_cast<size_t>(c)]);
        steps += joined(m.steps[static_cast<size_t>(c)], ',');
        announced += m.announced[static_cast<size_t>(c)] ? '1' : '0';
    }
    return "version=" + std::to_string(kSavedMatchVersion) + ";mode=" + std::to_string(m.mode) +
           ";custom=" + (m.seats.custom ? "1" : "0") + ";seats=" + seats +
           ";isAi=" + std::to_string(m.isAi) + ";turn=" + std::string(colourToken(m.turn)) +
           ";steps=" + steps + ";home=" + joined(m.inHouse, ',') + ";announced=" + announced +
           ";paths=" + joined(m.pathLengths, ',') + ";lastMoved=" + m.lastMoved +
           ";die=" + std::to_string(m.die);
}

SavedMatchRead decodeSavedMatch(const std::string& text) {
    try {
        if (text.empty()) throw Bad("the record is empty");
        std::map<std::string, std::string> fields;
        for (const auto& pair : split(text, ';')) {
            const auto eq = pair.find('=');
            if (eq == std::string::npos) throw Bad("\"" + pair + "\" is not field=value");
            const std::string key = pair.substr(0, eq);
            if (!fields.emplace(key, pair.substr(eq + 1)).second) throw Bad(key + " appears twice");
        }
        if (!fields.count("version")) throw Bad("it has no format version");
        const int version = number("version", fields["version"], 0, 1 << 30);
        if (version != kSavedMatchVersion)
            throw Bad("format version " + std::to_string(version) + ", this game reads " +
                      std::to_string(kSavedMatchVersion));
        for (const auto& f : kFields)
            if (!fields.count(f)) throw Bad(f + " is missing");
        if (fields.size() != kFields.size()) {
            for (const auto& [key, value] : fields)
                if (std::find(kFields.begin(), kFields.end(), key) == kFields.end())
                    throw Bad("unknown field " + key);
        }

        SavedMatch m;
        m.mode = number("mode", fields["mode"], 2, 4);
        m.seats.custom = number("custom", fields["custom"], 0, 1) == 1;
        const auto seatWords = list("seats", fields["seats"], ',', 4);
        for (size_t c = 0; c < 4; ++c) {
            const auto kind = shared::seatKindOfWord(seatWords[c]);
            if (!kind) throw Bad("seats: unknown seat \"" + seatWords[c] + "\"");
            if (*kind != shared::SeatKind::Person &&
                (!m.seats.custom || !inPlayIndex(static_cast<int>(c), m.mode)))
                throw Bad("seats: " + lowerWord(static_cast<Colour>(c)) +
                          " has a computer seat but is not a custom seat in play");
            m.seats.kinds[c] = *kind;
        }
        m.isAi = number("isAi", fields["isAi"], 0, 1);
        const auto turn = colourOfToken(fields["turn"]);
        if (!turn || !inPlay(*turn, m.mode))
            throw Bad("turn: \"" + fields["turn"] + "\" is not a colour in play");
        m.turn = *turn;
        const auto lengths = list("paths", fields["paths"], ',', 4);
        for (size_t c = 0; c < 4; ++c) m.pathLengths[c] = number("paths", lengths[c], 7, 10000);
        const auto colours = list("steps", fields["steps"], '/', 4);
        const auto home = list("home", fields["home"], ',', 4);
        const auto shown = list("announced", fields["announced"], ',', 4);
        for (size_t c = 0; c < 4; ++c) {
            const std::string word = lowerWord(static_cast<Colour>(c));
            const auto pieces = list("steps of " + word, colours[c], ',', kPiecesPerColour);
            int atHouse = 0;
            for (size_t p = 0; p < pieces.size(); ++p) {
                const int s = number("steps of " + word + " piece " + std::to_string(p + 1),
                                     pieces[p], 0, m.pathLengths[c]);
                if (s != 0 && !inPlayIndex(static_cast<int>(c), m.mode))
                    throw Bad("steps: " + word + " is not in play but has a piece out");
                m.steps[c][p] = s;
                atHouse += s == m.pathLengths[c];
            }
            m.inHouse[c] = number("home of " + word, home[c], 0, kPiecesPerColour);
            if (m.inHouse[c] != atHouse)
                throw Bad("home: " + word + " counts " + home[c] + " pieces home but " +
                          std::to_string(atHouse) + " stand in the house");
            m.announced[c] = number("announced " + word, shown[c], 0, 1) == 1;
            if (m.announced[c] && m.inHouse[c] != kPiecesPerColour)
                throw Bad("announced: " + word + " is announced but has not finished");
        }
        // A decided match (one colour in play left unfinished, or none) is over: the
        // record of one was left by an end whose removal failed, or made by hand.
        int unfinished = 0;
        for (size_t c = 0; c < 4; ++c)
            unfinished +=
                inPlayIndex(static_cast<int>(c), m.mode) && m.inHouse[c] < kPiecesPerColour;
        if (unfinished < 2) throw Bad("the match it holds is decided");
        m.lastMoved = fields["lastMoved"];
        if (m.lastMoved != kNoColour) {
            const auto piece = pieceOfName(m.lastMoved);
            if (!piece || !inPlay(piece->first, m.mode))
                throw Bad("lastMoved: \"" + m.lastMoved + "\" is not a piece in play");
        }
        m.die = number("die", fields["die"], 0, 6);
        return {m, ""};
    } catch (const Bad& e) {
        return {std::nullopt, e.what()};
    }
}

namespace {

// The engine's own, as facilities of these types.
struct PendingResume {
    std::optional<SavedMatch> match;
};
struct SavedMatchObserver {
    std::function<void(const std::string&)> tell;
};

}  // namespace

std::optional<SavedMatch>& pendingResume(platform::Services& services) {
    return services.facilities.state<PendingResume>().match;
}

std::optional<std::string>& withdrawnSavedMatch() {
    static std::optional<std::string> withdrawn;
    return withdrawn;
}

std::function<void(const std::string&)>& savedMatchObserver(platform::Services& services) {
    return services.facilities.state<SavedMatchObserver>().tell;
}

}  // namespace match
