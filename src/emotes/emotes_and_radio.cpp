/*
 * Registers the controller's fields and operations by name for scene files and timers, and runs
 * its per-frame work. The constructor sets the default GIF paths, start() makes the empty lists
 * that decoding needs and sets the repeating answer, and update() steps the picker and both slots.
 * The chosen emote numbers link the exchange to update(): a slot is animated once its number is no
 * longer kNoEmote.
 */
#include "emotes/emotes_and_radio.h"
#include "platform/reflect/field_codec.h"

#include "emotes/frame_list_fields.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/services.h"

namespace emotes {

namespace {

// The position is the emote number, used alike for the frame lists, the frame indexes and the
// picker images, so changing the order here means changing the picker's order in the scene too.
const std::array<std::string, kEmoteCount> kGifPaths = {
    "Assets/GifPlayer/_MyAssets/GIF/SimpleSmile.gif",
    "Assets/GifPlayer/_MyAssets/GIF/Naughty.gif",
    "Assets/GifPlayer/_MyAssets/GIF/ItsSoBoring.gif",
    "Assets/GifPlayer/_MyAssets/GIF/HelloThere.gif",
    "Assets/GifPlayer/_MyAssets/GIF/IAmAngry.gif",
    "Assets/GifPlayer/_MyAssets/GIF/IAmBlushing.gif",
    "Assets/GifPlayer/_MyAssets/GIF/JustLookingAround.gif",
    "Assets/GifPlayer/_MyAssets/GIF/ImSoSorry.gif",
};

// A table of exactly kEmoteCount values, read and written as a JSON array of that length
// (the tables never grow or shrink).
template <class T>
auto tableGetter(std::array<T, kEmoteCount> SceneController::*member) {
    // Capturing a pointer to the member lets one template serve both the paths and the frame
    // indexes. The cast relies on the property being used only with a SceneController.
    return [member](const platform::Component& c) {
        auto out = nlohmann::json::array();
        for (const T& v : static_cast<const SceneController&>(c).*member)
            out.push_back(platform::FieldCodec<T>::toJson(v));
        return out;
    };
}

template <class T>
auto tableSetter(std::array<T, kEmoteCount> SceneController::*member) {
    return
        [member](platform::Component& c, const nlohmann::json& j, const platform::RefResolver& r) {
            // The length test must come before the loop below, which reads j[k] for all eight
            // places without a check of its own.
            if (!j.is_array() || j.size() != kEmoteCount)
                platform::throwFieldType("a list of exactly 8 entries", j);
            // Filled apart from the member, so that a bad entry changes nothing: if entry 5 has
            // the wrong type, entries 0 to 4 are dropped with this local table and the component
            // keeps its old one.
            std::array<T, kEmoteCount> table{};
            for (size_t k = 0; k < table.size(); ++k)
                platform::FieldCodec<T>::fromJson(table[k], j[k], r);
            static_cast<SceneController&>(c).*member = std::move(table);
        };
}

// The lists of each emote as JSON: null before the scene start.
template <class List, class Show>
nlohmann::json emoteLists(const std::array<std::optional<List>, kEmoteCount>& lists, Show show) {
    auto out = nlohmann::json::array();
    // There is one entry for each emote, so positions match emote numbers. Null means the list has
    // not been made yet, unlike a list that is made but still empty.
    for (const auto& l : lists) out.push_back(l ? show(*l) : nlohmann::json());
    return out;
}

}  // namespace

// The names are what scene files use, and the timers ask for "displayGifImageP2" by its string, so
// a renamed member must keep its name here or have those places changed as well. The description
// is built once, at the first call.
const platform::TypeInfo& SceneController::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<SceneController>("SceneController")
            .property(
                "frames",
                [](const platform::Component& c) {
                    return emoteLists(static_cast<const SceneController&>(c).frames, frameListJson);
                },
                refuseFrameList)
            .property(
                "frameDelays",
                [](const platform::Component& c) {
                    return emoteLists(static_cast<const SceneController&>(c).frameDelays,
                                      [](const DelayList& d) { return nlohmann::json(d); });
                },
                refuseFrameList)
            .property("gifAdrresses", tableGetter(&SceneController::gifAdrresses),
                      tableSetter(&SceneController::gifAdrresses))
            .property("index", tableGetter(&SceneController::index),
                      tableSetter(&SceneController::index))
            .field("time", &SceneController::time)
            .field("img", &SceneController::img)
            .field("ChosenGifImgPlyr1", &SceneController::ChosenGifImgPlyr1)
            .field("ChosenGifImgPlyr2", &SceneController::ChosenGifImgPlyr2)
            .field("ChosenimgPlayer1", &SceneController::ChosenimgPlayer1)
            .field("ChosenimgPlayer2", &SceneController::ChosenimgPlayer2)
            .field("radioMusic", &SceneController::radioMusic)
            .field("CurrentMusicSound", &SceneController::CurrentMusicSound)
            .field("currentMusic", &SceneController::currentMusic)
            .op("LoadGifImage", &SceneController::LoadGifImage)
            .op("displayGifImage2", &SceneController::displayGifImage2)
            .op("displayGifImage", &SceneController::displayGifImage)
            .op("displayChosenGifImgPlyr1", &SceneController::displayChosenGifImgPlyr1)
            .op("displayChosenGifImgPlyr2", &SceneController::displayChosenGifImgPlyr2)
            .op("displayGifImageP1", &SceneController::displayGifImageP1)
            .op("displayGifImageP2", &SceneController::displayGifImageP2)
            .op("pauseMusicRadio", &SceneController::pauseMusicRadio)
            .op("nextMusicRadio", &SceneController::nextMusicRadio)
            .op("AutoNextMusicRadio", &SceneController::AutoNextMusicRadio);
    return info;
}

// These paths are only defaults: gifAdrresses is a registered property, so a scene can replace the
// whole table.
SceneController::SceneController() : gifAdrresses(kGifPaths) {}

void SceneController::start() {
    for (int k = 0; k < kEmoteCount; ++k) {
        // Until this runs, DecodeGif and the display steps throw MissingReference, so LoadGifImage
        // must come after start(). Emplacing also drops whatever a list held before.
        frames[k].emplace();
        frameDelays[k].emplace();
    }
    // Answers fall due about 5, 15.3 and 25.6 seconds after the start, and so on. The answer to a
    // tap has its own timer and leaves these alone: a tap at 4 seconds is answered at about 6.5,
    // between the first two.
    invokeRepeating("displayGifImageP2", kFirstAnswerSeconds, kAnswerPeriodSeconds);
}

// The picker list must hold at least one image, or pickerImage(0) throws before either slot is
// stepped. While the first image is on, it must hold all eight, since the loop asks for each of
// them.
void SceneController::update() {
    // The picker animates only while its first image is switched on.
    if (pickerImage(0)->object().activeSelf())
        for (int k = 0; k < kEmoteCount; ++k) displayGifImage2(k);
    // kNoEmote is -1, which checkEmoteNumber would reject, so an unused slot has to be skipped
    // here.
    if (ChosenGifImgPlyr1 != kNoEmote) {
        services().log.info("ChosenGifImgPlyr1:" + std::to_string(ChosenGifImgPlyr1));
        displayChosenGifImgPlyr1(ChosenGifImgPlyr1);
    }
    // Tested apart from the first slot, because a timed answer can come before the first player
    // has sent anything. The number is not reset after a loop of the GIF, so the emote keeps
    // playing until another takes its place.
    if (ChosenGifImgPlyr2 != kNoEmote) displayChosenGifImgPlyr2(ChosenGifImgPlyr2);
}

}  // namespace emotes
