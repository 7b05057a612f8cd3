// The menu scene greets the player with an animated emote beside the avatar.
#include <gtest/gtest.h>

#include <set>

#include "emotes/display_gif.h"
#include "emotes_scene_fixture.h"

namespace {

class EmoteOnTheMenu : public emote_scenario::SceneTest {
  protected:
    EmoteOnTheMenu() : SceneTest("Main Menu") {}
};

TEST_F(EmoteOnTheMenu, TheMenuEmotePlaysInALoop) {
    frame();
    auto& obj = object("Menu Emote");
    auto* gif = obj.getComponent<emotes::DisplayGif>();
    ASSERT_NE(gif, nullptr);
    ASSERT_GE(gif->frames.size(), 8u);
    auto* image = obj.getComponent<platform::Image>();
    std::set<const platform::Texture*> seen;
    for (int f = 0; f < 30 * 10; ++f) {
        frame();
        seen.insert(image->texture.get());
    }
    EXPECT_EQ(seen.size(), gif->frames.size());  // every frame shown within ten seconds
}

}  // namespace
