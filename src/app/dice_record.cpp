/*
 * Adds a "dice" recorder that gives the rolls by face for each colour in the match's turn order.
 * It searches the scene graph anew at each call, keeps the first match found, and gives an empty
 * object without one.
 */
#include "app/dice_record.h"

#include "match/game_manager.h"
#include "platform/core/scene_graph.h"
#include "platform/reflect/json.h"

namespace app {

void installDiceRecord(platform::Engine& engine) {
    engine.addRecorder("dice", [&engine] {
        nlohmann::json counts = nlohmann::json::object();
        const match::GameManager* game = nullptr;
        engine.graph().walk([&](platform::GameObject& o) {
            if (!game) game = o.getComponent<match::GameManager>();
        });
        if (!game) return counts;
        for (match::Colour c : match::turnOrder(game->matchMode()))
            counts[std::string(match::colourToken(c))] = game->rolledThisMatch()[match::indexOf(c)].faces;
        return counts;
    });
}

}  // namespace app
