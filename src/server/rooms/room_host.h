// All the rooms of one server and the links bound to them: it takes each decoded client
// message, checks it, lets the room act, and makes what must happen next into one batch
// (takeBatch): the writes the store must keep first, then the frames (and closes) to
// deliver once they are kept, in the order they were made. Also: codes and tokens, the
// resumption of a seat, spectators, the failed-join limit per address, empty rooms'
// expiry, and restoring every room from the store at start.
//
// Not thread-safe: the server's event loop calls every function. Time is wall-clock ms.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "protocol/messages.h"
#include "server/rooms/os_random.h"
#include "server/rooms/peer.h"
#include "server/rooms/room.h"
#include "server/rooms/room_router.h"
#include "server/store/room_store.h"

namespace server {

struct HostLimits {
    std::size_t maxRooms = 50000;
    int failedJoinsPerMinute = 10;  // the 10th in a minute closes and blocks for a minute
    std::int64_t expireAfterMs = 10 * 60 * 1000;    // with no link
    std::int64_t forgetAfterMs = 24 * 3600 * 1000;  // after expiring
};

struct Delivery {
    std::weak_ptr<Peer> peer;
    std::shared_ptr<const std::string> text;  // null: close instead
    int closeCode = 0;
    std::string closeReason;
};

struct HostBatch {
    std::vector<RoomWrite> writes;
    std::vector<Delivery> deliveries;
    bool empty() const { return writes.empty() && deliveries.empty(); }
};

struct HostCounters {
    std::uint64_t actions = 0;  // accepted roll and move actions
    std::uint64_t refused = 0;  // messages answered with an error
    std::uint64_t failedJoins = 0;
};

class RoomHost {
  public:
    RoomHost(RandomBytes& random, RoomTiming timing, HostLimits limits);

    // Restores the store's rooms (before serving). Throws StoreError or
    // std::runtime_error for a stored room that cannot be read.
    void restore(RoomStore& store, std::int64_t now);
    // Lets `store` take new codes (claimCode); without one, codes are checked here only.
    void setStore(RoomStore* store) { store_ = store; }
    // Several servers: asks `router` about codes and tokens of rooms held elsewhere and
    // redirects their clients there (docs/protocol.md); without one, they are unknown.
    void setRouter(RoomRouter* router) { router_ = router; }
    // A room taken over from another server, restored as at start. Throws as restore().
    void adopt(StoredRoom stored, std::int64_t now);
    // A room this server lost to another: its links are closed with 4002 (connect again).
    void drop(const std::string& code);

    // Several servers: spectators of a room held here who are linked to another server.
    // `count` of them watch through `node` now (0: none any more); `relay` gets every
    // frame the room's spectators get, once kept, while any watch elsewhere. A new one's
    // `catchUp` peer gets its welcome and catch-up from `seq` (as a `watch` here would),
    // then is closed. False when the room is not held here.
    struct RemoteCatchUp {
        std::shared_ptr<Peer> peer;
        std::uint64_t seq = 0;
    };
    bool watchedElsewhere(const std::string& code, const std::string& node, int count,
                          const std::shared_ptr<Peer>& relay, std::optional<RemoteCatchUp> catchUp,
                          std::int64_t now);

    void connected(const std::shared_ptr<Peer>& peer);
    void received(Peer& peer, const protocol::ClientMessage& message, std::int64_t now);
    // A frame the decoder refused.
    void refusedFrame(Peer& peer, const std::string& kind, const std::string& detail);
    void disconnected(Peer& peer, std::int64_t now);

    void tick(std::int64_t now);
    std::int64_t nextWake() const;

    HostBatch takeBatch() { return std::exchange(batch_, HostBatch{}); }

    std::size_t roomCount() const { return rooms_.size(); }
    std::size_t linkCount() const { return links_.size(); }
    const HostCounters& counters() const { return counters_; }
    // For tests and tools: the room with that code, or nullptr.
    const Room* room(const std::string& code) const;

  private:
    struct Link {
        std::weak_ptr<Peer> peer;
        bool helloDone = false;
        std::string room;  // empty: in none
        std::optional<Colour> seat;
        bool spectator = false;
        bool elsewhere = false;  // watching a room another server holds (through the router)
    };
    struct Hosted {
        Room room;
        std::map<Colour, Peer*> seats;
        std::set<Peer*> spectators;
        std::int64_t emptySince = 0;  // 0 while someone is linked
        std::int64_t wake = kNever;
        std::map<std::string, int> remoteSpectators;  // by the server they are linked to
        std::shared_ptr<Peer> relay;  // their frames' way there, while there are any
    };

    void handle(Peer& peer, Link& link, const protocol::ClientMessage& message, std::int64_t now);
    void hello(Peer& peer, Link& link, const protocol::Hello& m, std::uint64_t seq,
               std::int64_t now);
    void create(Peer& peer, Link& link, const protocol::Create& m, std::int64_t now);
    void join(Peer& peer, Link& link, const protocol::Join& m, std::int64_t now);
    void watch(Peer& peer, Link& link, const protocol::Watch& m, std::uint64_t seq,
               std::int64_t now);
    void inRoom(Peer& peer, Link& link, const protocol::ClientMessage& message, std::int64_t now);

    // Finds a room to join or watch, counting failures against the address; sends the
    // refusal itself and returns nullptr on failure.
    Hosted* findForJoin(Peer& peer, const std::string& code, const std::string& kind,
                        std::int64_t now);
    bool joinsBlocked(const std::string& address, std::int64_t now);
    void countFailedJoin(Peer& peer, std::int64_t now);

    void bindSeat(Peer& peer, Link& link, Hosted& h, Colour seat, std::int64_t now);
    void unbind(Peer& peer, Link& link, std::int64_t now);
    void sendCatchUp(const std::weak_ptr<Peer>& peer, Hosted& h, std::uint64_t seq,
                     std::int64_t now);
    // Every spectator of the room, here and linked to other servers.
    static int spectatorCount(const Hosted& h);
    static bool unwatched(const Hosted& h);

    void send(Peer& peer, const protocol::ServerBody& body, std::uint64_t seq);
    void sendText(Peer& peer, std::shared_ptr<const std::string> text);
    void queue(const std::weak_ptr<Peer>& peer, std::shared_ptr<const std::string> text);
    void closePeer(Peer& peer, int code, const std::string& reason);
    void refuse(Peer& peer, protocol::ErrorCode code, std::string detail, const std::string& kind,
                std::uint64_t seq);
    // Turns what the room produced into writes and deliveries; reschedules its wake.
    void flush(Hosted& h, std::int64_t now);
    void broadcast(Hosted& h, const std::shared_ptr<const std::string>& text);
    void schedule(Hosted& h);
    void expire(const std::string& code, std::int64_t now);

    std::string newCode();
    std::pair<std::string, std::string> newToken();  // the token, its hash

    RandomBytes& random_;
    RoomTiming timing_;
    HostLimits limits_;
    RoomStore* store_ = nullptr;
    RoomRouter* router_ = nullptr;
    // Answers a client asking for a room held elsewhere; false when none is.
    bool sendElsewhere(Peer& peer, const std::string& code, const std::string& kind);
    std::unordered_map<std::string, Hosted> rooms_;
    std::unordered_map<std::string, std::string> tokens_;    // token hash -> room code
    std::unordered_map<std::string, std::int64_t> expired_;  // code -> when it expired
    std::unordered_map<Peer*, Link> links_;
    std::unordered_map<std::string, std::deque<std::int64_t>> failedJoins_;  // by address
    std::unordered_map<std::string, std::int64_t> blockedUntil_;             // by address
    std::set<std::pair<std::int64_t, std::string>> wakes_;
    HostBatch batch_;
    HostCounters counters_;
};

}  // namespace server
