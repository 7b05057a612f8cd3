// Reading a dice record from text: an `over` message as a client received it, or a
// plain object {"commitment", "seed", "rolls"}. Returns the record, or the reason the
// text is not one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dice_proof/dice.h"

namespace server {

struct DiceRecordRead {
    std::optional<dice_proof::DiceRecord> record;
    std::string error;
};

DiceRecordRead readDiceRecord(std::string_view text);

}  // namespace server
