// Typing from outside SDL (a web page's screen keyboard) reaches the window as SDL's own
// events: text cut into events on character boundaries, keys as a press and a release.
#include "platform/backends/sdl/typed_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::sdl {
namespace {

class TypedEventsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    std::vector<SDL_Event> drain() {
        std::vector<SDL_Event> events;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_TEXTINPUT || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
                events.push_back(e);
        return events;
    }
};

TEST_F(TypedEventsTest, LongTextArrivesWholeInPiecesThatEndOnCharacterBoundaries) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "é€a";  // 2, 3 and 1 bytes
    pushTypedText(text.c_str());
    std::string joined;
    const auto events = drain();
    ASSERT_GT(events.size(), 1u);
    for (const SDL_Event& e : events) {
        ASSERT_EQ(e.type, SDL_TEXTINPUT);
        const std::string piece = e.text.text;
        ASSERT_FALSE(piece.empty());
        // No piece starts with a continuation byte.
        EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80) << piece;
        joined += piece;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TypedEventsTest, NothingTypedPushesNothing) {
    pushTypedText(nullptr);
    pushTypedText("");
    EXPECT_TRUE(drain().empty());
}

TEST_F(TypedEventsTest, EachKeyIsAPressThenARelease) {
    const std::pair<TypedKey, SDL_Keycode> keys[] = {{TypedKey::Backspace, SDLK_BACKSPACE},
                                                     {TypedKey::Return, SDLK_RETURN},
                                                     {TypedKey::Back, SDLK_AC_BACK}};
    for (const auto& [key, code] : keys) {
        pushTypedKey(key);
        const auto events = drain();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, SDL_KEYDOWN);
        EXPECT_EQ(events[1].type, SDL_KEYUP);
        for (const SDL_Event& e : events) EXPECT_EQ(e.key.keysym.sym, code);
    }
}

}  // namespace
}  // namespace platform::sdl
