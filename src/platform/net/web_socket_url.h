// A ws:// or wss:// URL taken apart (host, port, path), for back ends that make the
// connection themselves.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct WebSocketUrl {
    bool secure = false;  // wss://
    std::string host;     // a name, an IPv4 address, or an IPv6 address without brackets
    std::string port;     // "80" / "443" when the URL gives none
    std::string target;   // the path and query, "/" when the URL gives none
};

// Parses `url`; on failure returns nothing and sets `error` to what is wrong with it.
std::optional<WebSocketUrl> parseWebSocketUrl(const std::string& url, std::string& error);

}  // namespace platform
