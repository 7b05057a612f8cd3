// Drives the real scenes ("Main Menu", "Ludo") in an engine like the headless runner's:
// clicks go through the input of a frame at the object's centre; frames are 1/30 s.
// Also checks, frame by frame, what must always hold in a match.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/colours.h"
#include "match/game_manager.h"
#include "platform/engine/engine.h"

namespace match_scenario {

class MatchScenario {
  public:
    // A run with reproducible random draws, starting in the menu scene.
    explicit MatchScenario(uint64_t seed = 1);
    ~MatchScenario();
    platform::Engine& engine() { return *engine_; }

    void frame() { engine_->step(1.0 / 30); }
    void run(double seconds);
    // Clicks the shown object of that name at its centre (one frame).
    void click(const std::string& name);
    // From the menu: clicks the mode button and runs until the match has started.
    void startMatch(const std::string& modeButton);
    // The current scene's GameManager, or nullptr.
    match::GameManager* game();
    nlohmann::json field(const std::string& name);
    void setField(const std::string& name, const nlohmann::json& value);
    void call(const std::string& op);
    platform::GameObject& object(const std::string& name);
    // Runs frames until no piece is moving.
    void settle();
    // Puts a piece at step count `steps` (no animation) with the record of its square.
    void place(match::Colour c, int piece, int steps);

    // Brings every colour in play but red home (all of them in a two-colour match) and
    // runs until the match-over screen shows.
    void decideMatch();

    // What must hold after every frame: step counts within 0..L, pieces at rest where
    // their step counts say, in-house counters equal to the pieces home, at most one die
    // face shown. Returns "" or the first violation.
    std::string violation();

  private:
    platform::TypeRegistry types_;
    match::GameManager* facesOf_ = nullptr;  // whose die faces `faces_` holds
    std::vector<platform::Handle<platform::GameObject>> faces_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace match_scenario
