/*
 * Runs a share intent through the handler and tells the player how it went. startActivity() turns
 * a refused action, a handler's answer or its std::exception into one ShareOutcome, and the record
 * entry, the log line and the notice are all made from that; installShareLayer() connects a layer
 * to an engine.
 */
#include "platform/standins/share/share_layer.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/reflect/json.h"
#include "platform/standins/share/internal/share_notice.h"

namespace platform {

void ShareLayer::startActivity(const Intent& intent) {
    const Intent& send = intent.target ? *intent.target : intent;
    ShareOutcome outcome;
    if (send.action != Intent::ACTION_SEND) {
        outcome = ShareOutcome::failed("nothing to send (action \"" + send.action + "\")");
    } else if (handler_) {
        try {
            outcome = handler_(send);
        } catch (const std::exception& e) {
            outcome = ShareOutcome::failed(e.what());
        }
    }
    // The intent is recorded as it was started, chooser included, though the handler got only the
    // wrapped one.
    nlohmann::json entry = intent.toJson();
    entry["delivered"] = outcome.ok();
    entry["detail"] = outcome.ok() ? outcome.where : outcome.error;
    started_.push_back(std::move(entry));
    if (!outcome.ok()) log_.error("Share failed: " + outcome.error);
    if (notice_)
        notice_(!outcome.ok()            ? kFailedNotice
                : outcome.notice.empty() ? kSharedNotice
                                         : outcome.notice);
}

void installShareLayer(Engine& engine, ShareLayer::Handler handler) {
    auto layer = std::make_shared<ShareLayer>(engine.log());
    layer->setHandler(std::move(handler));
    layer->setNotice([&engine](const std::string& text) { showShareNotice(engine, text); });
    engine.facilities().install<ShareLayer>(layer);
    // The weak pointer keeps the recorder from prolonging the layer's life; once the layer is
    // gone, it yields an empty array.
    engine.addRecorder("intents", [weak = std::weak_ptr<ShareLayer>(layer)] {
        auto live = weak.lock();
        return live ? live->record() : nlohmann::json::array();
    });
}

}  // namespace platform
