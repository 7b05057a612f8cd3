/*
 * Starts intents through the share layer on a fixture engine and checks what they leave behind: an
 * entry in the intent record, an error line in the log when sharing fails, and a notice on screen.
 * A test installs its handler before it starts an intent, because layer() looks the layer up among
 * the engine's facilities. The handler receives the send intent and answers with a ShareOutcome,
 * which decides the delivered and detail fields and the words of the notice. Frames are stepped
 * only where the clock or the replacing of notices is involved.
 */
#include "platform/standins/share/share_layer.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/reflect/json.h"
#include "platform/standins/share/internal/share_notice.h"
#include "platform/ui/ui_widgets.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;

namespace {

// The text is the one part that varies, so a handler can read it back through EXTRA_TEXT to tell
// sends apart or to pick its answer.
platform::Intent sendIntent(const std::string& text) {
    platform::Intent send;
    send.setAction(platform::Intent::ACTION_SEND);
    send.setType("image/png");
    send.putExtra(platform::Intent::EXTRA_STREAM, platform::fileUri("/data/shot.png"));
    send.putExtra(platform::Intent::EXTRA_TEXT, text);
    return send;
}

}  // namespace

class ShareLayerTest : public EngineTest {
  protected:
    void install(platform::ShareLayer::Handler handler) {
        platform::installShareLayer(engine, std::move(handler));
    }
    platform::ShareLayer& layer() { return engine.facilities().get<platform::ShareLayer>(); }
    // The text of the notice on screen, or "" when none is shown.
    std::string noticeText() {
        // The words sit on an object of their own, named after the notice with " Text" added. Once
        // the notice has gone the lookup finds nothing, hence the null check.
        auto notice = engine.graph().find(platform::kShareNoticeName + " Text");
        return notice ? notice->getComponent<platform::Label>()->text : "";
    }
};

TEST_F(ShareLayerTest, ChooserIsRecordedDeliveredAndNoticedForAWhile) {
    std::vector<std::string> handed;
    install([&](const platform::Intent& send) {
        // The extra is dereferenced unchecked, which holds because sendIntent sets EXTRA_TEXT even
        // for an empty text.
        handed.push_back(*send.extra(platform::Intent::EXTRA_TEXT));
        return platform::ShareOutcome::to("/home/pictures/a.png");
    });
    // The handler gets the send intent inside the chooser, not the chooser itself, and has run by
    // the time startActivity returns: no frame is stepped before the checks.
    layer().startActivity(platform::Intent::createChooser(sendIntent("hello"), ""));

    EXPECT_EQ(handed, std::vector<std::string>{"hello"});
    const nlohmann::json record = engine.platformRecord()["intents"];
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(
        record[0],
        (nlohmann::json{
            {"action", "ACTION_CHOOSER"},
            {"title", ""},
            {"intent",
             {{"action", "ACTION_SEND"},
              {"type", "image/png"},
              {"extras", {{"EXTRA_STREAM", "file:///data/shot.png"}, {"EXTRA_TEXT", "hello"}}}}},
            {"delivered", true},
            {"detail", "/home/pictures/a.png"}}));

    // The notice survives a scene load and goes after a couple of seconds.
    EXPECT_EQ(noticeText(), "Shared");
    auto notice = engine.graph().find(platform::kShareNoticeName);
    EXPECT_TRUE(engine.graph().survives(*notice));
    // Stops 0.2 s short of the limit, then runs 0.4 s to end 0.2 s past it, so the result does not
    // hang on the exact frame of expiry.
    runFor(platform::kShareNoticeSeconds - 0.2);
    EXPECT_EQ(noticeText(), "Shared");
    runFor(0.4);
    EXPECT_EQ(noticeText(), "");
}

TEST_F(ShareLayerTest, FailuresAreLoggedAndShownAndANewNoticeReplacesTheOld) {
    // The two ways to fail, an exception and a failed outcome, must end alike, with their message
    // as the logged reason.
    install([](const platform::Intent& send) {
        if (*send.extra(platform::Intent::EXTRA_TEXT) == "throw")
            throw std::runtime_error("disk full");
        return platform::ShareOutcome::failed("no pictures folder");
    });
    layer().startActivity(platform::Intent::createChooser(sendIntent("refused"), ""));
    frame();
    layer().startActivity(sendIntent("throw"));  // a send intent started without a chooser
    platform::Intent view;
    view.setAction("ACTION_VIEW");
    // This intent is neither a send nor a chooser around one, so it fails with a reason of its
    // own, yet it is still recorded.
    layer().startActivity(view);
    frame();

    EXPECT_TRUE(engine.log().contains("error: Share failed: no pictures folder"));
    EXPECT_TRUE(engine.log().contains("error: Share failed: disk full"));
    EXPECT_TRUE(
        engine.log().contains("error: Share failed: nothing to send (action \"ACTION_VIEW\")"));
    const nlohmann::json record = layer().record();
    ASSERT_EQ(record.size(), 3u);
    for (const auto& entry : record) EXPECT_FALSE(entry["delivered"].get<bool>());
    int notices = 0;
    // A replaced notice may still be listed while marked destroyed, so only live ones count. Three
    // failures must leave one.
    for (auto& root : engine.graph().survivingRoots())
        if (root->getComponent<platform::ShareNotice>() && !root->isDestroyed()) ++notices;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(noticeText(), "Could not share");
}

TEST_F(ShareLayerTest, WithoutAHandlerTheIntentIsOnlyRecorded) {
    // An empty handler is a valid setup: the share counts as delivered and shows the usual notice.
    install({});
    layer().startActivity(platform::Intent::createChooser(sendIntent(""), "Title"));
    ASSERT_EQ(layer().record().size(), 1u);
    EXPECT_TRUE(layer().record()[0]["delivered"].get<bool>());
    EXPECT_EQ(layer().record()[0]["title"], "Title");
    EXPECT_EQ(noticeText(), "Shared");
}

TEST_F(ShareLayerTest, AnOutcomesOwnNoticeIsShownInsteadOfShared) {
    install([](const platform::Intent&) {
        // The first argument is the recorded detail, the optional second one the notice text.
        return platform::ShareOutcome::to("the clipboard", "Copied to the clipboard");
    });
    layer().startActivity(sendIntent("a link"));
    EXPECT_EQ(noticeText(), "Copied to the clipboard");
}
