// Every control of every scene is big enough for a finger and clear of the banner ad's
// strip along the bottom of the screen: at least 44 units across (a small piece makes
// up for its size with its reach), and no part of it in the bottom 100 units. Screens
// that open over the whole game (a splash, a picker's backdrop, the custom match and
// how-to-play screens) are left out: they are laid out on their own.
#include <gtest/gtest.h>

#include "emotes_scene_fixture.h"
#include "platform/ui/ui_widgets.h"

namespace {

constexpr float kFinger = 44, kBannerTop = 1280 - 100;
const char* const kTestNames[] = {"Shell", "Menu", "Match", "TrackScene"};

// A whole-screen panel, or a control on one (the screens that open over the game).
bool onAWholeScreenPanel(const platform::GameObject& o) {
    for (const platform::GameObject* at = &o; at; at = at->parent())
        if (at->size().x >= 720 && at->size().y >= 1280) return true;
    return false;
}

class SceneControls : public emote_scenario::SceneTest,
                      public ::testing::WithParamInterface<const char*> {
  protected:
    SceneControls() : SceneTest(GetParam()) { frame(); }
};

TEST_P(SceneControls, AreBigEnoughAndClearOfTheBanner) {
    int controls = 0;
    engine->graph().walk([&](platform::GameObject& o) {
        auto* b = o.getComponent<platform::Button>();
        if (!b) return;
        const platform::Vec2 size = o.size();
        if (onAWholeScreenPanel(o)) return;
        ++controls;
        const float across = std::min(size.x, size.y);
        EXPECT_TRUE(across >= kFinger || across + b->reach >= kFinger)
            << o.name() << " is " << size.x << " x " << size.y << " with reach " << b->reach;
        EXPECT_LE(o.position().y + size.y / 2, kBannerTop)
            << o.name() << " reaches under the banner";
    });
    EXPECT_GT(controls, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneControls,
                         ::testing::Values("MainMenu", "Main Menu", "Ludo", "Zentor 1"),
                         [](const auto& info) { return std::string(kTestNames[info.index]); });

}  // namespace
