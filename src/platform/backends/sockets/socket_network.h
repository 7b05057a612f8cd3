// The desktop's and the headless runner's network: WebSocket links over real sockets
// (Boost.Beast), all run by one thread of the network's own, started at the first open.
// The engine thread only ever touches the links' queues, under a lock.
//
// Supports ws:// only; a wss:// URL gives a link that closes at once saying so (put the
// server behind nothing, or use the web build through the TLS proxy).
#pragma once

#include <memory>

#include "platform/net/web_socket.h"

namespace platform::sockets {

// A new network. Its thread stops when the network and every link it opened are gone.
std::shared_ptr<Network> makeSocketNetwork();

}  // namespace platform::sockets
