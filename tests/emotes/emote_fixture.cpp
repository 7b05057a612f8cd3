/*
 * Builds the emote tests' inputs in memory or in a throwaway folder and wires a SceneController to
 * a small scene. The fixture's constructor creates the objects, fills the controller's handles,
 * passes the objects to the engine and wakes them, but runs no frame. The engine reads from the
 * same folder the tests write to, so a file written here is what the controller later decodes. The
 * scene start replaces the controller's lists with empty ones, so lists given directly must come
 * after the first engine frame if they are to last.
 */
#include "emote_fixture.h"

#include <fstream>
#include <random>

#include "emotes/register_emotes_types.h"
#include "platform/backends/headless/headless_audio_device.h"
#include "platform/engine/engine_types.h"
#include "platform/prefs/prefs_store.h"
#include "platform/reflect/type_registry.h"
#include "support/gif_test_writer.h"

namespace emote_test {

std::vector<uint8_t> gifBytes(const std::vector<int>& delays, int width, int height) {
    gif_test::File file;
    file.width = width;
    file.height = height;
    // Entry k has red 16k and green 255 - 16k, so the sixteen entries all differ: entry 0 is (0,
    // 255, 40) and entry 15 is (240, 15, 40).
    for (int k = 0; k < 16; ++k)
        file.globalPalette.push_back(
            {static_cast<uint8_t>(k * 16), static_cast<uint8_t>(255 - k * 16), 40, 255});
    for (size_t k = 0; k < delays.size(); ++k) {
        // The colour index wraps at 16, so frame 16 looks like frame 0.
        gif_test::Frame f = gif_test::solid(0, 0, width, height, static_cast<uint8_t>(k % 16));
        f.delay = delays[k];
        file.frames.push_back(f);
    }
    return gif_test::write(file);
}

emotes::FrameList solidFrames(int count) {
    emotes::FrameList frames;
    for (int k = 0; k < count; ++k) {
        auto t = std::make_shared<platform::Texture>(1, 1);
        // The frame number is the red value; the cast to a byte keeps colours distinct for counts
        // up to 256.
        t->setPixels({platform::Rgba{static_cast<uint8_t>(k), 0, 0, 255}});
        t->apply();
        frames.push_back(t);
    }
    return frames;
}

emotes::DelayList sameDelays(int count, float delay) {
    return emotes::DelayList(static_cast<size_t>(count), delay);
}

ContentFolder::ContentFolder() {
    std::random_device rd;
    // The random suffix keeps test processes running side by side out of each other's folders.
    root_ =
        (std::filesystem::temp_directory_path() / ("ludo-emotes-" + std::to_string(rd()))).string();
    std::filesystem::create_directories(root_);
}

ContentFolder::~ContentFolder() {
    // The error_code overload reports failure without throwing, because an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ContentFolder::write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    const auto path = std::filesystem::path(root_) / relative;
    // An ofstream does not create missing directories, so the nested emote paths need this first.
    // An existing file of the same name is overwritten.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

namespace {

platform::TypeRegistry& emoteTypes() {
    // Filled once, on first use, and then shared by every fixture in the process.
    static platform::TypeRegistry r = [] {
        platform::TypeRegistry t;
        platform::registerPlatformTypes(t);
        emotes::registerEmotesTypes(t);
        return t;
    }();
    return r;
}

}  // namespace

// The content folder is declared before the engine, so its path exists when the engine is built
// and the folder outlives the engine at teardown.
SceneControllerTest::SceneControllerTest()
    : engine(emoteTypes(), std::make_unique<platform::MemoryPrefsStore>(), content.path()) {
    platform::headless::installHeadlessAudio(engine);
    auto& graph = engine.graph();
    auto& root = graph.createObject("SceneController");
    controller = &root.addComponent<emotes::SceneController>();
    auto& picker = graph.createObject("Emote Picker");
    // Entry k of both tables refers to the same image: the raw pointer is for the tests' checks,
    // the handle for the controller.
    for (int k = 0; k < emotes::kEmoteCount; ++k) {
        auto& obj = graph.createObject("Emote " + std::to_string(k), &picker);
        pickers[static_cast<size_t>(k)] = &obj.addComponent<platform::Image>();
        controller->img.push_back(obj.componentHandle<platform::Image>());
    }
    auto& s1 = graph.createObject("Player 1 Emote");
    slot1 = &s1.addComponent<platform::Image>();
    controller->ChosenimgPlayer1 = s1.componentHandle<platform::Image>();
    auto& s2 = graph.createObject("Player 2 Emote");
    slot2 = &s2.addComponent<platform::Image>();
    controller->ChosenimgPlayer2 = s2.componentHandle<platform::Image>();
    auto& radio = graph.createObject("Radio");
    radio.addComponent<platform::AudioSource>();
    controller->CurrentMusicSound = radio.componentHandle<platform::AudioSource>();
    for (auto* obj : {&root, &picker, &s1, &s2, &radio}) engine.adopt(*obj);
    engine.wakeShown();
}

void SceneControllerTest::writeEmotes(const std::array<int, emotes::kEmoteCount>& frameCounts) {
    // The paths come from the controller's own table, so the files land where LoadGifImage looks.
    // A count of 3 gives the delays {10, 10, 10}, or 0.1 s each.
    for (int k = 0; k < emotes::kEmoteCount; ++k)
        content.write(controller->gifAdrresses[static_cast<size_t>(k)],
                      gifBytes(std::vector<int>(
                          static_cast<size_t>(frameCounts[static_cast<size_t>(k)]), 10)));
}

// Sets both lists together so that their lengths agree, and replaces whatever emote k held before.
void SceneControllerTest::giveFrames(int k, int count, float delay) {
    controller->frames[static_cast<size_t>(k)] = solidFrames(count);
    controller->frameDelays[static_cast<size_t>(k)] = sameDelays(count, delay);
}

}  // namespace emote_test
