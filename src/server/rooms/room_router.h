// Where a room lives when rooms are spread over several servers: the host asks its
// router about a code or a seat token it does not hold (cluster/cluster_node.h is the
// one router; a single server has none). Called on the event loop; may block briefly.
#pragma once

#include <optional>
#include <string>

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
};

}  // namespace server
