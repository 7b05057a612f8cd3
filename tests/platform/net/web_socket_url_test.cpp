/*
 * Checks how WebSocket addresses are split into their parts and how bad ones are refused. Two
 * tables drive it: one pairs addresses with the expected parts, the other pairs bad addresses with
 * a piece of the expected error message.
 */
#include "platform/net/web_socket_url.h"

#include <gtest/gtest.h>

namespace {

using platform::parseWebSocketUrl;

TEST(WebSocketUrl, TakesApartWhatBackEndsConnectTo) {
    struct Case {
        const char* url;
        bool secure;
        const char* host;
        const char* port;
        const char* target;
    };
    // Parts left out are filled in: port 80 for ws and 443 for wss, and "/" for a missing path,
    // also in front of a bare query. The brackets around an IPv6 host are taken off.
    const Case cases[] = {
        {"ws://127.0.0.1:8080/ws", false, "127.0.0.1", "8080", "/ws"},
        {"ws://example.org", false, "example.org", "80", "/"},
        {"wss://example.org/ws?x=1", true, "example.org", "443", "/ws?x=1"},
        {"ws://[::1]:9000/ws", false, "::1", "9000", "/ws"},
        {"ws://host?room=AB", false, "host", "80", "/?room=AB"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto u = parseWebSocketUrl(c.url, error);
        ASSERT_TRUE(u) << c.url << ": " << error;
        EXPECT_EQ(u->secure, c.secure) << c.url;
        EXPECT_EQ(u->host, c.host) << c.url;
        EXPECT_EQ(u->port, c.port) << c.url;
        EXPECT_EQ(u->target, c.target) << c.url;
    }
}

TEST(WebSocketUrl, RefusesWhatIsNotAServerAddressSayingWhy) {
    // The ports cover both ends of the range, 0 and 99999, and one that is not a number.
    const std::pair<const char*, const char*> cases[] = {
        {"http://host/ws", "not a ws://"},   {"ws://", "names no server"},
        {"ws://host:0/", "not 1 to 65535"},  {"ws://host:99999/", "not 1 to 65535"},
        {"ws://host:8a/", "not 1 to 65535"}, {"ws://[::1/", "no closing ]"},
        {"ws://user@host/", "user name"},
    };
    for (const auto& [url, why] : cases) {
        std::string error;
        EXPECT_FALSE(parseWebSocketUrl(url, error)) << url;
        // Only a part of the message is compared, so its wording around that part may change.
        EXPECT_NE(error.find(why), std::string::npos) << url << ": " << error;
    }
}

}  // namespace
