// The online session against a scripted server: what it sends, how it resumes, what it
// makes of refusals, silences and lost links.
#include "online/online_session.h"

#include <gtest/gtest.h>

#include "dice_proof/dice.h"
#include "platform/net/scripted_network.h"
#include "protocol/decode.h"
#include "protocol/encode.h"

namespace {

using namespace protocol;
using online::LinkStatus;
using online::OnlineSession;

// The token the scripted server hands out in its welcome; a resumed link must send this same value
// back.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// Messages are delivered as encoded text, so each one passes through the session's own decoding on
// its way in.
std::string server(std::uint64_t seq, ServerBody body) {
    return encode(ServerMessage{seq, std::move(body)});
}

// A waiting room has no commitment yet; in the other phases a placeholder of the right length
// stands there.
RoomInfo room(Phase phase) {
    RoomInfo r;
    r.code = "K7QX2M";
    r.phase = phase;
    r.pathLength = 57;
    r.seats = {{Colour::Red, SeatKind::Person, true, "Asha", 3},
               {Colour::Blue, SeatKind::Person, true, "Ben", 1}};
    if (phase != Phase::Waiting) r.commitment = std::string(64, 'a');
    return r;
}

// The kinds of the frames the game sent, decoded as the server would.
std::vector<ClientMessage> sent(platform::ScriptedPeer& peer) {
    std::vector<ClientMessage> out;
    for (const auto& text : peer.takeSent()) {
        auto d = decodeClient(text);
        EXPECT_TRUE(d.message) << text << ": " << d.error;
        if (d.message) out.push_back(*d.message);
    }
    return out;
}

// gtest builds a new fixture for each test, so links and clock start afresh. The network is
// declared before the session because members are built in that order and the session is
// constructed from it.
struct SessionTest : ::testing::Test {
    platform::ScriptedNetwork net;
    OnlineSession session{net, "ws://127.0.0.1:1/ws"};
    double now = 0;

    // The session gets its time from this argument, so a test can skip a minute without waiting.
    // The default is one frame at 30 per second.
    void step(double seconds = 1.0 / 30) {
        now += seconds;
        session.update(now);
    }
    // Joins a room as blue and plays it up to event 3 (lobby, start, red's turn).
    void joinedAndPlaying() {
        session.join("k7qx2m", "Ben", 1);
        step();
        net.last()->accept();
        net.last()->deliver(server(1, Welcome{"K7QX2M", Colour::Blue, kToken, false}));
        net.last()->deliver(server(2, Lobby{room(Phase::Playing)}));
        net.last()->deliver(server(3, Turn{Colour::Red, 30000, Actor::Person}));
        step();
        // Frames and happenings from the joining are thrown away here, so a test that follows sees
        // what its own steps caused.
        net.last()->takeSent();
        session.takeHappenings();
    }
};

TEST_F(SessionTest, CreateSendsHelloThenCreateAndTheWelcomeSeatsThePlayer) {
    Create c;
    c.colours = {Colour::Red, Colour::Blue};
    c.name = "Asha";
    session.create(c);
    // The status changes at the request itself, before any update has run.
    EXPECT_EQ(session.status(), LinkStatus::Connecting);
    step();
    net.last()->accept();
    step();
    auto out = sent(*net.last());
    // Order matters: the hello opens the talk and the request follows it. This hello has no token,
    // as there is no seat to resume yet.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Hello>(out[0].body));
    EXPECT_FALSE(std::get<Hello>(out[0].body).token);
    EXPECT_EQ(std::get<Create>(out[1].body), c);
    // The welcome carries number 0 and the lobby number 1, so the last event must read 1
    // afterwards.
    net.last()->deliver(server(0, Welcome{"K7QX2M", Colour::Red, kToken, false}));
    net.last()->deliver(server(1, Lobby{room(Phase::Waiting)}));
    step();
    EXPECT_EQ(session.status(), LinkStatus::Online);
    EXPECT_EQ(session.room().code(), "K7QX2M");
    EXPECT_EQ(session.room().seat(), Colour::Red);
    EXPECT_EQ(session.room().token(), kToken);
    EXPECT_TRUE(session.room().host());
    EXPECT_EQ(session.room().lastEvent(), 1u);
}

TEST_F(SessionTest, ALostLinkIsResumedWithTheTokenAndEventsSeenBeforeChangeNothing) {
    joinedAndPlaying();
    // The roll and the drop arrive before the same update. The roll must still be applied, which
    // the last event of 4 shows, or the resume would ask for it again.
    net.last()->deliver(server(4, Rolled{Colour::Red, 6, 1, {0, 1, 2, 3}, 30000}));
    net.last()->drop();
    step();
    EXPECT_EQ(session.status(), LinkStatus::Reconnecting);
    EXPECT_EQ(session.room().lastEvent(), 4u);
    const size_t links = net.peers().size();
    // Two steps of 0.3 s lie on either side of the half second: nothing new after the first, one
    // more link after the second.
    step(0.3);
    EXPECT_EQ(net.peers().size(), links) << "the first retry waits half a second";
    step(0.3);
    ASSERT_EQ(net.peers().size(), links + 1);
    net.last()->accept();
    step();
    auto out = sent(*net.last());
    // A resume is a single hello: the token claims the seat and the sequence number, 4, tells the
    // server where to go on from. No second join is sent.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<Hello>(out[0].body).token, kToken);
    EXPECT_EQ(out[0].seq, 4u);
    // Clears what the reconnecting itself reported, so the count below covers the replay alone.
    session.takeHappenings();
    // The server replays from its history; event 4 again is not shown twice.
    net.last()->deliver(server(4, Welcome{"K7QX2M", Colour::Blue, kToken, false}));
    net.last()->deliver(server(4, Rolled{Colour::Red, 6, 1, {0, 1, 2, 3}, 30000}));
    net.last()->deliver(server(5, Moved{Colour::Red, 0, 0, 1, {}, false, true, Actor::Person}));
    step();
    int events = 0;
    for (const auto& h : session.takeHappenings())
        if (h.kind == online::Happening::Kind::Message && isEvent(h.message.body)) ++events;
    // Event 4 comes again and event 5 is new, so one event is reported. The piece then stands at
    // 1, which shows that event 5 was applied and not just counted.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(session.room().position()->pieces[0].steps[0], 1);
    EXPECT_EQ(session.status(), LinkStatus::Online);
}

TEST_F(SessionTest, AMissedEventResumesAndASnapshotPutsTheBoardWhereTheRoomIs) {
    joinedAndPlaying();
    const size_t links = net.peers().size();
    // After event 3 comes 5. Applying it would hide the loss of 4, so the session leaves its last
    // event at 3 and opens a new link to catch up.
    net.last()->deliver(server(5, Turn{Colour::Blue, 30000, Actor::Person}));  // 4 is missing
    step();
    // Two frames, about 0.07 s, are enough for the new link: a gap does not wait out the half
    // second a dropped link does.
    step();
    ASSERT_EQ(net.peers().size(), links + 1);
    EXPECT_EQ(session.room().lastEvent(), 3u);
    net.last()->accept();
    Position p;
    p.pieces = {{Colour::Red, {1, 0, 0, 0}}, {Colour::Blue, {0, 0, 0, 0}}};
    p.turn = Colour::Blue;
    p.rolls = 1;
    // The deadline is in milliseconds left, while deadlineAt is a moment on the session's clock:
    // 20000 ms become now + 20 s.
    p.deadline = 20000;
    net.last()->deliver(server(5, Welcome{"K7QX2M", Colour::Blue, kToken, false}));
    net.last()->deliver(server(5, Snapshot{room(Phase::Playing), p}));
    step();
    auto happenings = session.takeHappenings();
    bool caught = false;
    // The jump to a snapshot has its own kind of happening, so it can be told from a move that was
    // played. The board is then taken whole from the snapshot, and blue may roll because the turn
    // in it is blue's.
    for (const auto& h : happenings) caught = caught || h.kind == online::Happening::Kind::Caught;
    EXPECT_TRUE(caught);
    EXPECT_EQ(session.room().lastEvent(), 5u);
    EXPECT_TRUE(session.room().mayRoll());
    EXPECT_NEAR(session.room().deadlineAt(), now + 20, 0.1);
}

TEST_F(SessionTest, RefusedJoinsEndTheRequestWithTheServersReason) {
    for (ErrorCode code :
         {ErrorCode::RoomFull, ErrorCode::Started, ErrorCode::Expired, ErrorCode::UnknownRoom}) {
        // One session runs through all four refusals, so each join also proves that the refusal
        // before it left nothing in the way.
        session.join("AAAAAA", "Ben", 1);
        step();
        net.last()->accept();
        net.last()->deliver(server(0, Error{code, std::nullopt, "join"}));
        step();
        EXPECT_EQ(session.status(), LinkStatus::Idle);
        ASSERT_TRUE(session.lastError());
        EXPECT_EQ(session.lastError()->code, code);
        const size_t links = net.peers().size();
        // Five seconds are ten times the first retry's wait, so a session that still tried to
        // reconnect would have opened a link by now.
        step(5);
        EXPECT_EQ(net.peers().size(), links) << "nothing to reconnect to";
    }
}

TEST_F(SessionTest, AServerThatCannotBeReachedWaitsForRetry) {
    // A first request that finds no server stops and waits for retry(), even after a whole minute.
    // This differs from a lost link in a joined room, which is tried again without being asked.
    net.setUnreachable(true);
    session.join("AAAAAA", "Ben", 1);
    step();
    step();
    EXPECT_EQ(session.status(), LinkStatus::Unreachable);
    EXPECT_FALSE(session.linkProblem().empty());
    const size_t links = net.peers().size();
    step(60);
    EXPECT_EQ(net.peers().size(), links);
    net.setUnreachable(false);
    session.retry();
    step();
    EXPECT_EQ(net.peers().size(), links + 1);
    EXPECT_EQ(session.status(), LinkStatus::Connecting);
}

TEST_F(SessionTest, PingsEveryFifteenSecondsAndASilentServerCountsAsLost) {
    joinedAndPlaying();
    // Sixteen seconds in small frames, as a game would run them: over 480 updates a single ping
    // may go out.
    for (int i = 0; i < 16 * 30; ++i) step();
    auto out = sent(*net.last());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Ping>(out[0].body));
    const size_t links = net.peers().size();
    // The ping was never answered. By 31 s of silence the link must count as lost although nobody
    // closed it, and one more second covers the wait before the new link.
    for (int i = 0; i < 15 * 30; ++i) step();
    EXPECT_EQ(session.status(), LinkStatus::Reconnecting);
    step(1);
    EXPECT_EQ(net.peers().size(), links + 1);
}

TEST_F(SessionTest, BackoffDoublesUpToItsLongestWhileTheServerIsDown) {
    joinedAndPlaying();
    // Set before the drop, so that every retry fails and the waits can grow.
    net.setUnreachable(true);
    net.last()->drop();
    std::vector<double> tries;
    size_t links = net.peers().size();
    for (int i = 0; i < 90 * 30; ++i) {
        step();
        // Each attempt adds a peer, so a changed count marks the frame of a try. Noting the clock
        // there is exact to one frame, about 0.03 s, which the tolerance of 0.1 covers.
        if (net.peers().size() != links) {
            links = net.peers().size();
            tries.push_back(now);
        }
    }
    ASSERT_GE(tries.size(), 6u);
    // The waits between tries go 1 s, 2 s and on up to the longest. Even after 90 s the status is
    // still Reconnecting: a joined room is not given up.
    EXPECT_NEAR(tries[1] - tries[0], 1.0, 0.1);
    EXPECT_NEAR(tries[2] - tries[1], 2.0, 0.1);
    EXPECT_NEAR(tries.back() - tries[tries.size() - 2], online::kLongestRetrySeconds, 0.1);
    EXPECT_EQ(session.status(), LinkStatus::Reconnecting);
}

TEST_F(SessionTest, ASeatTakenByAnotherWindowIsNotFoughtOver) {
    joinedAndPlaying();
    const size_t links = net.peers().size();
    // The close code and reason tell this drop from a lost link. If the session reconnected here,
    // two windows with the same seat would keep pushing each other out.
    net.last()->drop(4000, "replaced");
    step();
    step(20);
    EXPECT_EQ(net.peers().size(), links);
    EXPECT_EQ(session.status(), LinkStatus::Idle);
    EXPECT_NE(session.linkProblem().find("another window"), std::string::npos);
}

TEST_F(SessionTest, TheDiceOfAFinishedMatchAreCheckedAgainstWhatWasShown) {
    dice_proof::Seed seed{};
    // A fixed seed makes the rolls the same on each run; the commitment and the five values are
    // derived from it, with rolls numbered from 1.
    for (size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::string commitment = dice_proof::commitmentOf(seed);
    std::vector<int> rolls;
    for (std::uint64_t n = 1; n <= 5; ++n) rolls.push_back(dice_proof::rollValue(seed, n));
    // The two flags spoil what the player saw earlier: the value of the first roll, or the
    // commitment promised in the lobby. Either one must be enough to fail the check.
    struct Case {
        bool tamperShown, otherCommitment;
        bool verified;
    };
    for (const auto& c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        platform::ScriptedNetwork n;
        OnlineSession s(n, "ws://x/ws");
        // A watcher gets a welcome with neither seat nor token, hence the checks below that it is
        // a spectator and may not roll.
        s.watch("K7QX2M");
        s.update(0);
        n.last()->accept();
        RoomInfo r = room(Phase::Playing);
        r.commitment = c.otherCommitment ? std::string(64, 'b') : commitment;
        n.last()->deliver(server(0, Welcome{"K7QX2M", std::nullopt, std::nullopt, true}));
        n.last()->deliver(server(1, Lobby{r}));
        // Gives another valid face whatever the roll was: 3 becomes 4 and 6 becomes 1.
        const int shown = c.tamperShown ? rolls[0] % 6 + 1 : rolls[0];
        n.last()->deliver(server(2, Rolled{Colour::Red, shown, 1, {}, std::nullopt}));
        // The final message is honest in all three cases, so a check that looked at it alone would
        // pass them all. The session has to compare it with what it was shown. One roll of the
        // five was shown; the rest are checked against the seed.
        n.last()->deliver(server(
            3, Over{{Colour::Red, Colour::Blue}, commitment, dice_proof::toHex(seed), rolls}));
        s.update(1);
        ASSERT_TRUE(s.room().dice());
        EXPECT_EQ(s.room().dice()->verified, c.verified) << s.room().dice()->sentence;
        if (c.verified) {
            EXPECT_EQ(s.room().dice()->sentence, "all 5 rolls verified against the revealed seed");
        }
        EXPECT_TRUE(s.room().spectator());
        EXPECT_FALSE(s.room().mayRoll());
    }
}

}  // namespace
