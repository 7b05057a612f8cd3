// A small match scene built in code for the rule tests: each colour's movement path is a
// straight row of squares ("Red Sq 0" ... "Red Sq 9"), pieces sit in a row
// above their path, and every GameManager reference is set through its registered
// field name, as a scene file would set it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "match/colours.h"
#include "match/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/reflect/json.h"
#include "platform/reflect/type_registry.h"

namespace match_test {

using match::Colour;

// Squares on each colour's movement path.
inline constexpr int kPathLength = 10;

class MatchFixture {
  public:
    // A match of `mode` (the menu's howManyPlayers), started; `isAiPref` is the stored
    // "isAi", if any; `prefs` the store (an empty one in memory by default).
    explicit MatchFixture(int mode = 4, std::optional<int> isAiPref = std::nullopt,
                          std::unique_ptr<platform::PrefsStore> prefs = nullptr);
    ~MatchFixture();
    MatchFixture(const MatchFixture&) = delete;
    MatchFixture& operator=(const MatchFixture&) = delete;

    platform::Engine& engine() { return *engine_; }
    match::GameManager& game() { return *game_; }
    platform::GameObject& object(const std::string& name);

    // The GameManager field by its registered name, as JSON.
    nlohmann::json get(const std::string& field);
    void set(const std::string& field, const nlohmann::json& value);
    // Calls a GameManager operation by name (inside the callback boundary).
    void call(const std::string& op);
    // Runs frames of 1/30 s until `seconds` of game time have passed.
    void run(double seconds);
    void frame() { engine_->step(1.0 / 30); }
    // Runs frames until no move is animating any more, then one more.
    void settle() {
        for (int i = 0; i < 300 && engine_->tweens().active() > 0; ++i) frame();
        frame();
    }

    // Puts a piece at step count `steps` on its path (0: home), without animation, and
    // gives it the record of the square it stands on.
    void place(Colour c, int piece, int steps);
    bool shown(const std::string& name) { return object(name).shown(); }
    bool logged(const std::string& line) { return engine_->log().contains(line); }
    int countLogged(const std::string& line);

    static std::string squareName(Colour c, int index);
    static std::string pieceField(Colour c, int piece, const std::string& suffix);

  private:
    void build();
    int mode_;
    std::optional<int> isAiPref_;
    platform::TypeRegistry types_;
    std::unique_ptr<platform::Engine> engine_;
    match::GameManager* game_ = nullptr;
};

}  // namespace match_test
