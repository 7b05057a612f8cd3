// The browser's network: WebSocket links made by the page's own WebSocket objects
// (emscripten's websocket API). Their events arrive from the browser's event loop between
// frames, on the one thread the page has, and wait in the link for take().
#pragma once

#include <memory>

#include "platform/net/web_socket.h"

namespace platform::web {

std::shared_ptr<Network> browserNetwork();

// The room server of the site the page came from: ws://host/ws, or wss:// on an https
// page (one port serves the site and the rooms).
std::string pageServerUrl();

// The value of `name` in the page address's query (?room=K7QX2M), "" when absent.
std::string pageQueryValue(const std::string& name);

}  // namespace platform::web
