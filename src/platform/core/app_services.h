// Application services: quit request, product name, opening a URL, the clipboard,
// frame-rate settings, the data folder. Every request is recorded so tests and the runner
// can see it. One per engine, on its thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace platform {

class AppServices {
  public:
    explicit AppServices(Clock& clock) : clock_(clock) {}

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    const std::string& productName() const { return productName_; }
    void setProductName(std::string n) { productName_ = std::move(n); }

    // Records the URL and hands it to the opener the back end installed (none in
    // tests), on the caller's thread. The opener's outcome is not reported; what it
    // throws reaches the caller (a component's callback: the boundary logs it).
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    using Opener = std::function<void(const std::string&)>;
    void setOpener(Opener o) { opener_ = std::move(o); }

    // Puts `text` on the system's clipboard through the back end's clipboard (none in
    // tests and headless runs) and records it. What the clipboard throws reaches the
    // caller, as for openUrl.
    void copyText(const std::string& text);
    const std::vector<std::string>& copiedTexts() const { return copiedTexts_; }
    using Clipboard = std::function<void(const std::string&)>;
    void setClipboard(Clipboard c) { clipboard_ = std::move(c); }

    void setTargetFrameRate(int fps) { clock_.targetFrameRate = fps; }
    int targetFrameRate() const { return clock_.targetFrameRate; }
    void setVSyncCount(int n) { clock_.vSyncCount = n; }
    int vSyncCount() const { return clock_.vSyncCount; }

    // The app's persistent data folder (prefs, screenshots); "" when there is none.
    const std::string& dataFolder() const { return dataFolder_; }
    void setDataFolder(std::string d) { dataFolder_ = std::move(d); }

  private:
    Clock& clock_;
    bool quitRequested_ = false;
    std::string productName_ = "com.ludo.desktop";
    std::vector<std::string> openedUrls_;
    Opener opener_;
    std::vector<std::string> copiedTexts_;
    Clipboard clipboard_;
    std::string dataFolder_;
};

}  // namespace platform
