/*
 * Turns text into a dice record by trying two readings in turn: the protocol's own decoder, then a
 * plain JSON object checked field by field. Each return sets either the record or the error, and
 * the record is set only once the whole text has passed.
 */
#include "server/dice_record_file.h"

#include "platform/reflect/json.h"
#include "protocol/decode.h"

namespace server {

DiceRecordRead readDiceRecord(std::string_view text) {
    DiceRecordRead out;
    const auto over = protocol::decodeServer(text);
    if (over.message) {
        if (const auto* m = std::get_if<protocol::Over>(&over.message->body)) {
            out.record = dice_proof::DiceRecord{m->commitment, m->seed, m->rolls};
            return out;
        }
        // A valid message of another kind ends here; it is not tried as a plain object.
        out.error = "the message is a \"" + over.kind + "\", not an \"over\"";
        return out;
    }
    // With false as the last argument the parser reports bad JSON as a discarded value instead of
    // throwing.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        out.error = over.error.empty() ? "not a JSON object" : over.error;
        return out;
    }
    const auto commitment = j.find("commitment");
    const auto seed = j.find("seed");
    const auto rolls = j.find("rolls");
    if (commitment == j.end() || !commitment->is_string() || seed == j.end() ||
        !seed->is_string() || rolls == j.end() || !rolls->is_array()) {
        out.error =
            "a dice record has \"commitment\" and \"seed\" (strings) and \"rolls\" (a list)";
        return out;
    }
    dice_proof::DiceRecord record{commitment->get<std::string>(), seed->get<std::string>(), {}};
    for (std::size_t i = 0; i < rolls->size(); ++i) {
        const auto& r = (*rolls)[i];
        // The type test must come first, since get<int>() throws on a string; it also refuses 3.0.
        // For [4, 7] the error names rolls[1].
        if (!r.is_number_integer() || r.get<int>() < 1 || r.get<int>() > 6) {
            out.error = "\"rolls[" + std::to_string(i) + "]\" is not a roll from 1 to 6";
            return out;
        }
        record.rolls.push_back(r.get<int>());
    }
    out.record = std::move(record);
    return out;
}

}  // namespace server
