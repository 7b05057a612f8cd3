/*
 * Carries out one `online` script command by turning its verb into a call on the engine's online
 * session. Verbs such as create, join, roll and move make their request and step a single frame;
 * the answer arrives later, so a script follows them with `wait`. The verbs wait, play, tap, cut
 * and board step frames in a loop instead, the first four paced to the wall clock by Pacer. Bad
 * words and missed deadlines are thrown as std::runtime_error, which the runner turns into a
 * script error.
 */
#include "app/online_commands.h"

#include <charconv>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/autoplay.h"
#include "match/game_manager.h"
#include "online/online_board.h"
#include "online/online_match.h"
#include "online/online_play.h"
#include "online/player_card.h"
#include "online/room_json.h"
#include "online/seat_record.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_graph.h"
#include "platform/prefs/prefs_store.h"
#include "protocol/names.h"

namespace app {

namespace {

using Words = std::vector<std::string>;
using namespace protocol;

// Being [[noreturn]], it can end a function such as reached() without a return value after it.
[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error(why);
}

// Both limits are allowed values and the whole word must be a number. With "5" for a turn of 10 to
// 120, the error reads: turn must be 10 to 120, not "5".
int number(const std::string& s, int lo, int hi, const char* what) {
    int n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || p != s.data() + s.size() || n < lo || n > hi)
        fail(std::string(what) + " must be " + std::to_string(lo) + " to " + std::to_string(hi) +
             ", not \"" + s + "\"");
    return n;
}

Colour colour(const std::string& word) {
    auto c = parseToken<Colour>(word);
    if (!c) fail("\"" + word + "\" is not a colour (red, green, blue, yellow)");
    return *c;
}

// The frames of a wait run at the wall clock's pace, so that the game clock (pings,
// silences, deadlines shown) keeps time with the server's; `pace` times faster where a
// test asks for it (the board's animations then take less of the wall clock).
class Pacer {
  public:
    // Both clocks are noted at construction, so a Pacer belongs right before its loop; time spent
    // between the two would count as lag to catch up.
    explicit Pacer(platform::Engine& e, double pace = 1)
        : engine_(e), startGame_(e.clock().time), pace_(pace) {}
    // Sleeps off the lead of the game over the wall clock. At pace 2, with 1 s of game time done
    // in 0.3 s, the lead is 1 / 2 - 0.3 = 0.2 s. The lead is measured from the start, not from the
    // last frame, so after a slow frame the next ones run without sleeping until the time is made
    // up.
    void frameDone() {
        const auto ahead =
            std::chrono::duration<double>((engine_.clock().time - startGame_) / pace_) -
            (std::chrono::steady_clock::now() - startWall_);
        if (ahead.count() > 0) std::this_thread::sleep_for(ahead);
    }

  private:
    platform::Engine& engine_;
    double startGame_;
    double pace_;
    std::chrono::steady_clock::time_point startWall_ = std::chrono::steady_clock::now();
};

// Whether the client reached `what` (a word of `online wait`).
bool reached(const online::OnlineSession& s, const std::string& what) {
    // Only reads the session, so the wait loops can ask it again before each frame.
    const auto& r = s.room();
    const auto& pos = r.position();
    if (what == "online") return s.status() == online::LinkStatus::Online;
    if (what == "reconnecting") return s.status() == online::LinkStatus::Reconnecting;
    if (what == "unreachable") return s.status() == online::LinkStatus::Unreachable;
    if (what == "error") return s.lastError().has_value();
    if (what == "playing") return r.room().phase == Phase::Playing;
    // The phase alone is not enough: the room's dice must have arrived as well.
    if (what == "over") return r.room().phase == Phase::Over && r.dice().has_value();
    // True when this seat can act, either by rolling or by moving a piece. A watcher has no seat,
    // so the second half is false for one.
    if (what == "turn")
        return r.mayRoll() || (pos && pos->phase == TurnPhase::Move && r.seat() &&
                               pos->turn == *r.seat() && !pos->movable.empty());
    if (what.rfind("seats=", 0) == 0) {
        const int want = number(what.substr(6), 1, 4, "seats");
        // Counts people who have sat down, not computer seats: two people and one computer satisfy
        // seats=2 but not seats=3.
        int taken = 0;
        for (const auto& seat : r.room().seats)
            taken += seat.kind == SeatKind::Person && seat.taken;
        return taken >= want;
    }
    // Satisfied by any later event too, so a wait for an event that has already passed returns at
    // once.
    if (what.rfind("event=", 0) == 0)
        return r.lastEvent() >=
               static_cast<std::uint64_t>(number(what.substr(6), 0, 1 << 30, "event"));
    // The wait loop checks before its first frame, so a misspelt word fails immediately instead of
    // running out the time.
    fail("unknown wait \"" + what +
         "\" (online, reconnecting, unreachable, error, playing, over, turn, seats=N, event=N)");
}

// Taps what the online board offers this seat, as a player would: the die, else the
// first highlighted piece. True when it tapped.
bool tapOwnTurn(platform::Engine& engine) {
    auto* board = online::OnlineBoard::find(engine.graph());
    if (!board || !board->active() || !board->gameManager.get()) return false;
    auto* gm = board->gameManager.get()->getComponent<match::GameManager>();
    // Nothing is tapped while the manager reports itself busy; the tap loop simply asks again on
    // the next frame.
    if (!gm || gm->networkBusy()) return false;
    for (platform::Component* c : engine.shownComponents()) {
        auto* b = dynamic_cast<platform::Button*>(c);
        if (!b || !b->interactable) continue;
        for (const auto& binding : b->onClick) {
            if (binding.op != "DiceRoll") continue;
            clickButton(engine, *b);
            // One tap per call: the board has to react before the next choice is made.
            return true;
        }
    }
    // No check against this seat's colour is made. The search relies on the board enabling only
    // the pieces that may be tapped, and takes the first in colour order, then piece order.
    for (match::Colour c : match::kColours) {
        for (int p = 0; p < match::kPiecesPerColour; ++p) {
            auto button = gm->pieceButton(c, p);
            if (!button || !button->interactable || !button->enabled()) continue;
            clickButton(engine, *button);
            return true;
        }
    }
    return false;
}

// Whether the board has shown everything the room view has.
bool boardCaughtUp(platform::Engine& engine, const online::OnlineSession& s) {
    // The session can be ahead of the board, which shows events in its own time. Without a board,
    // or with an inactive one, the answer is false.
    auto* board = online::OnlineBoard::find(engine.graph());
    return board && board->active() && board->lastEventShown() >= s.room().lastEvent();
}

// The "board" key is present only when there is a board to describe. Bad UTF-8, for instance in a
// player's name, is replaced rather than allowed to throw, since this line is also part of the
// timeout messages.
std::string stateLine(platform::Engine& engine, const online::OnlineSession& s) {
    auto j = online::roomJson(s);
    if (auto board = online::boardJson(engine.graph()); !board.is_null()) j["board"] = board;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void runOnlineCommand(platform::Engine& engine, const Words& w, std::ostream& out,
                      const std::function<void()>& step) {
    if (w.size() < 2)
        fail(
            "usage: online "
            "server|create|join|watch|resume|start|roll|move|emote|leave|wait|play|board|tap|cut|"
            "state ...");
    // The session belongs to the engine's services, not to this call, which is how a `join` on one
    // script line is still there for a `wait` on the next.
    auto& play = online::OnlinePlay::of(engine.services());
    const std::string& verb = w[1];
    const auto card = online::playerCard(engine.prefs());
    // Gives the text after "key=", or nullptr when the word is another option: "turn=30" yields
    // "30" for "turn", and "turn=" yields an empty text, not nullptr. The pointer points into
    // `word`, so it is valid only as long as that string.
    auto option = [&](const std::string& word, const std::string& key) -> const char* {
        return word.rfind(key + "=", 0) == 0 ? word.c_str() + key.size() + 1 : nullptr;
    };
    if (verb == "server") {
        if (w.size() != 3) fail("usage: online server URL");
        engine.prefs().setString(online::kServerKey, w[2]);
    } else if (verb == "create") {
        if (w.size() < 3)
            fail(
                "usage: online create COLOUR,COLOUR[,...] [COLOUR=LEVEL...] [name=NAME] [avatar=N] "
                "[turn=S] [hold=S]");
        Create c;
        c.name = card.name;
        c.avatar = card.avatar;
        std::string list = w[2];
        // Using <= lets the last colour be read and a trailing comma be noticed. For "red,blue"
        // the first pass takes "red" and moves to 4; the second finds no comma, takes "blue" up to
        // 8 and moves to 9, which ends the loop. "red," leaves an empty word that colour()
        // refuses.
        for (size_t at = 0; at <= list.size();) {
            const size_t comma = std::min(list.find(',', at), list.size());
            c.colours.push_back(colour(list.substr(at, comma - at)));
            at = comma + 1;
        }
        for (size_t i = 3; i < w.size(); ++i) {
            if (const char* v = option(w[i], "name")) {
                c.name = online::roomName(v);
            } else if (const char* v2 = option(w[i], "avatar")) {
                c.avatar = number(v2, 0, kMaxAvatar, "avatar");
            } else if (const char* v3 = option(w[i], "turn")) {
                c.turnSeconds = number(v3, 10, 120, "turn");
            } else if (const char* v4 = option(w[i], "hold")) {
                c.holdSeconds = number(v4, 15, 300, "hold");
            } else {
                // Whatever is not a named option must seat a computer player: "blue=hard" splits
                // at the equals sign into the colour and the level.
                const size_t eq = w[i].find('=');
                if (eq == std::string::npos) fail("\"" + w[i] + "\" is not COLOUR=LEVEL");
                auto level = parseToken<Level>(w[i].substr(eq + 1));
                if (!level)
                    fail("\"" + w[i].substr(eq + 1) + "\" is not a level (easy, normal, hard)");
                c.computer.push_back({colour(w[i].substr(0, eq)), *level});
            }
        }
        play.session().create(c);
    } else if (verb == "join" || verb == "watch") {
        if (w.size() < 3 || w.size() > 4)
            fail("usage: online " + verb + " CODE" + (verb == "join" ? " [name=NAME]" : ""));
        std::string name = card.name;
        if (w.size() == 4) {
            const char* v = option(w[3], "name");
            if (!v) fail("usage: online join CODE [name=NAME]");
            name = online::roomName(v);
        }
        if (verb == "join")
            play.session().join(w[2], name, card.avatar);
        else
            play.session().watch(w[2]);
    } else if (verb == "resume") {
        if (!play.resumeStored()) fail("no online seat is stored to resume");
    } else if (verb == "start") {
        play.session().start();
    } else if (verb == "roll") {
        play.session().roll();
    } else if (verb == "move") {
        if (w.size() != 3) fail("usage: online move PIECE");
        play.session().move(number(w[2], 0, 3, "the piece"));
    } else if (verb == "emote") {
        if (w.size() != 3) fail("usage: online emote N");
        play.session().emote(number(w[2], 0, kEmotes - 1, "the emote"));
    } else if (verb == "leave") {
        play.leaveRoom();
    } else if (verb == "board") {
        if (w.size() != 2) fail("usage: online board");
        std::string why;
        // A refusal is reported with its reason before any frame is stepped.
        if (!online::enterOnlineMatch(engine.services(), play.session().room(), &why))
            fail("online board: " + why);
        // Through the menu when needed, then the match and its board's first frame.
        for (int i = 0; i < 30 && !boardCaughtUp(engine, play.session()); ++i) step();
        // The loop gives up after 30 frames without complaint, since a board may still be working
        // through earlier events. Only a missing board is an error.
        if (!online::OnlineBoard::find(engine.graph()))
            fail("online board: the match scene has no online board");
    } else if (verb == "tap") {
        const char* usage = "usage: online tap SECONDS [pace=N] [until=EVENT]";
        if (w.size() < 3 || w.size() > 5) fail(usage);
        const int seconds = number(w[2], 0, 3600, "the seconds");
        double pace = 1;
        std::uint64_t until = 0;  // 0: the match's end
        for (size_t i = 3; i < w.size(); ++i) {
            if (const char* v = option(w[i], "pace")) {
                pace = number(v, 1, 20, "the pace");
            } else if (const char* u = option(w[i], "until")) {
                // The lowest event accepted is 1, which leaves 0 free to mean that no event was
                // given.
                until = static_cast<std::uint64_t>(number(u, 1, 1 << 30, "the event"));
            } else {
                fail(usage);
            }
        }
        auto& s = play.session();
        Pacer pacer(engine, pace);
        // The limit is wall time and is not scaled by the pace: `tap 60 pace=4` ends within about
        // 60 real seconds, in which the game can cover up to 240.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        auto done = [&] {
            // The session having the event is only half of it; the board must have shown it too,
            // so a dump right after sees the result.
            if (until > 0) return s.room().lastEvent() >= until && boardCaughtUp(engine, s);
            return reached(s, "over") && boardCaughtUp(engine, s);
        };
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                fail("online tap: the match was not over on the board within " +
                     std::to_string(seconds) + " s; the client: " + stateLine(engine, s));
            // While the link is down nothing is tapped, but frames go on, so the client can
            // reconnect within the same command.
            if (s.status() == online::LinkStatus::Online) tapOwnTurn(engine);
            step();
            pacer.frameDone();
        }
    } else if (verb == "cut") {
        if (w.size() != 3) fail("usage: online cut SECONDS");
        const int seconds = number(w[2], 1, 600, "the seconds");
        auto& s = play.session();
        // The drop is given in game time and the loop below runs on wall time; the Pacer at normal
        // speed keeps the two together. At game time 100, `cut 5` passes 105.
        s.dropLink(engine.clock().time + seconds);
        // The board goes on showing what it had; the link comes back by itself after.
        Pacer pacer(engine);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            step();
            pacer.frameDone();
        }
    } else if (verb == "wait" || verb == "play") {
        // `play` is `wait` for the match's end with the moves made on the way. Its form has no
        // WHAT, hence one word fewer; the seconds are last in both.
        if (w.size() != (verb == "wait" ? 4u : 3u))
            fail(verb == "wait" ? "usage: online wait WHAT SECONDS" : "usage: online play SECONDS");
        const int seconds = number(w.back(), 0, 3600, "the seconds");
        const std::string what = verb == "wait" ? w[2] : "over";
        auto& s = play.session();
        Pacer pacer(engine);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // Starts at the largest value, which no real event number reaches, so the first chance to
        // act is taken whatever the last event was.
        std::uint64_t actedAt = ~std::uint64_t{0};
        while (!reached(s, what)) {
            if (std::chrono::steady_clock::now() > end)
                fail("online " + verb + " " + what + ": not within " + std::to_string(seconds) +
                     " s; the client: " + stateLine(engine, s));
            // Acts once per event. After a roll at event 12, `actedAt` is 12 and the following
            // frames send nothing until event 13 arrives; without this the same request would go
            // out on each frame until the answer came.
            if (verb == "play" && s.status() == online::LinkStatus::Online &&
                s.room().lastEvent() != actedAt) {
                const auto& pos = s.room().position();
                if (s.room().mayRoll()) {
                    s.roll();
                    actedAt = s.room().lastEvent();
                } else if (pos && !pos->movable.empty() && s.room().mayMove(pos->movable.front())) {
                    // Takes the first movable piece, with no strategy; the point is to bring the
                    // match to its end.
                    s.move(pos->movable.front());
                    actedAt = s.room().lastEvent();
                }
            }
            step();
            pacer.frameDone();
        }
    } else if (verb == "state") {
        if (w.size() != 2) fail("usage: online state");
        out << stateLine(engine, play.session()) << "\n";
    } else {
        fail("unknown online command \"" + verb + "\"");
    }
    // Reached by each verb that did not fail, so even one that only made a request gives the game
    // a frame before the next script line.
    step();
}

}  // namespace app
