// Inside the ads layer: the state that the SDK object and every ad object it made share
// (settings, the record, numbering, the turn of house ads), and the load state of one
// ad. Game code uses ads_sdk.h instead.
#pragma once

#include <deque>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/standins/ads/internal/ads_record.h"
#include "platform/standins/ads/internal/ads_settings.h"

namespace platform {

class Engine;

struct AdRequest {
    int number = 0;  // in the order the requests were built, from 1
};

struct AdsCore {
    AdsCore(Engine& e, AdsSettings s) : engine(e), settings(std::move(s)) {}

    // Valid while the engine runs; ad objects live no longer than its components.
    Engine& engine;
    AdsSettings settings;
    AdsRecord record;
    bool initialized = false;
    bool engineGone = false;  // set when the SDK goes with its engine: record nothing more
    int nextRequest = 1;
    int nextBanner = 1;
    int nextInterstitial = 1;
    size_t nextHouseAd = 0;
    std::deque<bool> outcomes;  // queued fill results, oldest first
    // The full-screen ad on screen (interstitial or rewarded video), if any. As on a
    // phone, where a full-screen ad is a screen of its own, one is open at a time.
    Handle<GameObject> fullScreen;

    bool fullScreenOpen() const;
    // Whether a loaded full-screen ad `ad` may show now; when another is open, the show
    // is refused and recorded so, and the caller spends the ad as a show would (what the
    // game decides next stays what it would have been).
    bool mayShowFullScreen(const std::string& ad);

    double now() const;
    // Records an event at the current game time.
    void note(const std::string& what, const std::string& ad, std::string detail = "",
              const std::string& unit = "", int request = 0);
    // The next house ad in turn; an empty one when the settings list none.
    HouseAd takeHouseAd();
    // Whether the next load fills: a queued result first, else the setting.
    bool takeOutcome();
};

// Where one ad object's load stands. A load settles when the game clock reaches its
// ready time; it is looked at lazily (when asked, and every frame by a shown banner),
// and the record gets the time at which it settled.
class AdLoad {
  public:
    enum class State { Empty, Loading, Ready, Failed, Used };

    void start(AdsCore& core, const std::string& ad, const std::string& unit,
               const AdRequest& request);
    // Settles a due load and returns the state.
    State poll(AdsCore& core, const std::string& ad);
    // Ready -> Used (a shown full-screen ad is spent); Loading -> Empty (dropped).
    void use() { state_ = State::Used; }
    void cancel() {
        if (state_ == State::Loading) state_ = State::Empty;
    }
    const HouseAd& houseAd() const { return houseAd_; }

  private:
    State state_ = State::Empty;
    double readyAt_ = 0;
    bool fills_ = false;
    HouseAd houseAd_;
};

}  // namespace platform
