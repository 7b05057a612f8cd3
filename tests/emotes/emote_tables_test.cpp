// SceneController's emote tables: construction, the scene start, LoadGifImage and
// DecodeGif, and the display steps with their shared accumulator.
#include <gtest/gtest.h>

#include "emote_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/reflect/json.h"
#include "platform/reflect/type_info.h"

namespace {

using emotes::kEmoteCount;

class EmoteTables : public emote_test::SceneControllerTest {};

TEST_F(EmoteTables, ConstructionHoldsTheEightPathsAndNoLists) {
    // This controller is never attached to an engine, so no scene start has run. Its lists have no
    // value at all, which differs from being empty.
    emotes::SceneController fresh;
    EXPECT_EQ(fresh.gifAdrresses[0], "Assets/GifPlayer/_MyAssets/GIF/SimpleSmile.gif");
    EXPECT_EQ(fresh.gifAdrresses[7], "Assets/GifPlayer/_MyAssets/GIF/ImSoSorry.gif");
    for (int k = 0; k < kEmoteCount; ++k) {
        EXPECT_FALSE(fresh.frames[k].has_value());
        EXPECT_EQ(fresh.index[k], 0);
    }
    EXPECT_EQ(fresh.ChosenGifImgPlyr1, -1);
    EXPECT_EQ(fresh.ChosenGifImgPlyr2, -1);
    EXPECT_EQ(fresh.currentMusic, 0);
}

TEST_F(EmoteTables, DecodingBeforeTheSceneStartFindsNoLists) {
    // The files are in place so that the exception can only come from the lists without a value,
    // not from a failed read.
    writeEmotes({2, 2, 2, 2, 2, 2, 2, 2});
    EXPECT_THROW(controller->LoadGifImage(), platform::MissingReference);
    EXPECT_THROW(controller->DecodeGif(emote_test::gifBytes({10}), 0), platform::MissingReference);
}

TEST_F(EmoteTables, TheSceneStartReplacesListsWithEmptyOnes) {
    // Given before the first frame on purpose: the four frames must be gone once the start has
    // run.
    giveFrames(3, 4, 0.1f);
    frame();
    for (int k = 0; k < kEmoteCount; ++k) {
        ASSERT_TRUE(controller->frames[k].has_value());
        EXPECT_TRUE(controller->frames[k]->empty());
        EXPECT_TRUE(controller->frameDelays[k]->empty());
    }
}

TEST_F(EmoteTables, LoadGifImageDecodesEveryEmoteAtTheScreenSize) {
    // Eight different counts, so that lists swapped between two emotes would show.
    writeEmotes({12, 30, 1, 2, 3, 4, 5, 8});
    frame();
    controller->LoadGifImage();
    const std::array<size_t, kEmoteCount> want{12, 30, 1, 2, 3, 4, 5, 8};
    for (int k = 0; k < kEmoteCount; ++k) {
        ASSERT_EQ(controller->frames[k]->size(), want[k]) << "emote " << k;
        EXPECT_EQ(controller->frameDelays[k]->size(), want[k]);
        const auto& first = *controller->frames[k]->front();
        // The size is the default 4 x 3 screen of gifBytes.
        EXPECT_EQ(first.width(), 4);
        EXPECT_EQ(first.height(), 3);
        EXPECT_EQ(first.version(), 1u);  // uploaded once, at decoding
    }
}

TEST_F(EmoteTables, DecodeGifAppendsEachFrameWithItsDelay) {
    frame();
    // A nonzero index makes the reset during decoding visible.
    controller->index[2] = 1;
    controller->DecodeGif(emote_test::gifBytes({0, 1, 2, 5, 10}), 2);
    EXPECT_EQ(controller->index[2], 0);
    // Delays of 0 and 1 hundredths are read as 0.1 s, while 2 and above are kept: 2 becomes 0.02
    // and 5 becomes 0.05.
    EXPECT_EQ(*controller->frameDelays[2], (emotes::DelayList{0.1f, 0.1f, 0.02f, 0.05f, 0.1f}));
    controller->DecodeGif(emote_test::gifBytes({3}), 2);  // appended, nothing cleared
    EXPECT_EQ(controller->frames[2]->size(), 6u);
    EXPECT_FLOAT_EQ(controller->frameDelays[2]->back(), 0.03f);
}

TEST_F(EmoteTables, ASecondLoadDoublesEveryListAndResetsTheIndex) {
    writeEmotes({3, 2, 2, 2, 2, 2, 2, 2});
    frame();
    controller->LoadGifImage();
    controller->index[0] = 2;
    // Loading appends to what is there: emote 0 goes from 3 to 6 frames and emote 7 from 2 to 4.
    // The index set to 2 above returns to 0.
    controller->LoadGifImage();
    EXPECT_EQ(controller->frames[0]->size(), 6u);
    EXPECT_EQ(controller->frames[7]->size(), 4u);
    EXPECT_EQ(controller->index[0], 0);
    // The sequence plays twice per loop: frame k and k + 3 hold the same picture.
    EXPECT_EQ((*controller->frames[0])[1]->pixels(), (*controller->frames[0])[4]->pixels());
}

TEST_F(EmoteTables, AFailingEmoteEndsTheLoadWhereItFailed) {
    writeEmotes({2, 2, 2, 2, 2, 2, 2, 2});
    auto cut = emote_test::gifBytes({10, 10, 10});
    // Losing the last bytes damages the end of the file, so some of its three frames still decode
    // but not the last. Those decoded before the failure stay in the list.
    cut.resize(cut.size() - 8);
    content.write(controller->gifAdrresses[3], cut);
    frame();
    // Empties the log first, so the single line checked below can only come from this load.
    engine.log().takeNew();
    // Called by name, the operation reports the exception as a log line instead of passing it on
    // to the test.
    platform::callOperation(*controller, "LoadGifImage", platform::Arg{});  // logs the failure
    for (int k = 0; k < 3; ++k) EXPECT_EQ(controller->frames[k]->size(), 2u);
    EXPECT_GE(controller->frames[3]->size(), 1u);
    EXPECT_LT(controller->frames[3]->size(), 3u);
    // Emotes load in table order, so the ones after the damaged file are not reached.
    for (int k = 4; k < kEmoteCount; ++k) EXPECT_TRUE(controller->frames[k]->empty());
    const auto lines = engine.log().takeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("HelloThere.gif"), std::string::npos) << lines[0];
}

TEST_F(EmoteTables, AMissingFileEndsTheLoad) {
    writeEmotes({2, 2, 2, 2, 2, 2, 2, 2});
    // With file 5 gone, emotes 0 to 4 are already decoded when the direct call throws, and they
    // keep their frames.
    std::filesystem::remove(content.path() + "/" + controller->gifAdrresses[5]);
    frame();
    EXPECT_THROW(controller->LoadGifImage(), emotes::GifError);
    EXPECT_EQ(controller->frames[4]->size(), 2u);
    EXPECT_TRUE(controller->frames[5]->empty());
}

TEST_F(EmoteTables, DisplayStepsShareOneAccumulatorButNotTheIndex) {
    frame();
    giveFrames(0, 4, 0.1f);
    giveFrames(1, 4, 0.1f);
    setFrameTime(0.06);
    controller->displayGifImage(0);  // time 0.06
    controller->displayGifImage(1);  // time 0.12 > 0.1: emote 1 advances, time back to 0
    EXPECT_EQ(controller->index[0], 0);
    EXPECT_EQ(controller->index[1], 1);
    EXPECT_FLOAT_EQ(controller->time, 0);
    // A slot showing emote 1 advances the same index as its picker.
    controller->displayChosenGifImgPlyr1(1);
    // The slot 1 step brings the time to 0.06 and shows frame 1. This step brings it to 0.12, past
    // the 0.1 s delay, so the index moves to 2 before slot 2 is drawn.
    controller->displayChosenGifImgPlyr2(1);
    EXPECT_EQ(controller->index[1], 2);
    EXPECT_EQ(slot1->texture, (*controller->frames[1])[1]);
    EXPECT_EQ(slot2->texture, (*controller->frames[1])[2]);
    // The picker still shows frame 1, since its own display step has not run since the index moved
    // on.
    EXPECT_EQ(pickers[1]->texture, (*controller->frames[1])[1]);
}

TEST_F(EmoteTables, AHiddenPickerImageIsNotAdvanced) {
    frame();
    // The delay of 0.01 s is shorter than the 0.05 s frame, so a single step that is not held back
    // must advance.
    giveFrames(2, 4, 0.01f);
    pickers[2]->object().setActive(false);
    setFrameTime(0.05);
    // The hidden image stops this step before it adds to the shared time, which therefore stays at
    // 0 for the other emotes.
    controller->displayGifImage2(2);
    EXPECT_EQ(controller->index[2], 0);
    EXPECT_FLOAT_EQ(controller->time, 0);
    EXPECT_EQ(pickers[2]->texture, nullptr);
    controller->displayGifImage(2);  // no test of the flag
    EXPECT_EQ(controller->index[2], 1);
}

TEST_F(EmoteTables, EmoteNumbersOutsideTheTablesThrow) {
    frame();
    // One below the first emote, the first past the last one, and one far outside.
    for (int k : {-1, 8, 100}) {
        EXPECT_THROW(controller->displayGifImage(k), platform::IndexOutOfRange) << k;
        EXPECT_THROW(controller->displayChosenGifImgPlyr1(k), platform::IndexOutOfRange) << k;
        EXPECT_THROW(controller->DecodeGif(emote_test::gifBytes({10}), k),
                     platform::IndexOutOfRange)
            << k;
    }
    // The image list can change length, unlike the eight-entry tables. Emote 5 is valid in those
    // but now lies past the three images.
    controller->img.resize(3);
    EXPECT_THROW(controller->displayGifImage2(5), platform::IndexOutOfRange);
}

TEST_F(EmoteTables, TheTablesKeepEightEntriesWhenSetByName) {
    const auto* field = emotes::SceneController::typeInfo().findField("gifAdrresses");
    ASSERT_NE(field, nullptr);
    // Setting a field requires a resolver, but an array of plain strings has no object references
    // to look up, so an empty handle will do.
    struct NoRefs : platform::RefResolver {
        platform::Handle<platform::GameObject> resolve(const std::string&) const override {
            return {};
        }
    } refs;
    EXPECT_THROW(field->set(*controller, nlohmann::json::array({"a.gif"}), refs),
                 platform::InvalidArgument);
    // The refused one-entry array leaves the old paths untouched.
    EXPECT_EQ(field->get(*controller)[0], "Assets/GifPlayer/_MyAssets/GIF/SimpleSmile.gif");
    frame();
    giveFrames(1, 5, 0.1f);
    const auto frames = emotes::SceneController::typeInfo().findField("frames")->get(*controller);
    // Read by name, the lists appear as frame counts rather than textures: 5 for emote 1 and 0 for
    // the rest.
    EXPECT_EQ(frames, nlohmann::json({0, 5, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
