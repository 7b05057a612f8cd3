// The first frame's texts kept between starts: the file format refuses every damaged or
// foreign file, and a text that comes back from the file has the very pixels that
// rendering it gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backends/sdl/internal/text_renderer.h"
#include "platform/backends/sdl/internal/text_store.h"

namespace platform::sdl {
namespace {

namespace fs = std::filesystem;

std::unordered_map<std::string, StoredText> twoTexts() {
    return {{"Ludo|32", {3, 2, 32, {0, 10, 20, 30, 40, 255}}}, {"Save|16", {1, 1, 16, {7}}}};
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TextStore, GivesBackWhatWasKept) {
    const std::string file = encodeTextStore("fonts A", twoTexts());
    std::unordered_map<std::string, StoredText> back;
    std::string error;
    ASSERT_TRUE(decodeTextStore(file, "fonts A", back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back["Ludo|32"].coverage, (std::vector<uint8_t>{0, 10, 20, 30, 40, 255}));
    EXPECT_EQ(back["Ludo|32"].width, 3);
    EXPECT_EQ(back["Ludo|32"].pixelSize, 32);
    EXPECT_EQ(back["Save|16"].coverage, std::vector<uint8_t>{7});
    ASSERT_TRUE(decodeTextStore(encodeTextStore("fonts A", {}), "fonts A", back, error));
    EXPECT_TRUE(back.empty());
}

// Every cut, every altered byte, another identity, bytes added: refused, nothing kept.
TEST(TextStore, RefusesEveryDamagedOrForeignFile) {
    const std::string file = encodeTextStore("fonts A", twoTexts());
    std::vector<std::string> damaged = {encodeTextStore("fonts B", twoTexts()), file + "x"};
    for (size_t n = 0; n < file.size(); ++n) damaged.push_back(file.substr(0, n));
    for (size_t i = 0; i < file.size(); ++i) {
        std::string altered = file;
        altered[i] = static_cast<char>(altered[i] ^ 0x20);
        damaged.push_back(altered);
    }
    // Well formed and correctly summed, but claiming a text larger than any screen.
    damaged.push_back(encodeTextStore("fonts A", {{"big", {kStoredTextMaxSide + 1, 1, 16, {}}}}));
    for (const std::string& bytes : damaged) {
        std::unordered_map<std::string, StoredText> back = twoTexts();
        std::string error;
        EXPECT_FALSE(decodeTextStore(bytes, "fonts A", back, error)) << bytes.size();
        EXPECT_TRUE(back.empty());
        EXPECT_FALSE(error.empty());
    }
}

class KeptTexts : public ::testing::Test {
  protected:
    KeptTexts()
        : dir_(fs::temp_directory_path() / ("ludo-kept-text-" + std::to_string(::getpid()))),
          target_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(target_)) {
        fs::create_directories(dir_);
    }
    ~KeptTexts() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        fs::remove_all(dir_);
    }

    // The pixels of each request's text, through a fresh renderer keeping its first frame
    // in `file` (none: nowhere).
    std::vector<std::vector<uint32_t>> firstFrame(const std::string& file) {
        TextRenderer text(renderer_, log_);
        text.keepSurfaces(true);
        if (!file.empty()) text.rememberFirstFrameIn(file);
        std::vector<std::vector<uint32_t>> frames;
        for (const TextRequest& request : requests_) {
            const RenderedText* shown = text.render(request);
            EXPECT_TRUE(shown && shown->surface) << request.text;
            if (!shown || !shown->surface) continue;
            const SDL_Surface* s = shown->surface;
            std::vector<uint32_t> pixels;
            for (int y = 0; y < s->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
                pixels.insert(pixels.end(), row, row + s->w);
            }
            pixels.push_back(static_cast<uint32_t>(shown->pixelSize));
            frames.push_back(std::move(pixels));
        }
        text.endFrame();
        return frames;
    }

    fs::path dir_;
    Log log_;
    SDL_Surface* target_;
    SDL_Renderer* renderer_;
    const std::vector<TextRequest> requests_ = {
        {"Vs Computer", 28, true, 240, TextAlign::Center, 60},
        {"Tap a mode to start a match", 18, false, 0, TextAlign::Left, 0},
        // Too wide for its box: shrunk over two lines.
        {"Counting Stars and Pagani Huayra", 20, true, 90, TextAlign::Center, 50},
    };
};

TEST_F(KeptTexts, ComeBackWithThePixelsThatRenderingGives) {
    ASSERT_TRUE(renderer_) << SDL_GetError();
    const auto rendered = firstFrame("");
    const std::string file = (dir_ / "cache" / "texts.bin").string();
    EXPECT_EQ(firstFrame(file), rendered);  // rendered, and kept
    ASSERT_TRUE(fs::exists(file));
    const std::string kept = readAll(file);
    EXPECT_EQ(firstFrame(file), rendered);  // from the file
    EXPECT_EQ(readAll(file), kept);         // which had nothing to add
}

TEST_F(KeptTexts, ADamagedOrUnwritableFileOnlyCostsTheRendering) {
    ASSERT_TRUE(renderer_) << SDL_GetError();
    const auto rendered = firstFrame("");
    const std::string file = (dir_ / "texts.bin").string();
    firstFrame(file);
    std::string bytes = readAll(file);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(firstFrame(file), rendered);
    EXPECT_NE(readAll(file), bytes);  // written anew, whole
    EXPECT_EQ(firstFrame(file), rendered);

    // A folder that cannot be made (a file is in its way): the texts show all the same.
    std::ofstream((dir_ / "in-the-way").string()) << "x";
    EXPECT_EQ(firstFrame((dir_ / "in-the-way" / "texts.bin").string()), rendered);
}

}  // namespace
}  // namespace platform::sdl
