// Writing a protocol message as the JSON text of one frame (docs/protocol.md): compact,
// "t" and "seq" first, optional fields left out when unset. What decode.h reads back
// equal, for any message whose values are in the protocol's ranges (the encoder does not
// check them: the sender builds its messages from its own state).
#pragma once

#include <string>

#include "protocol/messages.h"

namespace protocol {

std::string encode(const ClientMessage& message);
std::string encode(const ServerMessage& message);

}  // namespace protocol
