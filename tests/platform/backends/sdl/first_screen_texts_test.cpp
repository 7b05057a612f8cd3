// The first screen's texts kept between starts: the file's text both ways, what a damaged
// file gives, and rendering its texts ahead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/backends/sdl/internal/first_screen_texts.h"

namespace platform::sdl {
namespace {

namespace fs = std::filesystem;

// The defaults describe unwrapped, centred text with no height limit, so a test spells out only
// the fields it is about.
TextRequest request(std::string text, int size, bool bold = false, int wrap = 0,
                    TextAlign align = TextAlign::Center, int maxHeight = 0) {
    TextRequest r;
    r.text = std::move(text);
    r.pixelSize = size;
    r.bold = bold;
    r.wrapWidth = wrap;
    r.align = align;
    r.maxHeight = maxHeight;
    return r;
}

// Compares field by field, with the index in each message. The size check is an ASSERT because the
// loop indexes both lists; it leaves only this helper, and the calling test goes on.
void expectSame(const std::vector<TextRequest>& got, const std::vector<TextRequest>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << i;
        EXPECT_EQ(got[i].pixelSize, want[i].pixelSize) << i;
        EXPECT_EQ(got[i].bold, want[i].bold) << i;
        EXPECT_EQ(got[i].wrapWidth, want[i].wrapWidth) << i;
        EXPECT_EQ(got[i].align, want[i].align) << i;
        EXPECT_EQ(got[i].maxHeight, want[i].maxHeight) << i;
    }
}

TEST(FirstScreenTexts, EveryRequestComesBackAsItWasWritten) {
    // Each entry strains the line format in its own way: a real newline must not split its line, a
    // backslash followed by the letter n must not come back as a newline, multi-byte UTF-8 must
    // survive, and so must spaces at both ends. Size 400 is the largest accepted, as 401 is
    // refused in the next test.
    const std::vector<TextRequest> requests = {
        request("LUDO", 48, true, 450, TextAlign::Center, 60),
        request("Two\nlines", 20, false, 300, TextAlign::Left, 80),
        request("a \\ back\\nslash", 13, true, 0, TextAlign::Right, 0),
        request("h\xC3\xA9llo \xF0\x9F\x98\x80", 400, false, 100000, TextAlign::Center, 100000),
        request("  spaces  ", 1),
    };
    expectSame(parseFirstScreenTexts(formatFirstScreenTexts(requests)), requests);
    EXPECT_TRUE(parseFirstScreenTexts(formatFirstScreenTexts({})).empty());
}

TEST(FirstScreenTexts, LinesThatCannotBeReadAreLeftOut) {
    const std::string header = "ludo first-screen texts 1\n";
    struct Case {
        const char* what;
        std::string file;
        size_t kept;
    };
    // A line reads size, bold, wrap width, alignment, height limit, then the text up to the
    // newline: "20 0 0 1 0 Save" is size 20, not bold, unwrapped, alignment 1, no limit. A wrong
    // header voids the whole file, while a bad line costs only itself, so the mixed case keeps A
    // and B. An unterminated last line is dropped even when it parses, since "Ab" may be the start
    // of a longer text.
    const Case cases[] = {
        {"no header", "20 0 0 1 0 Save\n", 0},
        {"another header", "ludo first-screen texts 2\n20 0 0 1 0 Save\n", 0},
        {"empty", "", 0},
        {"a good line", header + "20 0 0 1 0 Save\n", 1},
        {"size 0", header + "0 0 0 1 0 Save\n", 0},
        {"size too large", header + "401 0 0 1 0 Save\n", 0},
        {"negative wrap", header + "20 0 -5 1 0 Save\n", 0},
        {"bold not 0 or 1", header + "20 2 0 1 0 Save\n", 0},
        {"no such alignment", header + "20 0 0 3 0 Save\n", 0},
        {"a number too large for int", header + "20 0 99999999999 1 0 Save\n", 0},
        {"a field missing", header + "20 0 0 1 Save\n", 0},
        {"no text", header + "20 0 0 1 0 \n", 0},
        {"letters for a number", header + "2x 0 0 1 0 Save\n", 0},
        {"a broken escape", header + "20 0 0 1 0 Sa\\ve\n", 0},
        {"an escape at the end", header + "20 0 0 1 0 Save\\\n", 0},
        {"the last line cut short", header + "20 0 0 1 0 Save\n20 0 0 1 0 Ab", 1},
        {"bad lines among good", header + "junk\n20 0 0 1 0 A\n\n\xff\xfe\n21 1 0 0 0 B\n", 2},
        {"a text too long", header + "20 0 0 1 0 " + std::string(2001, 'x') + "\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFirstScreenTexts(c.file).size(), c.kept) << c.what;

    std::string many = header;
    // Each text is different, so the count can only come from the limit: the lines past 512 are
    // dropped and the file is not refused.
    for (int i = 0; i < 600; ++i) many += "20 0 0 1 0 t" + std::to_string(i) + "\n";
    EXPECT_EQ(parseFirstScreenTexts(many).size(), 512u) << "no first screen has more texts";
}

// Gives each test an empty folder, named by process id so that parallel test processes don't share
// one. The file itself doesn't exist until a test writes it.
class FirstScreenPrerender : public ::testing::Test {
  protected:
    FirstScreenPrerender()
        : dir_(fs::temp_directory_path() / ("ludo-texts-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~FirstScreenPrerender() override { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "first-screen-texts").string(); }

    fs::path dir_;
};

TEST_F(FirstScreenPrerender, RendersTheKeptTextsAndStopsWhenTold) {
    const std::vector<TextRequest> requests = {request("Vs Computer", 24, true, 240),
                                               request("Tap a mode", 20), request("", 20)};
    std::string error;
    const std::string text = formatFirstScreenTexts(requests);
    ASSERT_TRUE(writeFirstScreenTexts(path(), text, error)) << error;
    // The ".part" name must be gone after a successful write.
    EXPECT_FALSE(fs::exists(path() + ".part"));

    std::atomic<bool> stop{false};
    PrerenderedTexts texts = prerenderFirstScreen(path(), stop);
    EXPECT_EQ(texts.kept, text);
    ASSERT_TRUE(texts.renderer);
    EXPECT_EQ(texts.renderer->cachedCount(), 2u) << "the empty text was not in the file";
    EXPECT_TRUE(texts.renderer->firstFrameTexts().empty())
        << "texts rendered ahead are not the first frame's until it draws them";
    // Asking for the same request again must hit the cache, and this first real use is what counts
    // it among the first frame's texts.
    const RenderedText* shown = texts.renderer->render(requests[0]);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->surface) << "kept as a surface until a renderer makes it a texture";
    EXPECT_EQ(texts.renderer->cachedCount(), 2u) << "found, not rendered again";
    EXPECT_EQ(texts.renderer->firstFrameTexts().size(), 1u);

    stop = true;
    PrerenderedTexts stopped = prerenderFirstScreen(path(), stop);
    // With the stop flag set beforehand, either no renderer or one with an empty cache is
    // accepted.
    EXPECT_EQ(stopped.renderer ? stopped.renderer->cachedCount() : 0u, 0u);
}

TEST_F(FirstScreenPrerender, AMissingOrDamagedFileGivesNothingToDraw) {
    std::atomic<bool> stop{false};
    PrerenderedTexts none = prerenderFirstScreen(path(), stop);
    EXPECT_FALSE(none.renderer);
    EXPECT_EQ(none.kept, "");

    // The explicit length is needed because the first byte is NUL, which would end a plain C
    // string at once. The 15 bytes are the 14 written out plus the literal's closing NUL.
    const std::string junk("\x00\x01garbage\nmore", 15);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the read below.
    std::ofstream(path(), std::ios::binary) << junk;
    PrerenderedTexts damaged = prerenderFirstScreen(path(), stop);
    EXPECT_FALSE(damaged.renderer);
    EXPECT_FALSE(damaged.kept.empty()) << "what was read, so that the next write replaces it";
}

TEST_F(FirstScreenPrerender, AFolderThatCannotBeWrittenIsReported) {
    std::string error;
    // The writer doesn't create the missing parent folder; it returns false and names the path in
    // the error.
    EXPECT_FALSE(writeFirstScreenTexts((dir_ / "no-such-folder" / "texts").string(), "x", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::sdl
