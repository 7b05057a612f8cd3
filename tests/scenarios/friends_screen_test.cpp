// "Play with friends" through the real menu scene, against a scripted room server: the
// room's making sends what the screen shows, the lobby fills in as friends join, Share
// invite and Copy hand out the code, every refusal and a server out of reach say so (with
// Retry), and an invitation's link joins its room from the first screen.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match_scenario.h"
#include "online/online_defaults.h"
#include "platform/core/app_services.h"
#include "platform/core/facilities.h"
#include "platform/engine/scene_manager.h"
#include "platform/net/scripted_network.h"
#include "platform/standins/share/share_layer.h"
#include "platform/ui/ui_widgets.h"
#include "protocol/decode.h"
#include "protocol/encode.h"
#include "protocol/names.h"

namespace {

using namespace protocol;
using match_scenario::MatchScenario;

// Handed out in each Welcome that seats the player; a watcher's Welcome carries none.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
// Nothing listens here: the scripted network answers in its place. The invitation's link is
// expected to keep this host and port, with http for ws and the path dropped.
constexpr const char* kServer = "ws://127.0.0.1:9/ws";

// The order of the seats is the order of the lobby's rows: red is row 1, blue row 2, yellow row 3.
// Red is taken from the start and yellow is the computer's, so blue is the one seat a test can
// fill.
RoomInfo threeColourRoom(bool blueTaken) {
    RoomInfo r;
    r.code = "K7QX2M";
    r.pathLength = 57;
    r.seats = {{Colour::Red, SeatKind::Person, true, "Asha", 3},
               {Colour::Blue, SeatKind::Person, blueTaken, std::nullopt, std::nullopt},
               {Colour::Yellow, SeatKind::Normal, false, std::nullopt, std::nullopt}};
    // A free seat has neither name nor avatar, so both are set together with the taken flag. Index
    // 1 is blue in the list above.
    if (blueTaken) {
        r.seats[1].name = "Ben";
        r.seats[1].avatar = 1;
    }
    return r;
}

// Red online, blue as given, the computer's yellow, and that many watching.
Presence presence(SeatState blue, int spectators) {
    return Presence{{{Colour::Red, SeatState::Online, {}},
                     {Colour::Blue, blue, {}},
                     {Colour::Yellow, SeatState::Computer, {}}},
                    spectators};
}

// The network and the defaults belong to the fixture and outlive a run, so a test can start a
// second run with begin() and still read the links and settings through the same pointers.
struct FriendsScreenTest : ::testing::Test {
    std::shared_ptr<platform::ScriptedNetwork> net = std::make_shared<platform::ScriptedNetwork>();
    std::shared_ptr<online::OnlineDefaults> defaults = std::make_shared<online::OnlineDefaults>();
    std::unique_ptr<MatchScenario> run;

    void SetUp() override { begin("Main Menu"); }

    // A run of the real game on the scripted network, starting in `scene`.
    void begin(const std::string& scene, const std::string& link = "", bool serverFixed = true) {
        // The defaults are filled in before the scene is loaded, because the screen reads them as
        // it starts.
        defaults->serverUrl = kServer;
        defaults->serverFixed = serverFixed;
        defaults->roomFromLink = link;
        run = std::make_unique<MatchScenario>();
        auto& e = run->engine();
        e.facilities().install<platform::Network>(net);
        e.facilities().install<online::OnlineDefaults>(defaults);
        // The share test reads its record of intents from this layer.
        platform::installShareLayer(e, nullptr);
        // Loaded again, so that the screen starts with the facilities installed.
        e.scenes().load(scene);
        // Long enough for the scene to load and, with a link given, for the first screen to pass
        // on to the menu and begin joining.
        run->run(0.2);
    }

    // The newest link the game has opened, so after a retry this is another peer than before. It
    // throws where no link exists, which fails the test with a reason instead of dereferencing
    // null.
    platform::ScriptedPeer& peer() {
        if (!net->last()) throw std::runtime_error("the game opened no link");
        return *net->last();
    }
    // The message travels as encoded text, so the game's own decoding is exercised too. Messages
    // describing one state share a seq here (welcome, lobby and presence all use 1), a later
    // change takes the next number, and a refusal uses 0. The short run lets the screen act before
    // the caller checks it.
    void serve(std::uint64_t seq, ServerBody body) {
        peer().deliver(encode(ServerMessage{seq, std::move(body)}));
        run->run(0.1);
    }
    // The kinds of what the game sent since the last call, "hello", "create"...
    std::vector<ClientMessage> sent() {
        std::vector<ClientMessage> out;
        // Taking the texts empties the peer's list. Tests therefore call this once just to discard
        // the handshake before counting what a later click sends.
        for (const auto& text : peer().takeSent()) {
            auto d = decodeClient(text);
            EXPECT_TRUE(d.message) << text;
            // A text that cannot be decoded fails the test and is left out, so the list may be
            // shorter than what was sent.
            if (d.message) out.push_back(*d.message);
        }
        return out;
    }
    // The link's handshake done: the request sent after hello, as "join CODE" or "watch
    // CODE" ("" for anything else).
    std::string acceptedRequest() {
        peer().accept();
        run->run(0.1);
        const auto out = sent();
        // Exactly two messages are accepted, hello first. Anything left unread on this link from
        // before would also give "".
        if (out.size() != 2 || !std::holds_alternative<Hello>(out[0].body)) return "";
        if (const auto* j = std::get_if<Join>(&out[1].body)) return "join " + j->code;
        if (const auto* w = std::get_if<Watch>(&out[1].body)) return "watch " + w->code;
        return "";
    }
    std::string text(const std::string& object) {
        // An object without a Label gives "", the same as an empty label; a missing object is
        // run->object()'s matter.
        auto& o = run->object(object);
        if (auto* l = o.getComponent<platform::Label>()) return l->text;
        return "";
    }
    bool shown(const std::string& object) { return run->object(object).shown(); }
    // Submits straight to the input, with no click or frame; the tests' next click runs the game.
    void typeCode(const std::string& code) {
        run->object("Room Code").getComponent<platform::TextInput>()->submit(code);
    }
    // A room of three made from the screen, the server's welcome and lobby delivered.
    void makeRoom() {
        run->click("Play With Friends");
        run->click("Create Room");
        run->click("Room Colours 3");
        // Yellow's seat kind changes with each click; two clicks bring it to the computer at
        // normal level, as the first test checks in the Create message.
        run->click("Yellow Room Seat Kind");
        run->click("Yellow Room Seat Kind");
        run->click("Create The Room");
        run->run(0.1);
        // The helper ends with the link accepted. Hello and create stay unread for sent(), and
        // each test serves the Welcome and Lobby it needs.
        peer().accept();
        run->run(0.1);
    }
};

TEST_F(FriendsScreenTest, MakingARoomSendsTheChosenSeatsAndTheLobbyFillsInAsFriendsJoin) {
    makeRoom();
    const auto out = sent();
    // Hello comes first, so the request is at index 1.
    ASSERT_EQ(out.size(), 2u);
    const auto* create = std::get_if<Create>(&out[1].body);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->colours, (std::vector<Colour>{Colour::Red, Colour::Blue, Colour::Yellow}));
    // Only yellow is listed, which leaves blue open for a friend.
    ASSERT_EQ(create->computer.size(), 1u);
    EXPECT_EQ(create->computer[0].colour, Colour::Yellow);
    EXPECT_EQ(create->computer[0].level, Level::Normal);
    // The name sent is the game's own, yet the lobby below shows "Asha": the rows follow the
    // server's Lobby message.
    EXPECT_EQ(create->name, "Player");
    EXPECT_TRUE(shown("Lobby"));
    EXPECT_EQ(text("Lobby Message"), "Making the room...");

    // The colour given here makes red's row the player's own, hence "(you)"; the watching test,
    // welcomed without a colour, sees plain "Asha".
    serve(1, Welcome{"K7QX2M", Colour::Red, kToken, false});
    serve(1, Lobby{threeColourRoom(false)});
    serve(1, presence(SeatState::Empty, 0));
    EXPECT_EQ(text("Lobby Code"), "K7QX2M");
    EXPECT_EQ(text("Lobby Seat 1 Name"), "Asha (you)");
    EXPECT_EQ(text("Lobby Seat 1 State"), "Red, online, host");
    EXPECT_EQ(text("Lobby Seat 2 Name"), "Waiting for a friend...");
    EXPECT_EQ(text("Lobby Seat 3 Name"), "Computer");
    EXPECT_EQ(text("Lobby Seat 3 State"), "Yellow, normal level");
    // Three seats fill three rows, and the fourth is hidden.
    EXPECT_FALSE(shown("Lobby Seat 4"));
    EXPECT_TRUE(shown("Start Match"));
    // Red's seat has avatar 3, which is the cat.
    EXPECT_EQ(run->object("Lobby Seat 1 Avatar").getComponent<platform::Image>()->picture,
              "Assets/Pictures/avatars/cat.png");

    // A friend joins, and two people watch.
    serve(2, Lobby{threeColourRoom(true)});
    serve(2, presence(SeatState::Online, 2));
    EXPECT_EQ(text("Lobby Seat 2 Name"), "Ben");
    EXPECT_EQ(text("Lobby Seat 2 State"), "Blue, online");
    EXPECT_EQ(text("Lobby Spectators"), "2 watching");

    run->click("Start Match");
    EXPECT_EQ(text("Lobby Message"), "Starting the match...");
    const auto started = sent();
    // Hello and create were taken above, so Start is the only message left.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Start>(started[0].body));

    // The match starts: the lobby enters the board for it.
    RoomInfo playing = threeColourRoom(true);
    // The phase is what tells the lobby that the match has begun; the seats are unchanged.
    playing.phase = Phase::Playing;
    playing.commitment = std::string(64, 'a');
    serve(3, Lobby{playing});
    serve(4, Turn{Colour::Red, 30000, Actor::Person});
    // Half a second leaves time for the change of scene.
    run->run(0.5);
    EXPECT_EQ(run->engine().scenes().activeSceneName(), "Ludo");
    EXPECT_NE(run->engine().graph().find("Online Board"), nullptr);
}

TEST_F(FriendsScreenTest, ShareInviteAndCopyHandOutTheCodeAndLeaveFreesTheSeat) {
    makeRoom();
    serve(1, Welcome{"K7QX2M", Colour::Red, kToken, false});
    serve(1, Lobby{threeColourRoom(false)});
    run->click("Share Invite");
    const auto intents = run->engine().facilities().get<platform::ShareLayer>().record();
    ASSERT_EQ(intents.size(), 1u);
    EXPECT_EQ(intents[0]["intent"]["extras"]["EXTRA_TEXT"],
              "Play Ludo with me! Room code K7QX2M: http://127.0.0.1:9/?room=K7QX2M");
    run->click("Copy Code");
    EXPECT_EQ(run->engine().app().copiedTexts(), std::vector<std::string>{"K7QX2M"});
    EXPECT_EQ(text("Lobby Message"), "Code copied.");
    // The notice is temporary: after 3.5 seconds it must have given way to another text.
    run->run(3.5);
    EXPECT_NE(text("Lobby Message"), "Code copied.");

    // Discards hello and create, so that Leave alone is counted below.
    sent();
    run->click("Leave Room");
    const auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Leave>(out[0].body));
    EXPECT_TRUE(peer().closedByGame());
    EXPECT_TRUE(shown("Friends Home"));
}

TEST_F(FriendsScreenTest, EveryRefusedJoinSaysWhyOnTheStart) {
    run->click("Play With Friends");
    typeCode("ab");
    run->click("Join Room");
    EXPECT_EQ(text("Friends Message"), "Type the room's 6-character code.");
    // This must be checked before the loop, whose joins do open links.
    EXPECT_EQ(net->last(), nullptr);  // nothing was asked of the server

    for (ErrorCode code :
         {ErrorCode::UnknownRoom, ErrorCode::RoomFull, ErrorCode::Started, ErrorCode::Expired}) {
        SCOPED_TRACE(std::string(tokenOf(code)));
        // Typed in small letters, the code is shown and sent in capitals.
        typeCode("k7qx2m");
        run->click("Join Room");
        EXPECT_EQ(text("Friends Message"), "Joining room K7QX2M...");
        // Hello is expected again in every round, so each join has to start with a new handshake.
        EXPECT_EQ(acceptedRequest(), "join K7QX2M");
        serve(0, Error{code, std::nullopt, std::string("join")});
        EXPECT_EQ(text("Friends Message"), std::string(sentenceOf(code)));
        EXPECT_TRUE(shown("Friends Home"));
        // Retry is for a server that did not answer; a refusal is an answer.
        EXPECT_FALSE(shown("Retry Connection"));
    }
}

TEST_F(FriendsScreenTest, AServerOutOfReachOffersRetryAndTheRoomComesWhenItAnswers) {
    // Set before the click that opens the link, as the attempt fails from there.
    net->setUnreachable(true);
    run->click("Play With Friends");
    run->click("Create Room");
    run->click("Create The Room");
    run->run(0.2);
    EXPECT_TRUE(shown("Friends Home"));
    EXPECT_EQ(text("Friends Message"),
              "The server could not be reached. Check your connection and tap Retry.");
    EXPECT_TRUE(shown("Retry Connection"));

    // The server must be reachable before the tap, or the retry would fail like the first attempt.
    net->setUnreachable(false);
    run->click("Retry Connection");
    EXPECT_EQ(text("Friends Message"), "Connecting...");
    EXPECT_FALSE(shown("Retry Connection"));
    // peer() is now the link opened by the retry.
    peer().accept();
    run->run(0.1);
    serve(1, Welcome{"K7QX2M", Colour::Red, kToken, false});
    serve(1, Lobby{threeColourRoom(false)});
    EXPECT_TRUE(shown("Lobby"));
    EXPECT_EQ(text("Lobby Code"), "K7QX2M");

    // A lost link in the lobby is tried again, and says so.
    peer().drop();
    run->run(0.1);
    // rfind from position 0 tests for a prefix, so the rest of the sentence may vary.
    EXPECT_EQ(text("Lobby Message").rfind("Connection lost.", 0), 0u) << text("Lobby Message");
    EXPECT_TRUE(shown("Lobby"));
}

TEST_F(FriendsScreenTest, WatchingShowsTheRoomWithoutStart) {
    run->click("Play With Friends");
    typeCode("K7QX2M");
    run->click("Watch Room");
    EXPECT_EQ(acceptedRequest(), "watch K7QX2M");
    // A watcher gets no colour and no token, and the last flag is true.
    serve(1, Welcome{"K7QX2M", std::nullopt, std::nullopt, true});
    serve(1, Lobby{threeColourRoom(true)});
    EXPECT_TRUE(shown("Lobby"));
    EXPECT_EQ(text("Lobby Spectators"), "You are watching");
    EXPECT_FALSE(shown("Start Match"));
    EXPECT_EQ(text("Lobby Seat 1 Name"), "Asha");
}

TEST_F(FriendsScreenTest, AnInvitationsLinkJoinsItsRoomFromTheFirstScreen) {
    // This replaces the run made by SetUp. It starts one scene earlier than the menu, and the code
    // is in small letters as a link may have it.
    begin("MainMenu", "k7qx2m");
    EXPECT_EQ(run->engine().scenes().activeSceneName(), "Main Menu");
    EXPECT_TRUE(shown("Friends Home"));
    EXPECT_EQ(text("Friends Message"), "Joining room K7QX2M...");
    EXPECT_EQ(acceptedRequest(), "join K7QX2M");
    EXPECT_TRUE(defaults->roomFromLink.empty());  // the link opens the join once
}

TEST_F(FriendsScreenTest, TheBackKeyGoesBackAPanelThenClosesTheScreen) {
    run->click("Play With Friends");
    run->click("Create Room");
    run->engine().input().queueBackKey();
    // The key is only queued; a frame has to run before the screen reacts. The first press leaves
    // the room form, the second the whole screen.
    run->frame();
    EXPECT_TRUE(shown("Friends Home"));
    run->engine().input().queueBackKey();
    run->frame();
    EXPECT_FALSE(shown("Friends Screen"));
    EXPECT_TRUE(shown("Play With Friends"));
}

TEST_F(FriendsScreenTest, TheRoomServerIsChosenOnTheStartWhereNothingFixesIt) {
    EXPECT_FALSE(run->object("Room Server Row").activeSelf());  // a fixed server: no choice
    // A second run, now with the server left open to choice. Objects must be looked up after this,
    // as those of the first run are gone.
    begin("Main Menu", "", false);
    run->click("Play With Friends");
    ASSERT_TRUE(shown("Room Server"));
    auto& input = *run->object("Room Server").getComponent<platform::TextInput>();
    EXPECT_EQ(input.text, kServer);
    auto& prefs = run->engine().prefs();
    struct Case {
        std::string typed, stored, message;
    };
    // The cases run in order and build on each other: the refused address leaves the first one
    // stored, and the blank entry then clears it.
    const std::vector<Case> cases{
        {"ws://127.0.0.1:8081/ws", "ws://127.0.0.1:8081/ws", "Room server saved."},
        {"http://example.com/", "ws://127.0.0.1:8081/ws", "Not a server address"},
        {"  ", "", "The room server is the default again."},
    };
    for (const auto& c : cases) {
        input.submit(c.typed);
        run->frame();
        EXPECT_EQ(prefs.getString("ludo.online.server"), c.stored) << c.typed;
        EXPECT_EQ(text("Friends Message").rfind(c.message, 0), 0u) << text("Friends Message");
    }
    // With nothing stored, the box shows the default again.
    EXPECT_EQ(input.text, kServer);

    // The next request goes to the server chosen.
    input.submit("ws://127.0.0.2:7/ws");
    run->click("Create Room");
    run->click("Create The Room");
    // The url of the link just opened proves that the stored choice, and not the default, was
    // used.
    EXPECT_EQ(peer().url(), "ws://127.0.0.2:7/ws");
}

}  // namespace
