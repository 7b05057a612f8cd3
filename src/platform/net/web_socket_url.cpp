/*
 * Splits a WebSocket URL from left to right: the scheme, the authority up to the first slash or
 * question mark, then host and port within the authority. The first problem found sets the error
 * and ends the parse with no result; on success the error string is left untouched.
 */
#include "platform/net/web_socket_url.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::optional<WebSocketUrl> parseWebSocketUrl(const std::string& url, std::string& error) {
    WebSocketUrl u;
    std::string rest;
    if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else if (url.rfind("wss://", 0) == 0) {
        u.secure = true;
        rest = url.substr(6);
    } else {
        error = "\"" + url + "\" is not a ws:// or wss:// address";
        return std::nullopt;
    }
    const size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    u.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (!u.target.empty() && u.target[0] == '?') u.target = "/" + u.target;
    // Only the authority is searched, so an @ in the path or query is accepted.
    if (authority.find('@') != std::string::npos) {
        error = "\"" + url + "\": a user name in a server address is not supported";
        return std::nullopt;
    }
    std::string port;
    // An IPv6 address contains colons itself, so the brackets decide where the host ends and the
    // port begins.
    if (!authority.empty() && authority[0] == '[') {  // [v6]:port
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            error = "\"" + url + "\": the IPv6 address has no closing ]";
            return std::nullopt;
        }
        u.host = authority.substr(1, close - 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                error = "\"" + url + "\": unexpected text after the IPv6 address";
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else {
        const size_t colon = authority.rfind(':');
        u.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    if (u.host.empty()) {
        error = "\"" + url + "\" names no server";
        return std::nullopt;
    }
    if (port.empty()) {
        u.port = u.secure ? "443" : "80";
    } else {
        // The limit of five digits keeps std::stoi from throwing: the largest value it meets is
        // 99999.
        const bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
                                return std::isdigit(static_cast<unsigned char>(c)) != 0;
                            });
        if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535) {
            error = "\"" + url + "\": the port \"" + port + "\" is not 1 to 65535";
            return std::nullopt;
        }
        u.port = port;
    }
    return u;
}

}  // namespace platform
