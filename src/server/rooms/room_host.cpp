/*
 * Turns client messages, link changes and due times into changes of the rooms held here, and
 * gathers the resulting writes and frames in one batch. A message passes through handle, which
 * demands hello first and lets a link be in one room at a time, to a method that calls the room;
 * flush then moves the room's output into batch_ and reschedules its wake. The room map, the token
 * index, the links' room and seat, and the wake set describe the same rooms, so adding or removing
 * a room has to keep them in step. Frames and closes are only queued here, in the order the client
 * must see them.
 */
#include "server/rooms/room_host.h"

#include <algorithm>

#include "dice_proof/sha256.h"
#include "protocol/encode.h"
#include "protocol/names.h"
#include "server/rooms/room_state_json.h"

namespace server {

using protocol::ErrorCode;

namespace {

// 31 letters and digits, without the look-alikes I, L, O, 0 and 1. newCode's cut-off of 248 is a
// multiple of this length, so the two must change together.
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr std::int64_t kMinute = 60 * 1000;

template <class T>
std::string kindOf(const T& body) {
    return std::visit([](const auto& b) { return std::string(std::decay_t<decltype(b)>::kKind); },
                      body);
}

// Only this hash goes into the seats and tokens_; the token itself goes out in the welcome. hello
// hashes the token a client presents and looks the result up.
std::string hashOf(const std::string& token) {
    return dice_proof::toHex(dice_proof::sha256(token));
}

}  // namespace

// random_ is a reference, so the source must outlive the host. The store and router start out
// null, and each use checks for that.
RoomHost::RoomHost(RandomBytes& random, RoomTiming timing, HostLimits limits)
    : random_(random), timing_(timing), limits_(limits) {}

const Room* RoomHost::room(const std::string& code) const {
    const auto it = rooms_.find(code);
    return it == rooms_.end() ? nullptr : &it->second.room;
}

void RoomHost::restore(RoomStore& store, std::int64_t now) {
    for (StoredRoom& stored : store.loadRooms(Room::kHistory)) adopt(std::move(stored), now);
}

// An expired room comes back only as an entry in expired_, so its code is still answered with
// Expired and not drawn again. A live room has no links yet: it gets `now` as emptySince, and its
// expiry countdown starts at once.
void RoomHost::adopt(StoredRoom stored, std::int64_t now) {
    {
        if (stored.expiredAt) {
            expired_[stored.code] = *stored.expiredAt;
            return;
        }
        RoomState state = roomFromJson(stored.snapshot);
        std::vector<RoomEvent> history;
        // Events numbered above the snapshot's seq are dropped, so the history never runs ahead of
        // the state it belongs to. With a snapshot at 20, stored events 18 to 21 give a history of
        // 18 to 20.
        for (StoredEvent& e : stored.recent)
            if (e.seq <= state.seq)
                history.push_back({e.seq, std::make_shared<const std::string>(std::move(e.text))});
        // Copied now because the state is moved into the room below, while the code is still
        // needed as the map key.
        const std::string code = state.code;
        for (const SeatRecord& s : state.seats)
            if (!s.tokenHash.empty()) tokens_[s.tokenHash] = code;
        auto [it, added] = rooms_.emplace(
            code, Hosted{Room::restore(std::move(state), std::move(history), now, timing_),
                         {},
                         {},
                         now,
                         kNever,
                         {},
                         {}});
        if (added) schedule(it->second);
    }
}

// Forgets a room without queueing a write, since the room goes on elsewhere. Clearing each link's
// room and seat matters: when the closed peer later reaches disconnected(), unbind finds no room
// and does nothing.
void RoomHost::drop(const std::string& code) {
    const auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    Hosted& h = it->second;
    std::vector<Peer*> peers(h.spectators.begin(), h.spectators.end());
    for (const auto& [seat, peer] : h.seats) peers.push_back(peer);
    for (Peer* peer : peers) {
        closePeer(*peer, 4002, "the room moved: connect again");
        if (const auto l = links_.find(peer); l != links_.end()) {
            l->second.room.clear();
            l->second.seat.reset();
            l->second.spectator = false;
        }
    }
    for (const SeatRecord& s : h.room.state().seats)
        if (!s.tokenHash.empty()) tokens_.erase(s.tokenHash);
    // The wake entry is found by the pair of time and code, so it must go while h is still valid,
    // before the room is erased.
    if (h.wake != kNever) wakes_.erase({h.wake, code});
    rooms_.erase(it);
}

// Returns true when the peer has been answered, and the caller must then send nothing more. A
// moving room gets an error but no close, so the link stays usable for another try. False leaves
// the refusal to the caller.
bool RoomHost::sendElsewhere(Peer& peer, const std::string& code, const std::string& kind) {
    if (!router_) return false;
    const std::optional<Route> route = router_->route(code);
    if (!route) return false;
    if (route->moving || route->url.empty()) {
        refuse(peer, ErrorCode::ServerError, "the room is moving to another server", kind, 0);
        return true;
    }
    send(peer, protocol::Redirect{route->url}, 0);
    closePeer(peer, 1000, "redirected");
    return true;
}

// ---- links ----

void RoomHost::connected(const std::shared_ptr<Peer>& peer) {
    // The raw pointer is only the key; deliveries carry the weak pointer, so a queued frame does
    // not keep a closed connection alive.
    links_[peer.get()] = Link{peer, false, {}, std::nullopt, false, false};
}

void RoomHost::disconnected(Peer& peer, std::int64_t now) {
    const auto it = links_.find(&peer);
    if (it == links_.end()) return;
    unbind(peer, it->second, now);
    links_.erase(it);
}

// Takes a link out of its room but leaves it in links_, so the peer can still be sent frames and
// enter another room. Calling it for a link in no room does nothing.
void RoomHost::unbind(Peer& peer, Link& link, std::int64_t now) {
    if (link.room.empty()) return;
    if (std::exchange(link.elsewhere, false)) {
        if (router_) router_->unwatch(peer, link.room);
        link.room.clear();
        link.spectator = false;
        return;
    }
    const auto it = rooms_.find(link.room);
    link.room.clear();
    const auto seat = std::exchange(link.seat, std::nullopt);
    link.spectator = false;
    if (it == rooms_.end()) return;
    Hosted& h = it->second;
    if (seat) {
        const auto s = h.seats.find(*seat);
        // The seat is released only if it still belongs to this peer. Otherwise a late disconnect
        // could mark a person offline who has already come back on a newer link.
        if (s != h.seats.end() && s->second == &peer) {
            h.seats.erase(s);
            h.room.setOnline(*seat, false, now);
        }
    }
    if (h.spectators.erase(&peer)) h.room.setSpectators(spectatorCount(h));
    // Starts the expiry countdown when the last link goes; the flush that follows puts the new
    // deadline into the wake set.
    if (unwatched(h)) h.emptySince = now;
    flush(h, now);
}

int RoomHost::spectatorCount(const Hosted& h) {
    int count = static_cast<int>(h.spectators.size());
    for (const auto& [node, n] : h.remoteSpectators) count += n;
    return count;
}

bool RoomHost::unwatched(const Hosted& h) {
    return h.seats.empty() && h.spectators.empty() && h.remoteSpectators.empty();
}

bool RoomHost::watchedElsewhere(const std::string& code, const std::string& node, int count,
                                const std::shared_ptr<Peer>& relay,
                                std::optional<RemoteCatchUp> catchUp, std::int64_t now) {
    const auto it = rooms_.find(code);
    if (it == rooms_.end()) return false;
    Hosted& h = it->second;
    // `count` replaces the node's earlier figure and is not added to it: reports of 3 and then 2
    // from one node leave 2.
    if (count > 0) {
        h.remoteSpectators[node] = count;
        h.relay = relay;
        h.emptySince = 0;
    } else {
        h.remoteSpectators.erase(node);
        if (h.remoteSpectators.empty()) h.relay.reset();
        // An emptySince already running is kept, so a repeated report of zero does not push the
        // expiry back.
        if (unwatched(h) && h.emptySince == 0) h.emptySince = now;
    }
    if (catchUp && catchUp->peer) {
        // Its own welcome and catch-up, then the close that sends them on; the presence
        // that follows reaches it through the relay.
        queue(catchUp->peer,
              std::make_shared<const std::string>(protocol::encode(protocol::ServerMessage{
                  h.room.seq(), protocol::Welcome{code, std::nullopt, std::nullopt, true}})));
        sendCatchUp(catchUp->peer, h, catchUp->seq, now);
        batch_.deliveries.push_back({catchUp->peer, nullptr, 1000, "caught up"});
    }
    h.room.setSpectators(spectatorCount(h));
    flush(h, now);
    return true;
}

void RoomHost::refusedFrame(Peer& peer, const std::string& kind, const std::string& detail) {
    const auto it = links_.find(&peer);
    std::uint64_t seq = 0;
    // A room watched through the router is not in rooms_, so its links get seq 0 here, like links
    // in no room.
    if (it != links_.end() && !it->second.room.empty()) {
        if (const Room* r = room(it->second.room)) seq = r->seq();
    }
    refuse(peer, ErrorCode::BadFrame, detail, kind, seq);
}

void RoomHost::received(Peer& peer, const protocol::ClientMessage& message, std::int64_t now) {
    const auto it = links_.find(&peer);
    if (it == links_.end()) return;
    handle(peer, it->second, message, now);
}

// The order of the checks is the protocol's state machine. A second hello is refused but the link
// stays open, while any other message before hello closes it. Ping is answered in or out of a
// room, and what is left after the entering messages goes to inRoom.
void RoomHost::handle(Peer& peer, Link& link, const protocol::ClientMessage& message,
                      std::int64_t now) {
    const auto& body = message.body;
    if (const auto* m = std::get_if<protocol::Hello>(&body)) {
        if (link.helloDone)
            return refuse(peer, ErrorCode::HelloFirst, "hello was said already", "hello", 0);
        hello(peer, link, *m, message.seq, now);
        return;
    }
    if (!link.helloDone) {
        refuse(peer, ErrorCode::HelloFirst, "", kindOf(body), 0);
        closePeer(peer, 1002, "hello first");
        return;
    }
    if (std::holds_alternative<protocol::Ping>(body)) {
        const Room* r = link.room.empty() ? nullptr : room(link.room);
        send(peer, protocol::Pong{std::get<protocol::Ping>(body).id}, r ? r->seq() : 0);
        return;
    }
    const bool entering = std::holds_alternative<protocol::Create>(body) ||
                          std::holds_alternative<protocol::Join>(body) ||
                          std::holds_alternative<protocol::Watch>(body);
    if (entering && !link.room.empty()) {
        const Room* r = room(link.room);
        return refuse(peer, ErrorCode::InRoom, "", kindOf(body), r ? r->seq() : 0);
    }
    if (const auto* m = std::get_if<protocol::Create>(&body)) return create(peer, link, *m, now);
    if (const auto* m = std::get_if<protocol::Join>(&body)) return join(peer, link, *m, now);
    if (const auto* m = std::get_if<protocol::Watch>(&body))
        return watch(peer, link, *m, message.seq, now);
    inRoom(peer, link, message, now);
}

void RoomHost::hello(Peer& peer, Link& link, const protocol::Hello& m, std::uint64_t seq,
                     std::int64_t now) {
    if (m.v != protocol::kVersion) {
        refuse(peer, ErrorCode::Version,
               "this server speaks version " + std::to_string(protocol::kVersion), "hello", 0);
        closePeer(peer, 1002, "protocol version");
        return;
    }
    // Set before the token is looked at, so a client whose token is refused as bad can still
    // create, join or watch on the same link, unless that failure reached the limit.
    link.helloDone = true;
    if (!m.token) return;
    if (joinsBlocked(peer.address(), now)) {
        refuse(peer, ErrorCode::TooManyJoins, "", "hello", 0);
        closePeer(peer, 1008, "too many failed joins");
        return;
    }
    const std::string hash = hashOf(*m.token);
    const auto t = tokens_.find(hash);
    Hosted* h = nullptr;
    std::optional<Colour> seat;
    if (t != tokens_.end()) {
        const auto r = rooms_.find(t->second);
        if (r != rooms_.end()) {
            h = &r->second;
            seat = h->room.seatOfToken(hash);
        }
    }
    // The router is asked only when the token finds no seat here, and a code that is held here is
    // not redirected.
    if ((!h || !seat) && router_) {
        if (const std::optional<std::string> code = router_->roomOfToken(hash);
            code && !rooms_.count(*code) && sendElsewhere(peer, *code, "hello"))
            return;
    }
    if (!h || !seat) {
        refuse(peer, ErrorCode::BadToken, "", "hello", 0);
        countFailedJoin(peer, now);
        return;
    }
    // A newer link takes the seat: the older one is closed.
    const auto held = h->seats.find(*seat);
    if (held != h->seats.end() && held->second != &peer) {
        Peer* older = held->second;
        const auto l = links_.find(older);
        // The older link forgets the room before its close is queued, so its later disconnect
        // leaves the seat alone. The new peer is bound just below.
        if (l != links_.end()) {
            l->second.room.clear();
            l->second.seat.reset();
        }
        h->seats.erase(held);
        closePeer(*older, 4000, "the seat was taken by a newer connection");
    }
    // The welcome must come first, as it tells the client which seat the following frames are for.
    // The catch-up is queued before flush, so the presence change caused by bindSeat arrives after
    // the state it applies to.
    send(peer, protocol::Welcome{h->room.code(), *seat, *m.token, false}, h->room.seq());
    bindSeat(peer, link, *h, *seat, now);
    sendCatchUp(link.peer, *h, seq, now);
    flush(*h, now);
}

void RoomHost::create(Peer& peer, Link& link, const protocol::Create& m, std::int64_t now) {
    if (rooms_.size() >= limits_.maxRooms) return refuse(peer, ErrorCode::Busy, "", "create", 0);
    if (m.computer.size() >= m.colours.size())
        return refuse(peer, ErrorCode::BadRoom,
                      "every seat is the computer's: one must be a person's", "create", 0);
    std::string code;
    // A candidate is passed over if it is in use, expired but not yet forgotten, or refused by the
    // store, which may know of codes this server does not. After 100 misses the client is told
    // Busy instead of the loop going on.
    for (int attempt = 0; attempt < 100 && code.empty(); ++attempt) {
        std::string candidate = newCode();
        if (rooms_.count(candidate) || expired_.count(candidate)) continue;
        if (store_ && !store_->claimCode(candidate)) continue;
        code = std::move(candidate);
    }
    if (code.empty()) return refuse(peer, ErrorCode::Busy, "no free room code", "create", 0);
    const auto [token, hash] = newToken();
    // The room starts with no wake; bindSeat and then flush, which ends in schedule, give it its
    // first one.
    auto [it, added] = rooms_.emplace(
        code, Hosted{Room::create(code, m, hash, timing_), {}, {}, 0, kNever, {}, {}});
    Hosted& h = it->second;
    tokens_[hash] = code;
    const Colour seat = h.room.state().host;
    send(peer, protocol::Welcome{code, seat, token, false}, 0);
    bindSeat(peer, link, h, seat, now);
    flush(h, now);
}

RoomHost::Hosted* RoomHost::findForJoin(Peer& peer, const std::string& code,
                                        const std::string& kind, std::int64_t now) {
    // Checked before the lookup, so a blocked address learns nothing about whether a code exists.
    if (joinsBlocked(peer.address(), now)) {
        refuse(peer, ErrorCode::TooManyJoins, "", kind, 0);
        closePeer(peer, 1008, "too many failed joins");
        return nullptr;
    }
    const auto it = rooms_.find(code);
    if (it != rooms_.end()) return &it->second;
    // A code that expired here is not looked up elsewhere. A redirect does not count as a failed
    // join, but both Expired and UnknownRoom do.
    if (!expired_.count(code) && sendElsewhere(peer, code, kind)) return nullptr;
    refuse(peer, expired_.count(code) ? ErrorCode::Expired : ErrorCode::UnknownRoom, "", kind, 0);
    countFailedJoin(peer, now);
    return nullptr;
}

void RoomHost::join(Peer& peer, Link& link, const protocol::Join& m, std::int64_t now) {
    Hosted* h = findForJoin(peer, m.code, "join", now);
    if (!h) return;
    const auto [token, hash] = newToken();
    Colour seat = Colour::Red;
    // The token is registered only after the room accepts the join, so a refusal leaves no entry
    // behind in tokens_.
    if (auto refusal = h->room.join(m.name, m.avatar, hash, seat))
        return refuse(peer, refusal->code, refusal->detail, "join", h->room.seq());
    tokens_[hash] = h->room.code();
    // The welcome carries the number before the room's latest event. If the room stands at 12
    // after the join, it says 11, and event 12 follows from flush, which reaches this peer because
    // bindSeat has run by then.
    send(peer, protocol::Welcome{h->room.code(), seat, token, false}, h->room.seq() - 1);
    bindSeat(peer, link, *h, seat, now);
    flush(*h, now);
}

void RoomHost::watch(Peer& peer, Link& link, const protocol::Watch& m, std::uint64_t seq,
                     std::int64_t now) {
    // A room another server holds is watched from here, through it: a spectator needs no
    // connection of its own to the owner.
    if (router_ && !rooms_.count(m.code) && !expired_.count(m.code) &&
        !joinsBlocked(peer.address(), now)) {
        // If the peer is gone or the router declines, control falls through to findForJoin, which
        // redirects or refuses. A blocked address also ends up there and is closed.
        const std::shared_ptr<Peer> shared = link.peer.lock();
        if (shared && router_->watch(shared, m.code, seq)) {
            link.room = m.code;
            link.spectator = true;
            link.elsewhere = true;
            return;
        }
    }
    Hosted* h = findForJoin(peer, m.code, "watch", now);
    if (!h) return;
    send(peer, protocol::Welcome{h->room.code(), std::nullopt, std::nullopt, true}, h->room.seq());
    link.room = h->room.code();
    link.spectator = true;
    h->spectators.insert(&peer);
    h->emptySince = 0;
    h->room.setSpectators(spectatorCount(*h));
    sendCatchUp(link.peer, *h, seq, now);
    flush(*h, now);
}

// Stops the expiry countdown and marks the person online, but sends nothing: the caller must
// flush, or the others miss the presence change and the old expiry wake stays scheduled.
void RoomHost::bindSeat(Peer& peer, Link& link, Hosted& h, Colour seat, std::int64_t now) {
    link.room = h.room.code();
    link.seat = seat;
    link.spectator = false;
    h.seats[seat] = &peer;
    h.emptySince = 0;
    h.room.setOnline(seat, true, now);
}

void RoomHost::sendCatchUp(const std::weak_ptr<Peer>& peer, Hosted& h, std::uint64_t seq,
                           std::int64_t now) {
    // A seq of 0 means the client has seen nothing, so it gets a snapshot. With a history of 64
    // events, a client at 40 in a room at 45 gets events 41 to 45; in a room at 200 it would need
    // 160, so it gets a snapshot instead.
    if (seq > 0) {
        if (auto events = h.room.eventsAfter(seq)) {
            for (const RoomEvent& e : *events) queue(peer, e.text);
            return;
        }
    }
    queue(peer, std::make_shared<const std::string>(
                    protocol::encode(protocol::ServerMessage{h.room.seq(), h.room.snapshot(now)})));
}

void RoomHost::inRoom(Peer& peer, Link& link, const protocol::ClientMessage& message,
                      std::int64_t now) {
    const std::string kind = kindOf(message.body);
    if (link.elsewhere) {
        if (std::holds_alternative<protocol::Leave>(message.body)) return unbind(peer, link, now);
        return refuse(peer, ErrorCode::Spectator, "", kind, 0);
    }
    const auto it = link.room.empty() ? rooms_.end() : rooms_.find(link.room);
    if (it == rooms_.end()) return refuse(peer, ErrorCode::NotInRoom, "", kind, 0);
    Hosted& h = it->second;
    if (std::holds_alternative<protocol::Leave>(message.body)) {
        if (link.seat) {
            // The seat is copied because unbind resets it. Unbinding first also means that the
            // frames produced by leave() go to those who remain and not to the one leaving.
            const Colour seat = *link.seat;
            unbind(peer, link, now);
            h.room.leave(seat, now);
            flush(h, now);
        } else {
            unbind(peer, link, now);
        }
        return;
    }
    if (!link.seat) return refuse(peer, ErrorCode::Spectator, "", kind, h.room.seq());
    const Colour seat = *link.seat;
    std::optional<Refusal> refusal;
    if (std::holds_alternative<protocol::Start>(message.body)) {
        // Each start request draws a fresh seed from the random source; the client has no say in
        // it.
        dice_proof::Seed seed{};
        random_.fill(seed);
        refusal = h.room.start(seat, seed, now);
    } else if (std::holds_alternative<protocol::Roll>(message.body)) {
        refusal = h.room.roll(seat, message.seq, now);
        if (!refusal) ++counters_.actions;
    } else if (const auto* m = std::get_if<protocol::Move>(&message.body)) {
        refusal = h.room.move(seat, message.seq, m->piece, now);
        if (!refusal) ++counters_.actions;
    } else if (const auto* m = std::get_if<protocol::Emote>(&message.body)) {
        refusal = h.room.emote(seat, m->emote);
    }
    // The refusal is queued ahead of whatever flush sends, and flush runs in either case, so
    // output already waiting in the room still goes out.
    if (refusal) refuse(peer, refusal->code, refusal->detail, kind, h.room.seq());
    flush(h, now);
}

// ---- limits ----

bool RoomHost::joinsBlocked(const std::string& address, std::int64_t now) {
    const auto it = blockedUntil_.find(address);
    if (it == blockedUntil_.end()) return false;
    // A block ends exactly at its time: one set at 1000 lasts until 61000, and a check at 61000
    // passes and removes the entry.
    if (it->second > now) return true;
    blockedUntil_.erase(it);
    return false;
}

void RoomHost::countFailedJoin(Peer& peer, std::int64_t now) {
    ++counters_.failedJoins;
    // A sliding window of failure times, oldest first; those a full minute old or older are
    // dropped before counting. With the default limit of 10, failures every 6 seconds from 0 make
    // ten at 54000, and the address is blocked until 114000.
    auto& times = failedJoins_[peer.address()];
    times.push_back(now);
    while (!times.empty() && times.front() <= now - kMinute) times.pop_front();
    if (static_cast<int>(times.size()) >= limits_.failedJoinsPerMinute) {
        blockedUntil_[peer.address()] = now + kMinute;
        // Starts the count afresh for the time after the block. `times` refers into this entry and
        // must not be used from here on.
        failedJoins_.erase(peer.address());
        refuse(peer, ErrorCode::TooManyJoins, "", "join", 0);
        closePeer(peer, 1008, "too many failed joins");
    }
}

// ---- output ----

void RoomHost::sendText(Peer& peer, std::shared_ptr<const std::string> text) {
    const auto it = links_.find(&peer);
    if (it == links_.end()) return;
    queue(it->second.peer, std::move(text));
}

void RoomHost::queue(const std::weak_ptr<Peer>& peer, std::shared_ptr<const std::string> text) {
    batch_.deliveries.push_back({peer, std::move(text), 0, {}});
}

void RoomHost::send(Peer& peer, const protocol::ServerBody& body, std::uint64_t seq) {
    sendText(peer, std::make_shared<const std::string>(
                       protocol::encode(protocol::ServerMessage{seq, body})));
}

// Shares the delivery queue with the frames, so anything queued earlier for this peer goes out
// before the close. The link keeps its room and seat until disconnected() runs, so callers that
// need them freed sooner clear them first.
void RoomHost::closePeer(Peer& peer, int code, const std::string& reason) {
    const auto it = links_.find(&peer);
    if (it == links_.end()) return;
    batch_.deliveries.push_back({it->second.peer, nullptr, code, reason});
}

void RoomHost::refuse(Peer& peer, ErrorCode code, std::string detail, const std::string& kind,
                      std::uint64_t seq) {
    ++counters_.refused;
    protocol::Error e{code, std::nullopt, std::nullopt};
    if (!detail.empty()) e.detail = std::move(detail);
    if (!kind.empty()) e.refused = kind;
    send(peer, e, seq);
}

// Everyone shares one encoded text. The relay gets a single copy, however many servers have
// spectators of this room.
void RoomHost::broadcast(Hosted& h, const std::shared_ptr<const std::string>& text) {
    for (const auto& [seat, peer] : h.seats) sendText(*peer, text);
    for (Peer* peer : h.spectators) sendText(*peer, text);
    if (h.relay) queue(h.relay, text);
}

// The one way from a room's output to the batch. All events of a call go into one write, with the
// state as it stands after the last of them. Emotes and presence are not stored; they carry the
// current seq and do not use up a number.
void RoomHost::flush(Hosted& h, std::int64_t now) {
    RoomOutput out = h.room.takeOutput();
    if (!out.events.empty()) {
        RoomWrite write{h.room.code(), {}, roomToJson(h.room.state()), std::nullopt, false};
        for (const RoomEvent& e : out.events) {
            write.events.push_back({e.seq, *e.text});
            broadcast(h, e.text);
        }
        batch_.writes.push_back(std::move(write));
    }
    for (const auto& emote : out.emotes)
        broadcast(h, std::make_shared<const std::string>(
                         protocol::encode(protocol::ServerMessage{h.room.seq(), emote})));
    if (out.presenceChanged)
        broadcast(h, std::make_shared<const std::string>(protocol::encode(
                         protocol::ServerMessage{h.room.seq(), h.room.presence(now)})));
    schedule(h);
}

// Keeps the rule that wakes_ holds the pair of h.wake and the code exactly when h.wake is not
// kNever. The earlier of the room's own deadline and its expiry wins: empty since 1000000 with ten
// minutes allowed gives 1600000, but a computer's step due at 1000700 comes first.
void RoomHost::schedule(Hosted& h) {
    std::int64_t wake = h.room.nextWake();
    if (h.emptySince > 0) wake = std::min(wake, h.emptySince + limits_.expireAfterMs);
    if (wake == h.wake) return;
    if (h.wake != kNever) wakes_.erase({h.wake, h.room.code()});
    h.wake = wake;
    if (wake != kNever) wakes_.insert({wake, h.room.code()});
}

std::int64_t RoomHost::nextWake() const {
    return wakes_.empty() ? kNever : wakes_.begin()->first;
}

void RoomHost::tick(std::int64_t now) {
    // Bounded by the rooms due now: each is taken off and put back with a later wake.
    while (!wakes_.empty() && wakes_.begin()->first <= now) {
        // Copied because the erase below destroys the set's element.
        const std::string code = wakes_.begin()->second;
        wakes_.erase(wakes_.begin());
        const auto it = rooms_.find(code);
        if (it == rooms_.end()) continue;
        Hosted& h = it->second;
        // Its entry has just been removed. If the old value stayed, schedule could find the wake
        // unchanged, return early and leave the room without an entry.
        h.wake = kNever;
        if (h.emptySince > 0 && h.emptySince + limits_.expireAfterMs <= now) {
            expire(code, now);
            continue;
        }
        h.room.tick(now);
        flush(h, now);
        if (h.wake != kNever && h.wake <= now) {  // nothing more is due this instant
            wakes_.erase({h.wake, code});
            // Moving a wake that is still due to the next millisecond lets this loop end; the room
            // gets its turn on a later tick.
            h.wake = now + 1;
            wakes_.insert({h.wake, code});
        }
    }
    // Once forgotten, a code is answered as unknown instead of expired, and this server no longer
    // rules it out for a new room.
    for (auto it = expired_.begin(); it != expired_.end();) {
        if (it->second + limits_.forgetAfterMs <= now) {
            batch_.writes.push_back({it->first, {}, "", std::nullopt, true});
            it = expired_.erase(it);
        } else {
            ++it;
        }
    }
}

// Called from tick, which has already taken the room's wake entry out. An expiring room has no
// links, so there are none to clear; its tokens go, and the stored room is replaced by the time of
// expiry.
void RoomHost::expire(const std::string& code, std::int64_t now) {
    const auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    for (const SeatRecord& s : it->second.room.state().seats)
        if (!s.tokenHash.empty()) tokens_.erase(s.tokenHash);
    rooms_.erase(it);
    expired_[code] = now;
    batch_.writes.push_back({code, {}, "", now, false});
}

// ---- codes and tokens ----

std::string RoomHost::newCode() {
    // Each usable byte gives one character: 40 leaves 9 after division by 31, which is K. Bytes
    // from 248 up are skipped, since they would give the first eight letters an extra chance.
    // Should 16 bytes yield fewer than six characters, another 16 are drawn.
    std::string code;
    while (code.size() < 6) {
        std::array<std::uint8_t, 16> bytes{};
        random_.fill(bytes);
        for (std::uint8_t b : bytes) {
            // 248 = 8 * 31: below it every letter is equally likely.
            if (b < 248 && code.size() < 6) code += kCodeAlphabet[b % kCodeAlphabet.size()];
        }
    }
    return code;
}

// Uniqueness rests on the 16 random bytes; there is no check against tokens_. The caller sends the
// first value to the client and registers the second.
std::pair<std::string, std::string> RoomHost::newToken() {
    std::array<std::uint8_t, 16> bytes{};
    random_.fill(bytes);
    std::string token = dice_proof::toHex(bytes);
    std::string hash = hashOf(token);
    return {std::move(token), std::move(hash)};
}

}  // namespace server
