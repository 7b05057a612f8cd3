// Spectators of a room linked to a node that does not hold it, served there through the
// room's subjects (cluster/room_channels.h) instead of a redirect: a spectator needs no
// connection to the owner, and the owner publishes a room's frames once for every node.
//
// On the watching node: the first spectator of a room subscribes to its events subject,
// then tells the owner on its watchers subject how many watch here, with the new one's
// id and last event. On the owner: one subscription to every room's watchers subject;
// the host counts them in the room's presence, publishes every frame its spectators get
// on the events subject (the relay), and answers a catch-up there too: the new watcher's
// id, then its welcome and catch-up frames. As all of a room's frames come on one
// subject from one connection, a watcher takes the frames after its catch-up and none
// before. A node repeats its counts every lease; the owner forgets a node's count not
// heard of for three. When the room changes owner (as the leases show), or a catch-up
// does not come within a few seconds, the node closes its spectators of it with 4002
// (connect again) and they watch again wherever the room is.
//
// Threads: every function on the server's event loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cluster/nats_link.h"
#include "cluster/room_channels.h"
#include "cluster/room_leases.h"
#include "server/rooms/peer.h"
#include "server/rooms/room_host.h"

namespace server {

class RoomWatchers {
  public:
    using Clock = std::chrono::steady_clock;

    // The link and the leases outlive this.
    RoomWatchers(cluster::NatsLink& link, cluster::RoomLeases& leases, std::string node,
                 std::chrono::milliseconds lease);
    ~RoomWatchers();

    // The owner's side: hears other nodes' watchers of the rooms `host` holds; `pump`
    // sends what the host made of it. Throws cluster::NatsError when NATS refused.
    void attach(RoomHost& host, std::function<void()> pump);
    void detach();

    // The watching side (RoomRouter::watch and unwatch).
    bool watch(const std::shared_ptr<Peer>& peer, const std::string& code, std::uint64_t seq);
    void unwatch(Peer& peer, const std::string& code);

    // Repeats counts, drops stale ones, closes the spectators of rooms that moved. Call it
    // on the loop a few times a lease.
    void tick();

    // Spectators linked here watching rooms held elsewhere.
    std::size_t watchingHere() const;

  private:
    struct Watcher {
        std::weak_ptr<Peer> peer;
        Peer* raw = nullptr;
        std::string id;
        bool caughtUp = false;
        Clock::time_point askedAt;
    };
    struct Watched {
        cluster::Subscription events;
        std::string owner;
        std::uint64_t epoch = 0;
        std::vector<Watcher> watchers;
        Clock::time_point toldAt;
    };
    struct Heard {
        int count = 0;
        Clock::time_point at;
    };

    void tell(const std::string& code, Watched& w);
    void received(const std::string& code, std::string_view data);
    void closeAll(const std::string& code, Watched& w);
    void fromWatchers(std::string_view data);
    std::shared_ptr<Peer> relayOf(const std::string& code);

    cluster::NatsLink& link_;
    cluster::RoomLeases& leases_;
    std::string node_;
    std::chrono::milliseconds lease_;
    std::uint64_t nextId_ = 0;
    std::unordered_map<std::string, Watched> watched_;  // rooms held elsewhere, watched here

    RoomHost* host_ = nullptr;
    std::function<void()> pump_;
    cluster::Subscription watchers_;  // every room's, for the rooms held here
    std::map<std::pair<std::string, std::string>, Heard> heard_;  // (code, node)
    std::unordered_map<std::string, std::shared_ptr<Peer>> relays_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace server
