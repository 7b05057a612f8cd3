/*
 * Builds ads as surviving root objects with child pictures, labels and buttons, and runs them
 * through an overlay component on the root. The two make functions assemble the tree, fill in the
 * component's fields and hand the root to the engine. From then on the component's per-frame
 * update keeps the root on top, polls the banner's load through a callback, arms taps after the
 * guard time and counts a video down. Full-screen ads leave through Close, which refuses while a
 * countdown runs. Times are game-clock values, and a negative time means there is nothing to wait
 * for.
 */
#include "platform/standins/ads/internal/ads_overlay.h"
#include "platform/reflect/field_codec.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/ui_widgets.h"

namespace platform {

namespace {

constexpr float kScreenWidth = 720, kScreenHeight = 1280;
// A smart banner on a portrait phone is 50 device-independent pixels high; the design
// width of 720 units is 360 of them.
constexpr float kBannerHeight = 100;

// The position is local to the parent: the headline at y -545 under a root centred at y 640 lands
// at y 95.
GameObject& child(Engine& engine, GameObject& parent, const std::string& name, Vec3 at, Vec2 size) {
    GameObject& o = engine.graph().createObject(name, &parent);
    o.setLocalPosition(at);
    o.setSize(size);
    return o;
}

Label& addLabel(GameObject& o, const std::string& text, int fontSize, Rgba colour,
                bool bold = false) {
    auto& l = o.addComponent<Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = colour;
    l.bold = bold;
    return l;
}

Image& addShape(GameObject& o, const std::string& shape, Rgba colour, float radius = 0) {
    auto& i = o.addComponent<Image>();
    i.shape = shape;
    i.color = colour;
    i.cornerRadius = radius;
    return i;
}

// The small "Ad" mark every ad carries.
GameObject& addBadge(Engine& engine, GameObject& parent, Vec3 at) {
    GameObject& badge = child(engine, parent, "Ad Badge", at, {56, 32});
    addShape(badge, "roundrect", {255, 193, 7, 255}, 8);
    addLabel(badge, "Ad", 20, {30, 30, 30, 255}, true);
    return badge;
}

GameObject& newRoot(Engine& engine, const std::string& name, Vec3 at, Vec2 size) {
    GameObject& root = engine.graph().createObject(name);
    root.setLocalPosition(at);
    root.setSize(size);
    // keepOnTop searches only the surviving roots, so without this mark it would not find the
    // overlay and would never raise it.
    engine.graph().markSurvive(root);
    return root;
}

std::string secondsLeftText(double seconds) {
    // Rounds up, so 2.3 seconds left reads "3 s" and zero is not shown while time remains;
    // negative input is clamped to 0.
    const int s = static_cast<int>(std::ceil(std::max(0.0, seconds)));
    return "Reward in " + std::to_string(s) + " s";
}

}  // namespace

const TypeInfo& AdOverlay::typeInfo() {
    // Static, because the registry keeps only a pointer to the type info it is given.
    static const TypeInfo info =
        TypeInfo::of<AdOverlay>("AdOverlay")
            .property(
                "ad",
                [](const Component& c) -> nlohmann::json {
                    return static_cast<const AdOverlay&>(c).adName;
                },
                [](Component&, const nlohmann::json&, const RefResolver&) {
                    throw InvalidArgument("an ad overlay is made by the ads layer");
                })
            .property(
                "countdownDone",
                [](const Component& c) -> nlohmann::json {
                    return static_cast<const AdOverlay&>(c).countdownDone();
                },
                [](Component&, const nlohmann::json&, const RefResolver&) {
                    throw InvalidArgument("an ad overlay is made by the ads layer");
                })
            .op("Close", &AdOverlay::Close);
    return info;
}

void AdOverlay::update() {
    // Raised before onFrame runs, so the order is already right when a banner's load fills in this
    // frame.
    keepOnTop();
    if (onFrame) onFrame();
    takeTapsOnceDue();
    runCountdown();
}

void AdOverlay::takeTapsOnceDue() {
    // Banners keep the default of -1 and leave here at once; a full-screen ad resets it to -1
    // below, so the arming happens once.
    if (takesTapsFrom < 0 || services().clock.time < takesTapsFrom) return;
    takesTapsFrom = -1;
    if (Image* b = backdrop.get()) b->blocksClicks = true;
    if (GameObject* c = closeControl.get())
        if (auto* button = c->getComponent<Button>()) button->interactable = true;
}

void AdOverlay::runCountdown() {
    if (countdownEnds < 0 || countdownDone_) return;
    const double left = countdownEnds - services().clock.time;
    // The tolerance absorbs floating-point residue, which would otherwise round up to "1 s" and
    // hold the reward back for another frame.
    if (left > 1e-9) {
        if (Label* l = countdownLabel.get()) l->text = secondsLeftText(left);
        return;
    }
    countdownDone_ = true;  // before the handlers, so a failing one cannot grant twice
    // The reward changes no saved value: the words promise nothing more.
    if (Label* l = countdownLabel.get()) l->text = "Thanks for watching";
    // Enabled ahead of the handler, so the ad can still be closed if the handler throws.
    if (GameObject* c = closeControl.get()) c->setActive(true);
    if (onCountdownEnd) onCountdownEnd();
}

void AdOverlay::Close() {
    if (countdownEnds >= 0 && !countdownDone_) return;  // the video is still playing
    GameObject& o = object();
    // The object lives on until the frame ends, so a second Close in the same frame must not
    // destroy it again.
    if (o.isDestroyed()) return;
    services().graph.destroy(o);
    // Emptied before the call, so the handler runs at most once even if it leads back into Close.
    if (auto closed = std::exchange(onClosed, nullptr)) closed();
}

void AdOverlay::keepOnTop() {
    // Drawn in root order: move this overlay behind every later surviving root that is
    // not an ad of at least its own level.
    SceneGraph& graph = services().graph;
    GameObject& self = object();
    if (self.parent()) return;
    const auto& roots = graph.survivingRoots();
    bool seen = false, covered = false;
    for (auto& r : roots) {
        if (r.get() == &self) {
            seen = true;
            continue;
        }
        if (!seen || r->isDestroyed()) continue;
        const auto* other = r->getComponent<AdOverlay>();
        // An equal level does not count as covering; otherwise two banners would keep moving past
        // each other every frame. A full-screen ad does move past a later banner, but not the
        // reverse.
        if (!other || other->level < level) covered = true;
    }
    if (!seen || !covered) return;
    const auto keep = self.shared_from_this();  // the root list is its only owner
    graph.detachRoot(self);
    graph.attachRoot(self);
    graph.markSurvive(self);
    graph.noteChange();
}

GameObject& makeBannerStrip(Engine& engine, const std::string& adName, bool atTop) {
    const float y = atTop ? kBannerHeight / 2 : kScreenHeight - kBannerHeight / 2;
    GameObject& strip =
        newRoot(engine, "Banner Ad", {kScreenWidth / 2, y, 0}, {kScreenWidth, kBannerHeight});
    // The strip has its Image from the start, though with no shape, so that showHouseAdInStrip
    // only has to fill it in.
    addShape(strip, "none", {255, 255, 255, 255});
    GameObject& text =
        child(engine, strip, "Banner Ad Text", {60, 0, 0}, {440, kBannerHeight - 20});
    addLabel(text, "", 30, {255, 255, 255, 255}, true);
    text.setActive(false);
    // The mark sits on the strip's edge towards the game, off the advertiser's artwork.
    const float badgeY = atTop ? kBannerHeight / 2 + 14 : -kBannerHeight / 2 - 14;
    // For a top strip the badge centre is 64 below the strip's centre; at 32 high it spans 48 to
    // 80, overlapping the strip's edge at 50 by 2.
    addBadge(engine, strip, {-kScreenWidth / 2 + 40, badgeY, 0}).setActive(false);
    auto& overlay = strip.addComponent<AdOverlay>();
    overlay.level = AdOverlay::Level::Banner;
    overlay.adName = adName;
    engine.adopt(strip);
    return strip;
}

void showHouseAdInStrip(GameObject& strip, const HouseAd& ad) {
    if (auto* image = strip.getComponent<Image>()) {
        image->picture = ad.banner;
        image->shape = "rect";
        image->color = {255, 255, 255, 255};
    }
    for (auto& c : strip.children()) {
        c->setActive(true);
        // The badge has a Label too, so the name check keeps its "Ad" text from being replaced;
        // the name must match the one given in makeBannerStrip.
        if (auto* l = c->getComponent<Label>(); l && c->name() == "Banner Ad Text")
            l->text = ad.headline;
    }
}

GameObject& makeFullScreenAd(Engine& engine, const std::string& adName, const HouseAd& ad,
                             double countdown, std::function<void()> onCountdownEnd,
                             std::function<void()> onClosed) {
    // With a countdown of 0 or less the ad is an interstitial, and onCountdownEnd is never stored
    // or called.
    const bool video = countdown > 0;
    GameObject& root =
        newRoot(engine, video ? "Rewarded Video Ad" : "Interstitial Ad",
                {kScreenWidth / 2, kScreenHeight / 2, 0}, {kScreenWidth, kScreenHeight});
    // Taps reach the game through it until it has been there for kTapGuardSeconds.
    addShape(root, "rect", {12, 18, 28, 255});

    GameObject& picture = child(engine, root, "Ad Picture", {0, 10, 0}, {558, 992});
    auto& image = addShape(picture, "roundrect", {40, 52, 70, 255}, 24);
    image.picture = ad.fullScreen;
    image.color = {255, 255, 255, 255};

    GameObject& headline = child(engine, root, "Ad Headline", {0, -545, 0}, {460, 70});
    addLabel(headline, ad.headline, 34, {255, 255, 255, 255}, true);
    addBadge(engine, root, {-300, -595, 0});

    GameObject& close = child(engine, root, "Close Ad", {262, -595, 0}, {150, 60});
    addShape(close, "roundrect", {236, 239, 241, 255}, 30);
    auto& button = close.addComponent<Button>();
    button.interactable = false;
    // The click names its target by string, which must match the "Close" op registered in
    // typeInfo.
    button.onClick.push_back({root.handle(), "Close", Arg{}});
    GameObject& closeText = child(engine, close, "Close Ad Caption", {0, 0, 0}, {150, 60});
    addLabel(closeText, "Close", 28, {30, 30, 30, 255}, true);

    auto& overlay = root.addComponent<AdOverlay>();
    // The back key closes a full-screen ad (once it may be closed) before the game
    // sees the key, as on a phone.
    engine.input().addBackHandler(overlay.shared_from_this(),
                                  [ad = root.componentHandle<AdOverlay>()] {
                                      // The handle yields null once the overlay is gone. The
                                      // result is true even when Close refuses during a countdown.
                                      if (AdOverlay* a = ad.get()) a->Close();
                                      return true;
                                  });
    overlay.level = AdOverlay::Level::FullScreen;
    overlay.adName = adName;
    overlay.closeControl = close.handle();
    overlay.backdrop = root.componentHandle<Image>();
    // For a 5 second video opened at time 10, taps are taken from 10.5 and the countdown ends at
    // 15.
    overlay.takesTapsFrom = engine.clock().time + kTapGuardSeconds;
    overlay.onClosed = std::move(onClosed);
    if (video) {
        // takeTapsOnceDue makes the hidden button interactable early, but it stays inactive until
        // runCountdown shows it.
        close.setActive(false);
        GameObject& counter = child(engine, root, "Ad Countdown", {0, 570, 0}, {600, 60});
        addLabel(counter, secondsLeftText(countdown), 32, {255, 255, 255, 255}, true);
        overlay.countdownLabel = counter.componentHandle<Label>();
        overlay.countdownEnds = engine.clock().time + countdown;
        overlay.onCountdownEnd = std::move(onCountdownEnd);
    }
    engine.adopt(root);
    return root;
}

}  // namespace platform
