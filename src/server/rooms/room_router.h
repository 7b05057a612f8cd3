// Where a room lives when rooms are spread over several servers: the host asks its
// router about a code or a seat token it does not hold (cluster/cluster_node.h is the
// one router; a single server has none). Called on the event loop; may block briefly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/rooms/peer.h"

namespace server {

struct Route {
    std::string url;      // the owner's address for clients (ws://.../ws)
    bool moving = false;  // the room is between owners (url empty): ask again in a moment
};

class RoomRouter {
  public:
    virtual ~RoomRouter() = default;
    // Where the room with that code is, when another node holds it; nullopt: nowhere.
    virtual std::optional<Route> route(const std::string& code) = 0;
    // The code of the room whose seat has a token with that hash; nullopt: none.
    virtual std::optional<std::string> roomOfToken(const std::string& tokenHash) = 0;
    // Lets `peer` watch, from this server, a room another node holds: its welcome, the
    // catch-up from `seq` and then every frame the room's spectators get come to `peer`
    // through the cluster, until unwatch(). False when that cannot be (the room is moving,
    // or held here after all): the host then answers as for any room held elsewhere.
    virtual bool watch(const std::shared_ptr<Peer>& peer, const std::string& code,
                       std::uint64_t seq) = 0;
    // `peer` stops watching `code` (it left, or its link is gone).
    virtual void unwatch(Peer& peer, const std::string& code) = 0;
};

}  // namespace server
