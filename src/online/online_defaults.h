// Where online play connects by default, as the app knows it: the desktop's --server
// option (or the store's setting), the web page's own server, and a room code the page's
// address carried (?room=CODE). Installed by the app as a facility; absent, online play
// uses the stored setting or kLocalServer.
#pragma once

#include <string>

namespace online {

inline constexpr const char* kLocalServer = "ws://127.0.0.1:8080/ws";

struct OnlineDefaults {
    std::string serverUrl;     // "" : the stored setting, else kLocalServer
    bool serverFixed = false;  // true: the page's server; the setting does not apply
    std::string roomFromLink;  // a code to open the join with, once
};

}  // namespace online
