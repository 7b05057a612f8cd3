#pragma once
// How the room log lays out its bytes: events framed one after the other ("SEQ LENGTH\n"
// and the text) in a stream message, and a snapshot's value ("EPOCH LENGTH\n", the
// snapshot, then the last commit's events framed). Parsing throws NatsError naming
// what is damaged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cluster/room_log.h"

namespace cluster {

std::uint64_t parseNumber(std::string_view text);
void frame(std::string& out, const std::vector<LoggedEvent>& events);
std::vector<LoggedEvent> unframe(std::string_view bytes, const std::string& what);
std::string snapshotValue(std::uint64_t epoch, const std::string& snapshot,
                          const std::vector<LoggedEvent>& last);
RoomRecord parseRecord(std::string_view value, const std::string& code);

}  // namespace cluster
