// An engine on the menu's fixture scenes: "Main Menu" (a menu manager with four avatars
// and two opponent avatars) and "Other" (a match-like scene with avatar slots, green's
// inside a hidden panel).
#pragma once

#include <memory>
#include <string>

#include "app/register_types.h"
#include "menu/main_menu_manager.h"
#include "platform/engine/engine.h"

namespace menu_test {

class MenuFixture {
  public:
    MenuFixture() {
        app::registerAllTypes(types_);
        engine_ = std::make_unique<platform::Engine>(
            types_, std::make_unique<platform::MemoryPrefsStore>(),
            std::string(LUDO_CONTENT_ROOT_FOR_TESTS) + "/tests/menu/fixtures");
    }
    platform::Engine& engine() { return *engine_; }
    // Loads a scene now and runs one frame (wake, start, deferred destruction).
    void load(const std::string& scene) {
        auto r = engine_->scenes().loadNow(scene);
        if (!r.ok()) throw std::runtime_error(r.error);
        engine_->step(1.0 / 30);
    }
    menu::MainMenuManager& manager() {
        auto h = engine_->graph().find("Main Menu Manager");
        if (!h || !h->getComponent<menu::MainMenuManager>())
            throw std::runtime_error("no live menu manager");
        return *h->getComponent<menu::MainMenuManager>();
    }
    platform::Image& image(const std::string& name) {
        return *engine_->graph().findAny(name)->getComponent<platform::Image>();
    }

  private:
    platform::TypeRegistry types_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace menu_test
