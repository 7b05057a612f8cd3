/*
 * Turns room snapshots and events into bytes and back. Each piece is preceded by its length in
 * bytes, so its text may hold spaces and newlines. snapshotValue puts the framed events straight
 * after the snapshot, and parseRecord hands whatever follows the snapshot to unframe. A missing
 * header or a length beyond the data ends in a NatsError.
 */
#include "cluster/internal/record_format.h"

#include <charconv>

#include "cluster/nats_link.h"

namespace cluster {

// Reads the leading digits and does not throw: "12x" gives 12, while text without a leading digit
// or a number too large for 64 bits gives 0.
std::uint64_t parseNumber(std::string_view text) {
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Events framed one after the other: "SEQ LENGTH\n" and the text.
void frame(std::string& out, const std::vector<LoggedEvent>& events) {
    for (const LoggedEvent& event : events) {
        // Event 7 with the text "hi" becomes "7 2\nhi".
        out += std::to_string(event.seq) + ' ' + std::to_string(event.text.size()) + '\n';
        out += event.text;
    }
}

// Reads framed events; throws NatsError naming `what` when the bytes are not frames.
std::vector<LoggedEvent> unframe(std::string_view bytes, const std::string& what) {
    std::vector<LoggedEvent> events;
    while (!bytes.empty()) {
        std::size_t space = bytes.find(' ');
        std::size_t newline = bytes.find('\n');
        // A space after the newline belongs to the text, so the header line itself has none.
        if (space == std::string_view::npos || newline == std::string_view::npos ||
            space > newline) {
            throw NatsError(what + ": an event's frame is damaged");
        }
        LoggedEvent event;
        event.seq = parseNumber(bytes.substr(0, space));
        std::uint64_t length = parseNumber(bytes.substr(space + 1, newline - space - 1));
        // Checked first because substr would quietly return a shorter text. For "7 2\nhi" the
        // newline is at 3 and 6 - 3 - 1 leaves exactly the 2 bytes needed.
        if (length > bytes.size() - newline - 1) throw NatsError(what + ": an event is cut short");
        event.text = std::string(bytes.substr(newline + 1, length));
        bytes.remove_prefix(newline + 1 + length);
        events.push_back(std::move(event));
    }
    return events;
}

// A snapshot's value: "EPOCH LENGTH\n", the snapshot, the last commit's events framed.
std::string snapshotValue(std::uint64_t epoch, const std::string& snapshot,
                          const std::vector<LoggedEvent>& last) {
    // Epoch 3 with the snapshot "{}" and no events gives "3 2\n{}".
    std::string value = std::to_string(epoch) + ' ' + std::to_string(snapshot.size()) + '\n';
    value += snapshot;
    frame(value, last);
    return value;
}

RoomRecord parseRecord(std::string_view value, const std::string& code) {
    std::string what = "the snapshot of room " + code;
    std::size_t space = value.find(' ');
    std::size_t newline = value.find('\n');
    if (space == std::string_view::npos || newline == std::string_view::npos || space > newline) {
        throw NatsError(what + " is damaged");
    }
    RoomRecord record;
    record.epoch = parseNumber(value.substr(0, space));
    std::uint64_t length = parseNumber(value.substr(space + 1, newline - space - 1));
    if (length > value.size() - newline - 1) throw NatsError(what + " is cut short");
    record.snapshot = std::string(value.substr(newline + 1, length));
    // With nothing after the snapshot this is an empty view, and the record gets no events.
    record.last = unframe(value.substr(newline + 1 + length), what);
    return record;
}

}  // namespace cluster
