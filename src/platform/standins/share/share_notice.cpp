/*
 * Builds a notice panel with a caption child and lets a component on the panel remove it. Showing
 * a notice first destroys those still among the surviving roots. Each new panel then runs its own
 * full countdown.
 */
#include "platform/standins/share/internal/share_notice.h"

#include "platform/core/game_object.h"
#include "platform/core/services.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_widgets.h"

namespace platform {

namespace {

// Below the match's bottom row of panels, clear of the board.
constexpr Vec3 kNoticePosition{360, 1205, 0};
constexpr Vec2 kNoticeSize{320, 72};

}  // namespace

const TypeInfo& ShareNotice::typeInfo() {
    static const TypeInfo info = TypeInfo::of<ShareNotice>("ShareNotice");
    return info;
}

void ShareNotice::start() {
    startRoutine(expire());
}

Routine ShareNotice::expire() {
    // The coroutine is suspended here, so waiting does not block the frame loop.
    co_await WaitForSeconds{kShareNoticeSeconds};
    services().graph.destroy(object());
}

void showShareNotice(Engine& engine, const std::string& text) {
    SceneGraph& graph = engine.graph();
    // Searching the surviving roots is enough, because a notice is marked as a survivor below.
    for (auto& root : graph.survivingRoots())
        if (root->getComponent<ShareNotice>()) graph.destroy(*root);

    GameObject& panel = graph.createObject(kShareNoticeName);
    graph.markSurvive(panel);
    panel.setLocalPosition(kNoticePosition);
    panel.setSize(kNoticeSize);
    auto& back = panel.addComponent<Image>();
    back.shape = "roundrect";
    back.color = Rgba{33, 33, 33, 230};
    back.outline = Rgba{255, 255, 255, 200};
    back.outlineWidth = 2;
    // Half the height, 72 / 2 = 36, makes the short ends full half circles.
    back.cornerRadius = kNoticeSize.y / 2;
    panel.addComponent<ShareNotice>();

    GameObject& caption = graph.createObject(kShareNoticeName + " Text", &panel);
    caption.setSize(kNoticeSize);
    auto& label = caption.addComponent<Label>();
    label.text = text;
    label.fontSize = 30;
    label.color = Rgba{255, 255, 255, 255};
    label.bold = true;
    engine.adopt(panel);
}

}  // namespace platform
