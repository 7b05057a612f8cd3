// The scene objects that show ads: a banner strip at the top or bottom edge, and the
// full-screen overlay of an interstitial or a rewarded video with its close control.
// They are roots among the surviving objects and keep themselves drawn above every
// other surviving root (full-screen ads above banners), so a scene object carried over
// later never covers them. A full-screen overlay stops clicks from reaching the game,
// but not in its first kTapGuardSeconds: a tap made then was aimed at the game before
// the ad appeared, and goes where it was aimed.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/reflect/type_info.h"
#include "platform/standins/ads/internal/ads_settings.h"

namespace platform {

class Engine;
class Image;
class Label;

// How long a full-screen ad lets taps through to the game after it appears.
inline constexpr double kTapGuardSeconds = 0.5;

class AdOverlay : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    void update() override;
    // The close control: the overlay goes at the end of the frame.
    void Close();

    enum class Level { Banner = 0, FullScreen = 1 };
    Level level = Level::Banner;
    std::string adName;
    // Banner strips: asked every frame whether the load is ready.
    std::function<void()> onFrame;
    // Rewarded video: game time when the countdown ends (< 0: no countdown), and what
    // runs once then.
    double countdownEnds = -1;
    std::function<void()> onCountdownEnd;
    std::function<void()> onClosed;
    Handle<GameObject> closeControl;
    Handle<Label> countdownLabel;
    // Full-screen: the backdrop that stops taps, and the game time from which it does
    // (and the close control takes them); < 0 once it does.
    Handle<Image> backdrop;
    double takesTapsFrom = -1;

    bool countdownDone() const { return countdownDone_; }

  private:
    void keepOnTop();
    void runCountdown();
    void takeTapsOnceDue();
    bool countdownDone_ = false;
};

// The banner strip of a smart banner at the top or bottom edge; it shows nothing until
// showHouseAd is called.
GameObject& makeBannerStrip(Engine& engine, const std::string& adName, bool atTop);
void showHouseAdInStrip(GameObject& strip, const HouseAd& ad);

// A full-screen overlay showing `ad`. With `countdown` > 0 the close control appears
// only when it has run out, after `onCountdownEnd`.
GameObject& makeFullScreenAd(Engine& engine, const std::string& adName, const HouseAd& ad,
                             double countdown, std::function<void()> onCountdownEnd,
                             std::function<void()> onClosed);

}  // namespace platform
