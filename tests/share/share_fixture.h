// An engine for NativeShare tests: a data folder of its own, the recording share layer,
// and a screen capture whose frames the test writes itself (or holds back), so the wait
// for the file can be watched frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "platform/engine/engine.h"
#include "platform/standins/share/share_layer.h"
#include "share/native_share.h"
#include "support/temp_folder.h"

namespace share_testing {

// Writes each requested frame at the end of the frame (as the back ends do), with the
// bytes `picture` holds then; while `hold` is set, requests wait.
class FakeFrames : public platform::FrameSource {
  public:
    explicit FakeFrames(platform::Files& files) : files_(files) {}
    bool requestFrame(const std::string& path, std::string&) override {
        requested.push_back(path);
        pending_.push_back(path);
        return true;
    }
    void endOfFrame() {
        if (hold) return;
        for (const std::string& p : pending_)
            files_.writeAtomically(p, std::vector<uint8_t>(picture.begin(), picture.end()));
        pending_.clear();
    }
    bool hold = false;
    std::string picture = "picture one";
    std::vector<std::string> requested;

  private:
    platform::Files& files_;
    std::vector<std::string> pending_;
};

class ShareTest : public ::testing::Test {
  protected:
    ShareTest();

    // The NativeShare on a fresh shown object.
    share::NativeShare& addNativeShare();
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 30);
    }
    // The started intents, as the share layer records them.
    nlohmann::json intents() { return engine.facilities().get<platform::ShareLayer>().record(); }
    std::string screenshotPath() const { return data.path() + "/ScreenshotLudo.png"; }
    std::string fileText(const std::string& path);

    testing_support::TempFolder data;
    platform::Engine engine;
    std::shared_ptr<FakeFrames> fakeFrames;
};

}  // namespace share_testing
