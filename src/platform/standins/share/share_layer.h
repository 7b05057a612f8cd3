// The share layer: the app's current activity as far as sharing goes. A game starts a
// share intent (usually a chooser around an "ACTION_SEND" intent) from it; the layer
// records the intent, hands the intent to send to the platform's handler (the desktop
// saves the picture and opens it; without a handler the intent is only recorded, as on
// the headless back end), and shows a short notice in the game.
//
// Use: services().facilities.get<platform::ShareLayer>().startActivity(chooser).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/status.h"
#include "platform/reflect/json.h"
#include "platform/standins/share/share_intent.h"

namespace platform {

class Engine;
class Log;

// What became of an intent handed to the platform: where it went, or (error) why it
// could not go; `notice` is what the player is told when it went ("": "Shared").
struct ShareOutcome : Status {
    std::string where;
    std::string notice;
    static ShareOutcome to(std::string where, std::string notice = "") {
        return {{}, std::move(where), std::move(notice)};
    }
    static ShareOutcome failed(std::string why) { return {{std::move(why)}, {}, {}}; }
};

class ShareLayer {
  public:
    // Delivers the intent to send (a chooser's wrapped intent) somewhere the player sees it.
    using Handler = std::function<ShareOutcome(const Intent& send)>;
    // Shows a short text to the player.
    using Notice = std::function<void(const std::string& text)>;

    // The notice texts.
    static constexpr const char* kSharedNotice = "Shared";
    static constexpr const char* kFailedNotice = "Could not share";

    explicit ShareLayer(Log& log) : log_(log) {}
    void setHandler(Handler h) { handler_ = std::move(h); }
    void setNotice(Notice n) { notice_ = std::move(n); }

    // Starts `intent` from the current activity: records it, delivers the intent to send,
    // and shows "Shared" or the outcome's notice (or "Could not share", with the reason in
    // the log). Never throws
    // on a handler's failure; an intent with nothing to send is refused the same way.
    void startActivity(const Intent& intent);

    // Every intent started, in order: the intent as JSON plus "delivered" and "detail".
    nlohmann::json record() const { return started_; }

  private:
    Log& log_;
    Handler handler_;
    Notice notice_;
    nlohmann::json started_ = nlohmann::json::array();
};

// Installs a ShareLayer with `handler` (none: record only) into the engine's facilities,
// shows its notices in the game, and records its intents for the runner's dump under
// "intents".
void installShareLayer(Engine& engine, ShareLayer::Handler handler);

}  // namespace platform
