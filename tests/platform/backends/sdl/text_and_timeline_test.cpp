// Typing into a text input, and the scripted input of window tests.
#include <gtest/gtest.h>

#include "platform/backends/sdl/timeline.h"
#include "platform/ui/text_editing.h"

namespace platform::sdl {
namespace {

// Checks two sets of plain functions by tables of strings. The text editing ones take a UTF-8
// string and return the edited one, counting and cutting by characters rather than bytes.
// parseTimeline turns a script of steps parted by semicolons into a list in written order, or
// gives nothing and fills in the error.
TEST(TextEditing, AppendsWholeCharactersUpToTheLimit) {
    struct Case {
        std::string text, typed;
        int limit;
        std::string expected;
    };
    // The limit covers the text already there: "ab" has room for two more under 4, so "cdef" loses
    // its "ef".
    const Case cases[] = {
        {"", "abc", 24, "abc"},
        {"ab", "cdef", 4, "abcd"},
        {"abcd", "e", 4, "abcd"},
        {"", "h\xC3\xA9llo", 2, "h\xC3\xA9"},              // é is one character of two bytes
        {"", "\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},  // an emoji of four bytes
        {"a", "b\nc", 0, "abc"},                           // no limit; a one-line field
    };
    for (const auto& c : cases)
        EXPECT_EQ(appendTyped(c.text, c.typed, c.limit), c.expected) << c.typed;
    EXPECT_EQ(characterCount("h\xC3\xA9llo"), 5u);
}

TEST(TextEditing, BackspaceRemovesOneWholeCharacter) {
    EXPECT_EQ(withoutLastCharacter("abc"), "ab");
    EXPECT_EQ(withoutLastCharacter("a\xC3\xA9"), "a");
    EXPECT_EQ(withoutLastCharacter("\xF0\x9F\x98\x80"), "");
    EXPECT_EQ(withoutLastCharacter(""), "");
}

TEST(Timeline, ParsesEveryStepKind) {
    std::string error;
    // The spacing is uneven on purpose: none after one semicolon, some before another. Spaces
    // inside a typed text or a path are kept, those at its end are dropped.
    auto steps = parseTimeline(
        "0.5 click 120 640; 1 key escape;1.5 type Ann Lee ; 2 capture /tmp/a b.png; 3 quit; 4 tap "
        "5 6; 5 resize 720 1280",
        error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 7u);
    EXPECT_EQ((*steps)[6].kind, TimelineStep::Kind::Resize);
    EXPECT_FLOAT_EQ((*steps)[6].x, 720);
    EXPECT_EQ((*steps)[5].kind, TimelineStep::Kind::Tap);
    EXPECT_FLOAT_EQ((*steps)[5].y, 6);
    EXPECT_EQ((*steps)[0].kind, TimelineStep::Kind::Click);
    EXPECT_DOUBLE_EQ((*steps)[0].at, 0.5);
    EXPECT_FLOAT_EQ((*steps)[0].x, 120);
    EXPECT_FLOAT_EQ((*steps)[0].y, 640);
    EXPECT_EQ((*steps)[1].text, "escape");
    EXPECT_EQ((*steps)[2].kind, TimelineStep::Kind::Type);
    EXPECT_EQ((*steps)[2].text, "Ann Lee");
    EXPECT_EQ((*steps)[3].text, "/tmp/a b.png");
    EXPECT_EQ((*steps)[4].kind, TimelineStep::Kind::Quit);
    // An empty script is valid and has no steps, unlike a malformed one, which yields no list.
    EXPECT_TRUE(parseTimeline("", error)->empty());
}

TEST(Timeline, RejectsMalformedSteps) {
    // Besides missing, extra or unknown words, this covers times that run backwards or below zero,
    // a key name that is not accepted, and a window of zero width.
    for (const char* bad :
         {"click 1 2", "1 click 1", "1 click 1 2 3", "1 tap 1", "1 key space", "1 type", "1 jump",
          "2 quit; 1 quit", "-1 quit", "1 quit now", "1 resize 0 10", "1 resize 10"}) {
        std::string error;
        EXPECT_FALSE(parseTimeline(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace platform::sdl
