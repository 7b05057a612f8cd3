// The real server on loopback, played by bots through the protocol: whole matches of
// people, of people and the computer, a lost link resumed, kills and restarts, and the
// refusals that must change nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "bot_table.h"
#include "server_process.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using protocol::Colour;
using protocol::Level;

// The host makes the room, the others join it, the host starts.
void seatEveryone(BotTable& table, const protocol::ClientMessage& create, std::size_t people) {
    Bot& host = table.add();
    host.ws->send(create);
    auto welcome = host.ws->nextOf<protocol::Welcome>();
    ASSERT_TRUE(welcome);
    host.seat.onMessage({welcome->first, welcome->second});
    for (std::size_t i = 1; i < people; ++i) {
        Bot& b = table.add();
        b.ws->send({0, protocol::Join{welcome->second.code, "Guest", static_cast<int>(i)}});
    }
    for (int round = 0; round < 5; ++round)
        for (std::size_t i = 0; i < table.size(); ++i) table.step(table[i], 20ms);
    for (std::size_t i = 0; i < table.size(); ++i) ASSERT_TRUE(table[i].seat.seat()) << "bot " << i;
    host.ws->send({host.seat.lastSeq(), protocol::Start{}});
}

std::string runTool(const std::vector<std::string>& args) {
    std::string command = LUDO_SERVER_FOR_TESTS;
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    const int status = p ? pclose(p) : -1;
    return std::to_string(WEXITSTATUS(status)) + ":" + out;
}

TEST(RoomServer, FourPeoplePlayAMatchToItsEndAndItsDiceVerify) {
    TempFolder dir;
    ServerProcess server(dir.path());
    boost::asio::io_context io;
    BotTable table(io, server.port());
    seatEveryone(table, createRoom({Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow}), 4);
    ASSERT_TRUE(table.playToTheEnd(120s));
    table.expectCleanChecks();
    const auto& over = *table[0].seat.lastOver();
    EXPECT_EQ(over.order.size(), 3u + (over.order.size() == 4));
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_EQ(*table[i].seat.lastOver(), over);

    // The record a client kept, and the one the store keeps, verify with the tool.
    const auto file = dir.path() / "over.json";
    std::ofstream(file) << protocol::encode(protocol::ServerMessage{0, over});
    const std::string sentence =
        "all " + std::to_string(over.rolls.size()) + " rolls verified against the revealed seed";
    EXPECT_EQ(runTool({"verify-dice", file.string()}), "0:" + sentence + "\n");
    server.stop(SIGTERM);
    const std::string record =
        runTool({"record", "--data-dir", dir.path().string(), table[0].seat.code()});
    ASSERT_EQ(record.substr(0, 2), "0:");
    std::ofstream(file) << record.substr(2);
    EXPECT_EQ(runTool({"verify-dice", file.string()}), "0:" + sentence + "\n");
    auto tampered = over;
    tampered.rolls[3] = tampered.rolls[3] % 6 + 1;
    std::ofstream(file) << protocol::encode(protocol::ServerMessage{0, tampered});
    EXPECT_EQ(runTool({"verify-dice", file.string()}).substr(0, 2), "1:");
}

TEST(RoomServer, AMixedRoomPlaysWithTheComputerAtEachLevel) {
    TempFolder dir;
    ServerProcess server(dir.path());
    boost::asio::io_context io;
    BotTable table(io, server.port());
    seatEveryone(table,
                 createRoom({Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow},
                            {{Colour::Green, Level::Easy},
                             {Colour::Blue, Level::Normal},
                             {Colour::Yellow, Level::Hard}}),
                 1);
    ASSERT_TRUE(table.playToTheEnd(120s))
        << "at event " << table[0].seat.lastSeq() << " " << table[0].messages;
    table.expectCleanChecks();
}

TEST(RoomServer, ALostLinkResumesWithEveryEventItMissed) {
    TempFolder dir;
    ServerProcess server(dir.path());
    boost::asio::io_context io;
    BotTable table(io, server.port());
    seatEveryone(table, createRoom({Colour::Red, Colour::Blue}, {}), 2);
    int rounds = 0;
    std::uint64_t resumed = 0;
    ASSERT_TRUE(table.playToTheEnd(120s, 1, [&] {
        // Every 15 rounds the guest's link drops; it comes back 5 rounds later.
        if (++rounds % 20 == 10) table[1].ws->dropLink();
        if (rounds % 20 == 15) {
            table.resume(table[1]);
            ++resumed;
        }
    }));
    EXPECT_GT(resumed, 0u);
    EXPECT_EQ(table[1].snapshots, 0u);  // caught up from the room's events each time
    table.expectCleanChecks();
}

TEST(RoomServer, KilledAndRestartedMidMatchLosesNothing) {
    const char* env = std::getenv("LUDO_SERVER_KILLS");
    const int kills = env ? std::atoi(env) : 100;
    TempFolder dir;
    ServerProcess server(dir.path());
    boost::asio::io_context io;
    BotTable table(io, server.port());
    seatEveryone(table,
                 createRoom({Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow},
                            {{Colour::Green, Level::Normal}, {Colour::Yellow, Level::Hard}}),
                 2);
    std::mt19937 rng(20270102);
    int done = 0;
    int untilKill = std::uniform_int_distribution<int>(5, 60)(rng);
    std::uint64_t matches = 1;
    // A match is about 300 rolls; with many kills the bots play rematches too.
    for (;;) {
        const bool over = table.playToTheEnd(300s, matches, [&] {
            if (done >= kills || --untilKill > 0) return;
            server.stop(SIGKILL);
            server.start();
            table.setPort(server.port());
            for (std::size_t i = 0; i < table.size(); ++i) table.resume(table[i]);
            ++done;
            untilKill = std::uniform_int_distribution<int>(5, 60)(rng);
        });
        ASSERT_TRUE(over) << "the match did not end after " << done << " kills";
        if (done >= kills) break;
        // A rematch, for more kills.
        table[0].ws->send({table[0].seat.lastSeq(), protocol::Start{}});
        ++matches;
    }
    EXPECT_EQ(done, kills);
    table.expectCleanChecks();
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].snapshots, 0u);
}

TEST(RoomServer, OutOfTurnAndStaleActionsAreRefusedAndChangeNothing) {
    TempFolder dir;
    ServerProcess server(dir.path(), {"--computer-delay-ms", "60000"});
    boost::asio::io_context io;
    BotTable table(io, server.port());
    seatEveryone(table, createRoom({Colour::Red, Colour::Blue}, {}), 2);
    for (int i = 0; i < 5; ++i)
        for (std::size_t b = 0; b < 2; ++b) table.step(table[b], 0ms);
    // Red is to roll; the bots' own actions are not sent (they are read by hand here).
    Bot& red = table[0];
    Bot& blue = table[1];
    while (auto m = red.ws->next(200ms)) red.seat.onMessage(*m);
    while (auto m = blue.ws->next(200ms)) blue.seat.onMessage(*m);
    const std::uint64_t seq = red.seat.lastSeq();
    struct Case {
        Bot* bot;
        protocol::ClientMessage message;
        protocol::ErrorCode code;
    };
    const std::vector<Case> cases = {
        {&blue, {seq, protocol::Roll{}}, protocol::ErrorCode::NotYourTurn},
        {&red, {seq - 1, protocol::Roll{}}, protocol::ErrorCode::Stale},
        {&red, {seq + 1, protocol::Roll{}}, protocol::ErrorCode::Stale},
        {&red, {seq, protocol::Move{0}}, protocol::ErrorCode::NotNow},
        {&blue, {seq, protocol::Start{}}, protocol::ErrorCode::NotHost},
        {&red, {seq, protocol::Start{}}, protocol::ErrorCode::CannotStart},
        {&red, {seq, protocol::Join{red.seat.code(), "Again", 0}}, protocol::ErrorCode::InRoom},
    };
    for (const auto& c : cases) {
        c.bot->ws->send(c.message);
        auto error = c.bot->ws->nextOf<protocol::Error>(2s);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->second.code, c.code) << protocol::encode(c.message);
        EXPECT_EQ(error->first, seq);
    }
    // Nothing changed: red's roll is the very next event.
    red.ws->send({seq, protocol::Roll{}});
    auto rolled = red.ws->nextOf<protocol::Rolled>(2s);
    ASSERT_TRUE(rolled);
    EXPECT_EQ(rolled->first, seq + 1);
    EXPECT_EQ(rolled->second.roll, 1u);
}

TEST(RoomServer, BadFramesAreRefusedOrClosedWithTheirCode) {
    TempFolder dir;
    ServerProcess server(dir.path(), {"--max-sockets-per-address", "6", "--message-rate", "20",
                                      "--message-burst", "40"});
    boost::asio::io_context io;
    auto expectError = [&](WsTestClient& c, protocol::ErrorCode code) {
        auto e = c.nextOf<protocol::Error>(2s);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->second.code, code);
    };
    {  // Before hello: refused and closed.
        WsTestClient c(io, server.port());
        c.send({0, protocol::Roll{}});
        expectError(c, protocol::ErrorCode::HelloFirst);
        EXPECT_TRUE(c.waitClosed(2s));
        EXPECT_EQ(c.closeCode(), 1002);
    }
    {  // Unreadable frames are answered, and the link stays.
        WsTestClient c(io, server.port());
        c.send({0, protocol::Hello{1, std::nullopt}});
        for (const char* frame :
             {"{", "{\"t\":\"roll\"}", "[]", "{\"t\":\"move\",\"seq\":0,\"piece\":9}"}) {
            c.sendText(frame);
            expectError(c, protocol::ErrorCode::BadFrame);
        }
        c.send({0, protocol::Ping{7}});
        auto pong = c.nextOf<protocol::Pong>(2s);
        ASSERT_TRUE(pong);
        EXPECT_EQ(pong->second.id, 7u);
    }
    struct Closing {
        std::function<void(WsTestClient&)> act;
        int code;
    };
    const std::vector<Closing> closing = {
        {[](WsTestClient& c) { c.sendBinary("\x01\x02"); }, 1003},
        {[](WsTestClient& c) { c.sendText(std::string(5000, ' ')); }, 1009},
        {[](WsTestClient& c) {
             c.send({0, protocol::Hello{2, std::nullopt}});
         },
         1002},
        {[](WsTestClient& c) {
             c.send({0, protocol::Hello{1, std::nullopt}});
             for (int i = 0; i < 100; ++i) c.send({0, protocol::Ping{}});
         },
         1008},
    };
    for (const auto& k : closing) {
        WsTestClient c(io, server.port());
        k.act(c);
        EXPECT_TRUE(c.waitClosed(3s));
        EXPECT_EQ(c.closeCode(), k.code);
    }
    {  // Walking codes: the 10th failed join closes, and joins stay refused.
        WsTestClient c(io, server.port());
        c.send({0, protocol::Hello{1, std::nullopt}});
        for (int i = 0; i < 9; ++i) {
            c.send({0, protocol::Join{"AAAAA" + std::string(1, "23456789A"[i]), "Walker", 0}});
            expectError(c, protocol::ErrorCode::UnknownRoom);
        }
        c.send({0, protocol::Join{"BBBBBB", "Walker", 0}});
        EXPECT_TRUE(c.waitClosed(3s));
        EXPECT_EQ(c.closeCode(), 1008);
        WsTestClient again(io, server.port());
        again.send({0, protocol::Hello{1, std::nullopt}});
        again.send({0, protocol::Watch{"CCCCCC"}});
        expectError(again, protocol::ErrorCode::TooManyJoins);
    }
    {  // Over the per-address cap.
        std::vector<std::unique_ptr<WsTestClient>> many;
        for (int i = 0; i < 6; ++i)
            many.push_back(std::make_unique<WsTestClient>(io, server.port()));
        WsTestClient extra(io, server.port());
        expectError(extra, protocol::ErrorCode::TooManySockets);
        EXPECT_TRUE(extra.waitClosed(3s));
        EXPECT_EQ(extra.closeCode(), 1008);
    }
    EXPECT_EQ(server.stop(SIGTERM), 0);
}

}  // namespace
}  // namespace server::testing
