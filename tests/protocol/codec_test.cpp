// The codec of the room protocol: every kind of message survives encode then decode
// unchanged, and frames that are not exactly a message of their direction are refused
// with a reason that names the fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/decode.h"
#include "protocol/encode.h"
#include "protocol/names.h"

namespace {

using namespace protocol;

// A token that decodes has to be 32 lower-case characters, as the refusal of "ABC" further down
// shows. This one is used wherever a token must be accepted, in both Hello and Welcome.
const std::string kToken = "0123456789abcdef0123456789abcdef";
// Round brackets matter here: std::string{64, 'a'} would be a string of two characters, not 64 of
// one.
const std::string kHex = std::string(64, 'a');

// Lobby and Snapshot both carry this room, so a field added to RoomInfo needs a value here that
// differs from its default. Otherwise a codec that drops the field would still compare equal.
RoomInfo sampleRoom() {
    RoomInfo r;
    r.code = "K7QX2M";
    r.phase = Phase::Playing;
    r.match = 2;
    r.host = Colour::Blue;
    r.turnSeconds = 45;
    r.holdSeconds = 90;
    r.pathLength = 57;
    // The last two values of a seat are optional, and the three seats cover them both absent and
    // present. Blue's name holds a non-ASCII letter, quotes and a backslash, so the round trip
    // fails if the encoder leaves a string unescaped or the decoder mangles UTF-8.
    r.seats = {{Colour::Red, SeatKind::Hard, true, std::nullopt, std::nullopt},
               {Colour::Blue, SeatKind::Person, true, "Åsa \"the\" \\ one", 7},
               {Colour::Green, SeatKind::Person, false, std::nullopt, std::nullopt}};
    r.commitment = kHex;
    return r;
}

TEST(ProtocolCodec, EveryClientKindRoundTrips) {
    // Kinds with optional parts appear more than once, without the part and with it: Hello with
    // and without a token, Ping with no id and with kMaxSeq. A new client kind has to be added by
    // hand, as nothing here walks the list of kinds.
    const std::vector<ClientMessage> messages = {
        {0, Hello{1, std::nullopt}},
        {17, Hello{1, kToken}},
        {0, Create{{Colour::Red, Colour::Blue, Colour::Yellow},
                   {{Colour::Blue, Level::Hard}, {Colour::Yellow, Level::Easy}},
                   "Asha",
                   3,
                   20,
                   120}},
        {0, Join{"ABCDEF", "Bo", 0}},
        {5, Watch{"ZZ2345"}},
        {1, Start{}},
        {9, Roll{}},
        {10, Move{3}},
        {10, Emote{7}},
        {10, Leave{}},
        {11, Ping{std::nullopt}},
        {11, Ping{kMaxSeq}},
    };
    for (const auto& m : messages) {
        const std::string text = encode(m);
        const auto back = decodeClient(text);
        // ASSERT rather than EXPECT, because the next line dereferences the message. A failure
        // therefore ends the whole test, and the messages after it in the table are not tried.
        ASSERT_TRUE(back.message) << text << ": " << back.error;
        EXPECT_EQ(*back.message, m) << text;
    }
}

TEST(ProtocolCodec, EveryServerKindRoundTrips) {
    Position position;
    // Four step counts per colour, with values at both ends of the path, 0 and 57, and two pieces
    // on the same step.
    position.pieces = {{Colour::Red, {0, 1, 57, 12}}, {Colour::Blue, {3, 3, 0, 0}}};
    position.turn = Colour::Blue;
    position.phase = TurnPhase::Move;
    position.roll = 6;
    position.movable = {0, 1};
    position.rolls = 44;
    position.finished = {Colour::Green};
    position.deadline = 12000;
    position.by = Actor::Computer;
    // As in the client table, optional parts and lists appear both filled and empty: Snapshot with
    // and without a position, Rolled with movable pieces and a deadline and then with neither.
    const std::vector<ServerMessage> messages = {
        {0, Welcome{"K7QX2M", Colour::Red, kToken, false}},
        {3, Welcome{"K7QX2M", std::nullopt, std::nullopt, true}},
        {4, Lobby{sampleRoom()}},
        {40, Snapshot{sampleRoom(), position}},
        {1, Snapshot{sampleRoom(), std::nullopt}},
        {41, Rolled{Colour::Blue, 6, 45, {0, 2}, 30000}},
        {42, Rolled{Colour::Red, 2, 46, {}, std::nullopt}},
        {43, Moved{Colour::Red,
                   2,
                   5,
                   7,
                   {{Colour::Blue, 1}, {Colour::Green, 0}},
                   false,
                   true,
                   Actor::Computer}},
        {44, Turn{Colour::Green, 29999, Actor::Person}},
        {45,
         Over{
             {Colour::Blue, Colour::Red, Colour::Green}, kHex, std::string(64, '0'), {1, 6, 6, 3}}},
        {45,
         Presence{{{Colour::Red, SeatState::Away, 59000}, {Colour::Blue, SeatState::Covered, {}}},
                  2}},
        {45, EmoteShown{Colour::Yellow, 0}},
        {45, Error{ErrorCode::Stale, "seq 3 is not the latest event, 45", "roll"}},
        {0, Error{ErrorCode::BadFrame, std::nullopt, std::nullopt}},
        {45, Pong{12}},
        {0, Redirect{"wss://node2.example:8443/ws"}},
    };
    for (const auto& m : messages) {
        const std::string text = encode(m);
        const auto back = decodeServer(text);
        ASSERT_TRUE(back.message) << text << ": " << back.error;
        EXPECT_EQ(*back.message, m) << text;
    }
}

TEST(ProtocolCodec, TheEnvelopeComesFirstAndErrorsCarryTheirSentence) {
    // Compares the exact text, unlike the round trips, which would pass with the fields in a
    // different order. Moving "t" or "seq" behind the body's fields breaks this line alone.
    EXPECT_EQ(encode(ClientMessage{7, Move{2}}), R"({"t":"move","seq":7,"piece":2})");
    // The Error has no message of its own, so the encoder writes the sentence of its code. The
    // round trip above includes an Error without a message too, so a sentence filled in this way
    // must still decode to something equal to the original.
    EXPECT_EQ(
        encode(ServerMessage{3, Error{ErrorCode::NotYourTurn, std::nullopt, "roll"}}),
        R"({"t":"error","seq":3,"code":"not-your-turn","message":"It is not your turn.","refused":"roll"})");
}

TEST(ProtocolCodec, CodesAreReadInEitherCase) {
    const auto back = decodeClient(R"({"t":"watch","seq":0,"code":"k7qx2m"})");
    ASSERT_TRUE(back.message) << back.error;
    // The decoder turns the code into upper case, so what follows it can compare codes directly.
    // std::get throws if the body holds another kind than Watch.
    EXPECT_EQ(std::get<Watch>(back.message->body).code, "K7QX2M");
}

TEST(ProtocolCodec, RefusesWhatIsNotExactlyAMessage) {
    struct Case {
        std::string frame;
        // Only a part, so the wording around it may change while the field or the fault it names
        // may not.
        std::string reason;  // a part of the error
    };
    // The reason also fixes which check wins. 5000 spaces are not valid JSON either, yet the
    // length is what must be reported, and the nested ping id must fail for its depth, not its
    // type. Some cases sit just past a limit: 9007199254740992 is 2 to the power 53, piece 4
    // follows the last piece, 3, and the name a to u has 21 letters where 20 are allowed. U+0085
    // is a control character outside ASCII.
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"[1,2]", "must be a JSON object"},
        {R"({"t":"roll","seq":1)", "not valid JSON"},
        {"{\"t\":\"roll\",\"seq\":1,\"x\":\"\xff\"}", "not valid JSON"},
        {R"({"seq":1})", "\"t\": is missing"},
        {R"({"t":"fly","seq":1})", "\"fly\" is not a kind"},
        {R"({"t":"roll"})", "\"seq\": is missing"},
        {R"({"t":"roll","seq":-1})", "\"seq\": must be a whole number"},
        {R"({"t":"roll","seq":1.5})", "\"seq\": must be a whole number"},
        {R"({"t":"roll","seq":9007199254740992})", "\"seq\": must be a whole number"},
        {R"({"t":"roll","seq":"1"})", "\"seq\": must be a whole number"},
        {R"({"t":"roll","seq":1,"seq":2})", "appears twice"},
        {R"({"t":"roll","seq":1,"piece":2})", "\"piece\": is not a field"},
        {R"({"t":"move","seq":1,"piece":4})", "\"piece\": must be a whole number from 0 to 3"},
        {R"({"t":"move","seq":1,"piece":null})", "not null"},
        {R"({"t":"move","seq":1,"piece":true})", "\"piece\": must be a whole number"},
        {R"({"t":"hello","seq":0,"v":1,"token":"ABC"})", "\"token\": must be 32 lower-case"},
        {R"({"t":"join","seq":0,"code":"ABCDE0","name":"x","avatar":0})", "room code has only"},
        {R"({"t":"join","seq":0,"code":"ABCDEF","name":"","avatar":0})", "1 to 20 characters"},
        {R"({"t":"join","seq":0,"code":"ABCDEF","name":"a\u0007b","avatar":0})", "control"},
        {R"({"t":"join","seq":0,"code":"ABCDEF","name":"a\u0085b","avatar":0})", "control"},
        {R"({"t":"join","seq":0,"code":"ABCDEF","name":"abcdefghijklmnopqrstu","avatar":0})",
         "1 to 20"},
        {R"({"t":"create","seq":0,"colours":["red"],"name":"a","avatar":0})", "2 to 4"},
        {R"({"t":"create","seq":0,"colours":["red","red"],"name":"a","avatar":0})", "twice"},
        {R"({"t":"create","seq":0,"colours":["red","pink"],"name":"a","avatar":0})",
         "\"colours[1]\": \"pink\""},
        {R"({"t":"create","seq":0,"colours":["red","blue"],"computer":{"green":"hard"},"name":"a","avatar":0})",
         "not one of the colours in play"},
        {R"({"t":"create","seq":0,"colours":["red","blue"],"computer":{"blue":"expert"},"name":"a","avatar":0})",
         "computer.blue"},
        {R"({"t":"create","seq":0,"colours":["red","blue"],"name":"a","avatar":0,"turnSeconds":5})",
         "from 10 to 120"},
        {R"({"t":"ping","seq":0,"id":{"a":{"b":{"c":{}}}}})", "nested deeper"},
        {std::string(5000, ' '), "more than 4096"},
    };
    for (const auto& c : cases) {
        const auto result = decodeClient(c.frame);
        EXPECT_FALSE(result.message) << c.frame;
        EXPECT_NE(result.error.find(c.reason), std::string::npos)
            << c.frame << "\n  gave: " << result.error << "\n  wanted: " << c.reason;
    }
}

TEST(ProtocolCodec, ServerFramesAreCheckedToo) {
    // Each frame is well-formed JSON with one thing wrong: a kind only clients send, a die value
    // of 7, a piece listed twice as movable, a URL that is not a WebSocket one, an unknown error
    // code. Only the refusal is checked, not its reason.
    const std::vector<std::string> frames = {
        R"({"t":"roll","seq":1})",  // a client's kind
        R"({"t":"rolled","seq":1,"colour":"red","value":7,"roll":1,"movable":[]})",
        R"({"t":"rolled","seq":1,"colour":"red","value":6,"roll":1,"movable":[1,1]})",
        R"({"t":"redirect","seq":0,"url":"http://x"})",
        R"({"t":"error","seq":0,"code":"nope","message":"x"})",
    };
    for (const auto& f : frames) EXPECT_FALSE(decodeServer(f).message) << f;
}

TEST(ProtocolCodec, EveryErrorCodeHasItsWordAndSentence) {
    // Relies on ErrorCode counting up from 0 without gaps and on ServerError staying last. A code
    // added after ServerError would not be visited, so add new ones before it.
    for (int i = 0; i <= static_cast<int>(ErrorCode::ServerError); ++i) {
        const auto code = static_cast<ErrorCode>(i);
        EXPECT_EQ(parseToken<ErrorCode>(tokenOf(code)), code);
        // back() needs at least one character, so a sentence must not be empty.
        EXPECT_NE(sentenceOf(code).back(), '?');
    }
}

}  // namespace
