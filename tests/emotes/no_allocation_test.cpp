// Playing an emote allocates nothing: many display steps of every kind, counted by a
// replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "emote_fixture.h"
#include "emotes/display_gif.h"
#include "platform/core/game_object.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* allocate(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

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
    gAllocations = 0;
    gCounting = true;
    auto probe = std::make_unique<int>(1);
    gCounting = false;
    ASSERT_EQ(gAllocations.load(), 1);

    gAllocations = 0;
    gCounting = true;
    for (int step = 0; step < 2000; ++step) {
        for (int k = 0; k < emotes::kEmoteCount; ++k) controller->displayGifImage2(k);
        controller->displayGifImage(6);
        controller->displayChosenGifImgPlyr1(1);
        controller->displayChosenGifImgPlyr2(7);
        gif.update();
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_NE(controller->index[1], 0);  // the steps did run
}

}  // namespace
