/*
 * Runs a room's match on the board, frame by frame: update takes what OnlinePlay has kept for the
 * board, holds it in queue_ and plays it one entry at a time while the GameManager is not busy.
 * The first update after the game has started decides once whether this scene shows a room; begin
 * then wires the taps to the session and sets the starting position. Playing an event and setting
 * the whole position both advance lastShown_, and events at or below it are skipped. When a
 * rematch reloads the scene or a position cannot be shown, active_ goes false and later frames do
 * nothing.
 */
#include "online/online_board.h"

#include <algorithm>
#include <cmath>

#include "emotes/emotes_and_radio.h"
#include "match/game_manager.h"
#include "online/online_match.h"
#include "online/online_play.h"
#include "platform/core/clock.h"
#include "platform/core/facilities.h"
#include "platform/core/log.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/reflect/field_codec.h"

namespace online {

using namespace protocol;

namespace {

// Casts by number, so both Colour enums must list the colours in the same order; reordering one
// would silently swap the seats.
match::Colour boardColour(protocol::Colour c) {
    return static_cast<match::Colour>(static_cast<int>(c));
}

// Piece numbers outside 0 to kPieces - 1 are dropped here, before they can reach pieceOf.
rules::PieceSet piecesOf(protocol::Colour c, const std::vector<int>& pieces) {
    rules::PieceSet set;
    for (int p : pieces)
        if (p >= 0 && p < kPieces) set.add(rules::pieceOf(boardColour(c), p));
    return set;
}

}  // namespace

std::string panelName(const std::string& name) {
    // Characters, not bytes: a name is up to 20 code points of any script.
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others mark a start: "é"
    // is two bytes but adds one entry.
    for (size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() <= kPanelNameLength) return name;
    // Cuts where the seventh character starts, so six stay and the ellipsis is the seventh:
    // "Alexander" becomes "Alexan…". The size check above guarantees that this index exists.
    return name.substr(0, starts[kPanelNameLength - 1]) + "\u2026";
}

const platform::TypeInfo& OnlineBoard::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<OnlineBoard>("OnlineBoard")
            .field("gameManager", &OnlineBoard::gameManager)
            .field("seatLines", &OnlineBoard::seatLines)
            .field("turnBadges", &OnlineBoard::turnBadges)
            .field("roomLine", &OnlineBoard::roomLine)
            .field("linkLine", &OnlineBoard::linkLine)
            .field("commitmentLine", &OnlineBoard::commitmentLine)
            .field("verdictLine", &OnlineBoard::verdictLine)
            .field("names", &OnlineBoard::names)
            .field("nameLift", &OnlineBoard::nameLift)
            .field("diceBox", &OnlineBoard::diceBox)
            .field("diceBoxGrowth", &OnlineBoard::diceBoxGrowth)
            .field("emotes", &OnlineBoard::emotes);
    return info;
}

std::string seatLineText(SeatState state, bool own, std::optional<std::int64_t> heldMs,
                         double sinceSeconds) {
    switch (state) {
        case SeatState::Online:
            return own ? "You" : "Online";
        case SeatState::Away: {
            // With 42500 ms held and 1.2 s gone, 41.3 s are left, shown as "Away 42 s". A seat
            // without a hold counts as 0 and gets plain "Away".
            const double left = static_cast<double>(heldMs.value_or(0)) / 1000.0 - sinceSeconds;
            // Rounding up keeps "1 s" on screen until the hold has really run out.
            const int seconds = static_cast<int>(std::ceil(left));
            return seconds > 0 ? "Away " + std::to_string(seconds) + " s" : "Away";
        }
        case SeatState::Covered:
            return "Computer covers";
        case SeatState::Computer:
            return "Computer";
        case SeatState::Empty:
            return "";
    }
    return "";
}

std::string roomLineText(const OnlineSession& s) {
    const RoomView& r = s.room();
    if (r.code().empty()) return "";
    std::string line = (r.spectator() ? "Watching room " : "Room ") + r.code();
    if (const int n = r.presence().spectators; n > 0)
        line += ", " + std::to_string(n) + " watching";
    return line;
}

std::string linkLineText(const OnlineSession& s) {
    // The link's trouble comes before the dice warning, since these cases return before the dice
    // are looked at.
    switch (s.status()) {
        case LinkStatus::Reconnecting:
            return "Reconnecting...";
        case LinkStatus::Connecting:
            return "Connecting...";
        case LinkStatus::Unreachable:
            return "The server cannot be reached";
        default:
            break;
    }
    if (const auto& d = s.room().dice(); d && !d->verified) return "DICE NOT VERIFIED";
    return "";
}

std::string commitmentText(const RoomView& r) {
    const auto& c = r.room().commitment;
    if (!c || c->empty()) return "";
    // A commitment shorter than 16 characters is shown whole, as substr stops at the end of the
    // string.
    return "The room's dice: commitment " + c->substr(0, 16) + "...";
}

std::string verdictText(const RoomView& r) {
    // A dice result the room holds wins over the phase, so the line about checking at the end
    // appears only while there is none.
    if (const auto& d = r.dice()) return d->verified ? d->sentence : "NOT VERIFIED: " + d->sentence;
    if (r.room().phase == Phase::Playing)
        return "Every roll is checked against its seed at the end";
    return "";
}

void OnlineBoard::showWhoIsThere(const OnlineSession& s) {
    const RoomView& r = s.room();
    // Time since the presence arrived, taken anew each frame, so an away seat's countdown runs on
    // between the server's messages. Both times must come from the same clock.
    const double since = services().clock.time - r.presenceAt();
    // Skips labels the scene does not have, and writes a text only when it differs from the one
    // shown.
    auto set = [](const platform::Handle<platform::Label>& h, const std::string& text) {
        if (platform::Label* l = h.get(); l && l->text != text) l->text = text;
    };
    for (size_t i = 0; i < seatLines.size() && i < kColourCount; ++i) {
        const auto c = static_cast<protocol::Colour>(i);
        const bool own = r.seat() == c && !r.spectator();
        set(seatLines[i], seatLineText(r.stateOf(c), own, r.heldMsOf(c), since));
        if (i < turnBadges.size()) {
            const auto state = r.stateOf(c);
            // turnByPerson_ describes the turn being shown, not seat i, so while the computer
            // plays that turn every badge reads "COMPUTER".
            const bool computer =
                state == SeatState::Computer || state == SeatState::Covered || !turnByPerson_;
            set(turnBadges[i], own && !computer ? "YOUR TURN"
                               : computer       ? "COMPUTER"
                                                : "THEIR TURN");
        }
    }
    set(roomLine, roomLineText(s));
    set(linkLine, linkLineText(s));
    // Unlike the other lines, an empty commitment leaves the label's present text alone instead of
    // blanking it.
    if (const std::string c = commitmentText(r); !c.empty()) set(commitmentLine, c);
    set(verdictLine, verdictText(r));
    if (platform::Label* v = verdictLine.get()) {
        const bool failed = r.dice() && !r.dice()->verified;
        v->color = failed ? platform::Rgba{198, 40, 40, 255} : platform::Rgba{0, 105, 92, 255};
    }
    if (platform::Label* l = linkLine.get()) {
        // The warning style waits for an online link, because while reconnecting this line carries
        // the link's state. It is set every frame, so it also goes back to plain.
        const bool failed = r.dice() && !r.dice()->verified && s.status() == LinkStatus::Online;
        l->color = failed ? platform::Rgba{255, 82, 82, 255} : platform::Rgba{255, 255, 255, 255};
        l->bold = failed;
    }
}

OnlineBoard* OnlineBoard::find(platform::SceneGraph& graph) {
    auto o = graph.findAny(kOnlineBoardObject);
    return o ? o->getComponent<OnlineBoard>() : nullptr;
}

match::GameManager* OnlineBoard::manager() const {
    platform::GameObject* o = gameManager.get();
    return o ? o->getComponent<match::GameManager>() : nullptr;
}

void OnlineBoard::update() {
    match::GameManager* gm = manager();
    // Returning before checked_ is set leaves the request in the entry until the game has started.
    if (!gm || !gm->started()) return;
    if (!checked_) {
        checked_ = true;
        auto& entry = services().facilities.state<OnlineMatchEntry>();
        // The exchange uses the request up even if this game is not over the network, so a later
        // scene cannot pick it up. With none, active_ stays false and the board is a local one.
        if (!std::exchange(entry.wanted, false) || !gm->overNetwork()) return;
        auto* play = OnlinePlay::find(services().graph);
        if (!play || !play->hasSession()) {
            services().log.warning("online: the board was asked for with no room to show");
            return;
        }
        // Must come before begin, whose setWhereTheRoomIs compares match_ with the room's match
        // and would otherwise take this match for a rematch and reload the scene.
        match_ = entry.match;
        if (!begin(*play, *gm)) return;
    }
    if (!active_) return;
    auto* play = OnlinePlay::find(services().graph);
    if (!play || !play->hasSession()) return;
    for (auto& h : play->takeBoardHappenings()) {
        // Emotes show as they come; the board's events wait their turn.
        if (const auto* e = std::get_if<EmoteShown>(&h.message.body)) {
            const RoomView& r = play->session().room();
            auto* scene =
                emotes.get() ? emotes.get()->getComponent<emotes::SceneController>() : nullptr;
            const bool own = r.seat() && !r.spectator() && *r.seat() == e->colour;
            if (scene && !own && e->emote >= 0 && e->emote < emotes::kEmoteCount)
                scene->showOthersEmote(e->emote);
            continue;
        }
        queue_.push_back(std::move(h));
    }
    showWhoIsThere(play->session());
    // Counts only events not yet shown: with lastShown_ at 40 and events 39 to 53 waiting, 13
    // count, one more than kMostEventsBehind allows.
    const auto behind = std::count_if(queue_.begin(), queue_.end(), [&](const Happening& h) {
        return isEvent(h.message.body) && h.message.seq > lastShown_;
    });
    // The busy check runs before each entry, so once something starts moving on the board the rest
    // waits for a later frame.
    while (!queue_.empty() && !gm->networkBusy()) {
        if (static_cast<std::size_t>(behind) > kMostEventsBehind) {
            // Far behind (a long absence): where the room is now, not every move since.
            setWhereTheRoomIs(*play, *gm);
            queue_.clear();
            break;
        }
        const Happening h = std::move(queue_.front());
        queue_.pop_front();
        const ServerMessage& m = h.message;
        if (h.kind == Happening::Kind::Caught) {
            setWhereTheRoomIs(*play, *gm);
            continue;
        }
        if (const auto* e = std::get_if<Error>(&m.body)) {
            // A tap the server refused (the turn moved on meanwhile): the board offers
            // again what the room allows, once it has shown everything that came.
            const bool tap = e->refused && (*e->refused == "roll" || *e->refused == "move");
            // With more events waiting, the refusal needs no answer here: playing them brings the
            // board up to date.
            const bool more = std::any_of(queue_.begin(), queue_.end(), [](const Happening& q) {
                return isEvent(q.message.body);
            });
            if (tap && !more) setWhereTheRoomIs(*play, *gm);
            continue;
        }
        // After a jump to event 57, a queued 55, 56 or 57 is dropped here and 58 is the next one
        // played.
        if (!isEvent(m.body) || m.seq <= lastShown_) continue;
        if (!playEvent(*play, *gm, m)) {
            setWhereTheRoomIs(*play, *gm);
            if (!active_) return;  // the scene is being replaced
            continue;
        }
        if (!active_) return;
        showed(*play, m.seq);
    }
}

// A board replaced for a rematch has had active_ cleared already, so its end does not give up the
// seat.
void OnlineBoard::onDestroy() {
    if (!active_) return;
    auto* play = OnlinePlay::find(services().graph);
    if (play && play->hasSession() && play->session().room().room().phase == Phase::Over)
        play->leaveRoom();
}

bool OnlineBoard::begin(OnlinePlay& play, match::GameManager& gm) {
    // The callbacks keep the services and look OnlinePlay up at each tap, because its session can
    // be replaced or gone by then.
    platform::Services* s = &services();
    match::RemotePlay taps;
    taps.rollTapped = [s] {
        if (auto* p = OnlinePlay::find(s->graph); p && p->hasSession()) p->session().roll();
    };
    taps.pieceTapped = [s](match::Colour, int piece) {
        if (auto* p = OnlinePlay::find(s->graph); p && p->hasSession()) p->session().move(piece);
    };
    taps.playAgainTapped = [s] {
        auto* p = OnlinePlay::find(s->graph);
        if (!p || !p->hasSession()) return;
        // The host starts the next match; the others wait for it on this screen.
        if (p->session().room().host()) p->session().start();
    };
    gm.playOverNetwork(std::move(taps));
    // Set before the position is, since setWhereTheRoomIs clears it on failure and that value is
    // what begin returns.
    active_ = true;
    if (auto* scene =
            emotes.get() ? emotes.get()->getComponent<emotes::SceneController>() : nullptr) {
        // A spectator's emotes stay on this screen: the room takes none from it.
        const bool watching = play.session().room().spectator();
        scene->relayEmotes([s, watching](int k) {
            auto* p = OnlinePlay::find(s->graph);
            if (p && p->hasSession() && !watching) p->session().emote(k);
        });
    }
    if (platform::GameObject* box = diceBox.get()) {
        platform::Vec2 size = box->size();
        // Adds to the present size, so begin must run only once for a board; checked_ sees to
        // that.
        size.y += diceBoxGrowth;
        box->setSize(size);
    }
    // Each panel shows its player's name, lifted over the line that says who is there.
    const auto& seats = play.session().room().room().seats;
    for (size_t i = 0; i < names.size() && i < kColourCount; ++i) {
        platform::GameObject* o = names[i].get();
        if (!o) continue;
        platform::Vec3 at = o->localPosition();
        // Replaces the height within the parent rather than adding to it.
        at.y = nameLift;
        o->setLocalPosition(at);
        auto* label = o->getComponent<platform::Label>();
        for (const auto& seat : seats)
            if (label && static_cast<size_t>(seat.colour) == i && seat.name && !seat.name->empty())
                label->text = panelName(*seat.name);
    }
    // What came before the board started is in the room view it starts from.
    play.takeBoardHappenings();
    setWhereTheRoomIs(play, gm);
    return active_;
}

void OnlineBoard::setWhereTheRoomIs(OnlinePlay& play, match::GameManager& gm) {
    const RoomView& r = play.session().room();
    ++timesSet_;
    // Clearing active_ before the load keeps update and onDestroy from acting on a room that has
    // moved on to another match.
    if (r.room().phase == Phase::Playing && r.room().match != match_) {
        // A new match of the room (a rematch): the board starts afresh.
        active_ = false;
        enterOnlineMatch(services(), r);
        return;
    }
    const auto& pos = r.position();
    if (!pos) return;
    match::NetworkPosition at;
    for (const auto& cp : pos->pieces)
        for (int p = 0; p < kPieces; ++p)
            at.steps[static_cast<size_t>(cp.colour)][static_cast<size_t>(p)] =
                cp.steps[static_cast<size_t>(p)];
    const bool over = r.room().phase == Phase::Over;
    if (!over) at.turn = boardColour(pos->turn);
    if (pos->phase == TurnPhase::Move && pos->roll) {
        at.roll = *pos->roll;
        at.movable = piecesOf(pos->turn, pos->movable);
    }
    turnByPerson_ = pos->by == Actor::Person;
    // A tap counts only for this player's own seat, on its turn, in a running match, and not while
    // the computer plays that turn.
    at.mayTap = !over && r.seat() && !r.spectator() && *r.seat() == pos->turn && turnByPerson_;
    if (!gm.setNetworkPosition(at)) {
        services().log.error("online: this board cannot show the room's match");
        active_ = false;
        return;
    }
    // The position may already include events still in queue_. Raising lastShown_ to the room's
    // last event makes update skip them instead of playing them a second time, and max keeps it
    // from going back.
    lastShown_ = std::max(lastShown_, r.lastEvent());
    play.boardShowed(lastShown_);
}

bool OnlineBoard::playEvent(OnlinePlay& play, match::GameManager& gm, const ServerMessage& m) {
    const RoomView& r = play.session().room();
    auto mine = [&](protocol::Colour c) { return r.seat() && !r.spectator() && *r.seat() == c; };
    if (const auto* l = std::get_if<Lobby>(&m.body)) {
        // A rematch begins with its lobby; seat changes during a match change no piece.
        return !(l->room.phase == Phase::Playing && l->room.match != match_);
    }
    if (const auto* rolled = std::get_if<Rolled>(&m.body)) {
        gm.showNetworkRoll(boardColour(rolled->colour), rolled->value,
                           piecesOf(rolled->colour, rolled->movable),
                           mine(rolled->colour) && turnByPerson_);
        return true;
    }
    if (const auto* moved = std::get_if<Moved>(&m.body)) {
        match::NetworkMove mv{boardColour(moved->colour), moved->piece, moved->from, moved->to, {}};
        for (const auto& c : moved->captured)
            if (c.piece >= 0 && c.piece < kPieces)
                mv.captured.add(rules::pieceOf(boardColour(c.colour), c.piece));
        // A refused move is not recorded in shown_; the false return makes update set the whole
        // position instead.
        if (!gm.showNetworkMove(mv)) return false;
        shown_.push_back({m.seq, mv});
        return true;
    }
    if (const auto* t = std::get_if<Turn>(&m.body)) {
        // Stored before it is used, as the Rolled events of this turn also read it to decide
        // whether the pieces may be tapped.
        turnByPerson_ = t->by == Actor::Person;
        gm.showNetworkTurn(boardColour(t->colour), mine(t->colour) && turnByPerson_);
        return true;
    }
    if (std::holds_alternative<Over>(m.body)) {
        // The pieces have decided the match on the board already; a board that does not
        // show it decided is out of step.
        return gm.turnToken() == match::kNoColour;
    }
    // Other events change nothing on the board, but count as played so that lastShown_ moves past
    // them.
    return true;
}

void OnlineBoard::showed(OnlinePlay& play, std::uint64_t seq) {
    lastShown_ = seq;
    play.boardShowed(seq);
}

}  // namespace online
