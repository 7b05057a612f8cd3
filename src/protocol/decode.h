// Reading a text frame into a protocol message, strictly (docs/protocol.md, "The
// envelope"): a frame that is not exactly one message of its direction is refused with a
// reason, never half read. Neither function throws but std::bad_alloc; both are safe on
// any bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/messages.h"

namespace protocol {

template <class Message>
struct Decoded {
    std::optional<Message> message;  // set on success
    std::string error;               // else what was wrong and where
    std::string kind;                // the frame's `t` when it could be read, else empty
};

// A frame from a client (at most kMaxClientFrame bytes).
Decoded<ClientMessage> decodeClient(std::string_view frame);
// A frame from the server (at most kMaxServerFrame bytes).
Decoded<ServerMessage> decodeServer(std::string_view frame);

}  // namespace protocol
