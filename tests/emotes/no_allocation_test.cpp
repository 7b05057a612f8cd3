// Playing an emote allocates nothing: many display steps of every kind, counted at the
// C allocator.
#include <gtest/gtest.h>

#include <memory>

#include "emote_fixture.h"
#include "emotes/display_gif.h"
#include "platform/core/game_object.h"
#include "support/counting_allocations.h"

namespace {

class NoAllocation : public emote_test::SceneControllerTest {};

TEST_F(NoAllocation, DisplayStepsAllocateNothing) {
    writeEmotes({12, 30, 8, 9, 10, 11, 14, 16});
    content.write("menu.gif", emote_test::gifBytes({2, 5, 0, 1, 10}));
    auto& obj = engine.graph().createObject("Menu Emote");
    obj.addComponent<platform::Image>();
    auto& gif = obj.addComponent<emotes::DisplayGif>();
    gif.gifImg.path = "menu.gif";
    engine.adopt(obj);
    engine.wakeShown();
    frame();
    controller->LoadGifImage();
    ASSERT_EQ(gif.frames.size(), 5u);
    setFrameTime(1.0 / 30);

    // The counter sees what the code allocates.
    ASSERT_EQ(alloc_test::allocationsIn(alloc_test::allocateOnce), 1);

    const long allocations = alloc_test::allocationsIn([&] {
        for (int step = 0; step < 2000; ++step) {
            for (int k = 0; k < emotes::kEmoteCount; ++k) controller->displayGifImage2(k);
            controller->displayGifImage(6);
            controller->displayChosenGifImgPlyr1(1);
            controller->displayChosenGifImgPlyr2(7);
            gif.update();
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_NE(controller->index[1], 0);  // the steps did run
}

}  // namespace
