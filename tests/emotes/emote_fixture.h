// Fixtures for the emote tests: small GIF files made in memory, frame lists of distinct
// one-pixel textures, and an engine holding a SceneController wired to eight picker
// images, two emote slots and a radio source, over a temporary content folder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "emotes/emotes_and_radio.h"
#include "emotes/gif_playback.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_widgets.h"

namespace emote_test {

// A GIF of `delays.size()` frames on a width x height screen, frame k a solid colour k,
// with the given delays in hundredths of a second.
std::vector<uint8_t> gifBytes(const std::vector<int>& delays, int width = 4, int height = 3);

// `count` one-pixel textures of distinct colours, and delays of `delay` seconds each.
emotes::FrameList solidFrames(int count);
emotes::DelayList sameDelays(int count, float delay);

// A content folder of its own, removed afterwards, where tests write files.
class ContentFolder {
  public:
    ContentFolder();
    ~ContentFolder();
    const std::string& path() const { return root_; }
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const;

  private:
    std::string root_;
};

class SceneControllerTest : public ::testing::Test {
  protected:
    SceneControllerTest();

    // Runs one engine frame of dt seconds (the first one starts the controller).
    void frame(double dt = 1.0 / 30) { engine.step(dt); }
    // Writes the eight emote files, emote k with frameCounts[k] frames of 0.1 s.
    void writeEmotes(const std::array<int, emotes::kEmoteCount>& frameCounts);
    // Gives emote k `count` frames of `delay` seconds without decoding.
    void giveFrames(int k, int count, float delay);
    // Sets the clock's last frame length, for display steps called directly.
    void setFrameTime(double dt) { engine.clock().deltaTime = dt; }

    ContentFolder content;
    platform::Engine engine;
    emotes::SceneController* controller = nullptr;
    std::array<platform::Image*, emotes::kEmoteCount> pickers{};
    platform::Image* slot1 = nullptr;
    platform::Image* slot2 = nullptr;
};

}  // namespace emote_test
