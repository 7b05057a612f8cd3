#include "server/cluster/room_watchers.h"

#include <algorithm>
#include <sstream>

#include "server/server.h"

namespace server {

namespace {

constexpr auto kCatchUpWait = std::chrono::seconds(5);
constexpr std::string_view kMovedReason = "the room moved: connect again";

// Only letters and digits go into a subject (a code is one of ours, but it names a
// subject: nothing in it may make another).
bool subjectSafe(const std::string& text) {
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

const std::string kAddress = "nats";

// The owner's side of a room's spectators elsewhere: what the host sends it is published
// on the room's events subject.
class RelayPeer final : public Peer {
  public:
    RelayPeer(cluster::NatsLink& link, std::string code) : link_(link), code_(std::move(code)) {}
    void send(std::shared_ptr<const std::string> text) override {
        cluster::publish(link_, cluster::Channel::events, code_, *text);
    }
    void close(int, std::string_view) override {}
    const std::string& address() const override { return kAddress; }

  private:
    cluster::NatsLink& link_;
    std::string code_;
};

// One new spectator's welcome and catch-up, gathered from the host and published on the
// events subject when the host closes it: its id, then the frames, a line each.
class CatchUpPeer final : public Peer {
  public:
    CatchUpPeer(cluster::NatsLink& link, std::string code, std::string id,
                std::function<void()> done)
        : link_(link), code_(std::move(code)), text_(std::move(id)), done_(std::move(done)) {}
    void send(std::shared_ptr<const std::string> text) override {
        text_ += '\n';
        text_ += *text;
    }
    void close(int, std::string_view) override {
        cluster::publish(link_, cluster::Channel::events, code_, text_);
        done_();  // the caller holds this until it returns
    }
    const std::string& address() const override { return kAddress; }

  private:
    cluster::NatsLink& link_;
    std::string code_;
    std::string text_;
    std::function<void()> done_;
};

}  // namespace

RoomWatchers::RoomWatchers(cluster::NatsLink& link, cluster::RoomLeases& leases, std::string node,
                           std::chrono::milliseconds lease)
    : link_(link), leases_(leases), node_(std::move(node)), lease_(lease) {}

RoomWatchers::~RoomWatchers() {
    detach();
}

void RoomWatchers::attach(RoomHost& host, std::function<void()> pump) {
    host_ = &host;
    pump_ = std::move(pump);
    watchers_ = cluster::subscribe(link_, cluster::Channel::watchers, "*",
                                   [this](std::string_view data) { fromWatchers(data); });
}

void RoomWatchers::detach() {
    watchers_ = cluster::Subscription();
    watched_.clear();
    relays_.clear();
    host_ = nullptr;
    pump_ = nullptr;
}

std::size_t RoomWatchers::watchingHere() const {
    std::size_t count = 0;
    for (const auto& [code, w] : watched_) count += w.watchers.size();
    return count;
}

// ---- the watching side ----

bool RoomWatchers::watch(const std::shared_ptr<Peer>& peer, const std::string& code,
                         std::uint64_t seq) {
    if (!subjectSafe(code)) return false;
    const std::optional<cluster::Owner> owner = leases_.owner(code);
    if (!owner || owner->node == node_ || owner->quiet) return false;
    auto it = watched_.find(code);
    if (it != watched_.end() &&
        (it->second.owner != owner->node || it->second.epoch != owner->epoch)) {
        closeAll(code, it->second);  // it moved meanwhile: theirs is stale
        watched_.erase(it);
        it = watched_.end();
    }
    if (it == watched_.end()) {
        Watched w;
        try {
            // Subscribed before the owner hears of the watcher: NATS takes one
            // connection's messages in order, so the catch-up cannot pass it.
            w.events =
                cluster::subscribe(link_, cluster::Channel::events, code,
                                   [this, code](std::string_view data) { received(code, data); });
        } catch (const cluster::NatsError&) {
            return false;
        }
        w.owner = owner->node;
        w.epoch = owner->epoch;
        it = watched_.emplace(code, std::move(w)).first;
    }
    Watcher watcher{peer, peer.get(), node_ + "." + std::to_string(++nextId_), false, Clock::now()};
    it->second.watchers.push_back(watcher);
    std::string ask = code + ' ' + node_ + ' ' + std::to_string(it->second.watchers.size()) + ' ' +
                      watcher.id + ' ' + std::to_string(seq);
    cluster::publish(link_, cluster::Channel::watchers, code, ask);
    it->second.toldAt = Clock::now();
    return true;
}

void RoomWatchers::unwatch(Peer& peer, const std::string& code) {
    const auto it = watched_.find(code);
    if (it == watched_.end()) return;
    std::erase_if(it->second.watchers, [&](const Watcher& w) { return w.raw == &peer; });
    tell(code, it->second);
    if (it->second.watchers.empty()) watched_.erase(it);
}

void RoomWatchers::tell(const std::string& code, Watched& w) {
    cluster::publish(link_, cluster::Channel::watchers, code,
                     code + ' ' + node_ + ' ' + std::to_string(w.watchers.size()));
    w.toldAt = Clock::now();
}

void RoomWatchers::received(const std::string& code, std::string_view data) {
    const auto it = watched_.find(code);
    if (it == watched_.end()) return;
    Watched& w = it->second;
    if (!data.empty() && data.front() == '{') {
        // A frame of the room's: for the watchers caught up (the others' catch-up is
        // still to come, and holds it already).
        auto text = std::make_shared<const std::string>(data);
        for (const Watcher& watcher : w.watchers)
            if (watcher.caughtUp)
                if (auto peer = watcher.peer.lock()) peer->send(text);
        return;
    }
    const std::size_t end = data.find('\n');
    const std::string_view id = data.substr(0, end);
    for (Watcher& watcher : w.watchers) {
        if (watcher.caughtUp || watcher.id != id) continue;
        watcher.caughtUp = true;
        const auto peer = watcher.peer.lock();
        if (!peer) return;
        std::size_t at = end;
        while (at != std::string_view::npos && at < data.size()) {
            const std::size_t next = data.find('\n', at + 1);
            const std::string_view frame =
                data.substr(at + 1, next == data.npos ? data.npos : next - at - 1);
            if (!frame.empty()) peer->send(std::make_shared<const std::string>(frame));
            at = next;
        }
        return;
    }
}

void RoomWatchers::closeAll(const std::string&, Watched& w) {
    for (const Watcher& watcher : w.watchers)
        if (auto peer = watcher.peer.lock()) peer->close(4002, kMovedReason);
}

void RoomWatchers::tick() {
    const auto now = Clock::now();
    for (auto it = watched_.begin(); it != watched_.end();) {
        const std::string& code = it->first;
        Watched& w = it->second;
        const std::optional<cluster::Owner> owner = leases_.owner(code);
        if (!owner || owner->node != w.owner || owner->epoch != w.epoch) {
            closeAll(code, w);
            it = watched_.erase(it);
            continue;
        }
        std::erase_if(w.watchers, [&](const Watcher& watcher) {
            const auto peer = watcher.peer.lock();
            if (!peer) return true;
            if (watcher.caughtUp || now - watcher.askedAt < kCatchUpWait) return false;
            peer->close(4002, kMovedReason);  // the owner did not answer: ask wherever it is
            return true;
        });
        if (w.watchers.empty()) {
            tell(code, w);
            it = watched_.erase(it);
            continue;
        }
        if (now - w.toldAt >= lease_) tell(code, w);
        ++it;
    }
    // The owner's side: a node not heard of for three leases watches no more.
    if (!host_) return;
    bool changed = false;
    for (auto it = heard_.begin(); it != heard_.end();) {
        if (now - it->second.at < 3 * lease_) {
            ++it;
            continue;
        }
        const auto& [code, node] = it->first;
        host_->watchedElsewhere(code, node, 0, nullptr, std::nullopt, Server::wallNow());
        const std::string gone = code;
        it = heard_.erase(it);
        if (std::none_of(heard_.begin(), heard_.end(),
                         [&](const auto& entry) { return entry.first.first == gone; }))
            relays_.erase(gone);
        changed = true;
    }
    if (changed && pump_) pump_();
}

// ---- the owner's side ----

std::shared_ptr<Peer> RoomWatchers::relayOf(const std::string& code) {
    std::shared_ptr<Peer>& relay = relays_[code];
    if (!relay) relay = std::make_shared<RelayPeer>(link_, code);
    return relay;
}

void RoomWatchers::fromWatchers(std::string_view data) {
    if (!host_) return;
    std::istringstream in{std::string(data)};
    std::string code, node, id;
    int count = -1;
    std::uint64_t seq = 0;
    in >> code >> node >> count;
    if (!in || count < 0 || count > 1'000'000 || !subjectSafe(code) || !subjectSafe(node)) return;
    if (node == node_) return;
    const bool asks = static_cast<bool>(in >> id >> seq);
    if (!host_->room(code)) return;  // not held here (it moved): the node finds out itself
    std::optional<RoomHost::RemoteCatchUp> catchUp;
    if (asks && id.size() <= 128) {
        // Kept alive until the host's deliveries reach it (after the commit), then let go.
        auto kept = std::make_shared<std::shared_ptr<Peer>>();
        *kept = std::make_shared<CatchUpPeer>(link_, code, id, [kept] { kept->reset(); });
        catchUp = RoomHost::RemoteCatchUp{*kept, seq};
    }
    const auto key = std::make_pair(code, node);
    if (count > 0) {
        heard_[key] = Heard{count, Clock::now()};
    } else {
        heard_.erase(key);
    }
    host_->watchedElsewhere(code, node, count, count > 0 ? relayOf(code) : nullptr,
                            std::move(catchUp), Server::wallNow());
    if (count == 0 && std::none_of(heard_.begin(), heard_.end(),
                                   [&](const auto& entry) { return entry.first.first == code; }))
        relays_.erase(code);
    if (pump_) pump_();
}

}  // namespace server
