// The emote tables of SceneController: decoding the eight GIFs and the display steps.
#include "emotes/emotes_and_radio.h"

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/services.h"

namespace emotes {

// Loads the emotes' GIFs into one frame list and one delay list each, and plays them on picker
// images and player slots. LoadGifImage reads the paths in table order and passes the bytes to
// DecodeGif; the four display operations all end in displayEmote, which picks the emote's lists
// and frame index. The lists must have been made by start() first. The number check here guards
// the fixed tables: 0 and 7 pass, -1 and 8 throw.
void checkEmoteNumber(int k) {
    if (k < 0 || k >= kEmoteCount)
        throw platform::IndexOutOfRange("emote number " + std::to_string(k) + " is outside 0 to " +
                                        std::to_string(kEmoteCount - 1));
}

namespace {

// The lists of emote k; they are made when the scene starts.
template <class List>
List& listOf(std::array<std::optional<List>, kEmoteCount>& lists, int k) {
    // The index is not checked here, so callers run checkEmoteNumber first.
    auto& list = lists[static_cast<size_t>(k)];
    if (!list) throw platform::MissingReference("the emote lists are made when the scene starts");
    return *list;
}

}  // namespace

void SceneController::LoadGifImage() {
    for (int k = 0; k < kEmoteCount; ++k) {
        const std::string& path = gifAdrresses[static_cast<size_t>(k)];
        platform::ReadResult file = services().files.readAll(path);
        if (!file.ok()) throw GifError("cannot read the emote " + path + ": " + file.error);
        try {
            DecodeGif(std::move(file.bytes), k);
        } catch (const GifError& e) {
            // Adds the path, which DecodeGif does not know, and ends the loop, so later emotes are
            // not read.
            throw GifError(path + ": " + e.what());
        }
    }
}

void SceneController::DecodeGif(std::vector<uint8_t> bytes, int arrayNumber) {
    checkEmoteNumber(arrayNumber);
    // Playback begins again at the first frame, as an index kept from earlier playing has no
    // meaning for a new decode.
    index[static_cast<size_t>(arrayNumber)] = 0;
    decodeGifInto(std::move(bytes), listOf(frames, arrayNumber), listOf(frameDelays, arrayNumber));
}

const platform::Handle<platform::Image>& SceneController::pickerImage(int k) const {
    // Checked against the picker list and not kEmoteCount, since the scene sets that list's
    // length. With six images, emote 7 is a valid number but throws here.
    if (k < 0 || static_cast<size_t>(k) >= img.size())
        throw platform::IndexOutOfRange("there is no picker image for emote " + std::to_string(k));
    return img[static_cast<size_t>(k)];
}

void SceneController::displayEmote(int k, const platform::Handle<platform::Image>& target) {
    checkEmoteNumber(k);
    const auto e = static_cast<size_t>(k);
    // The frame index belongs to the emote and not to the target, so an emote seen in the picker
    // and in a slot uses the same index in both.
    displayStep(listOf(frames, k), listOf(frameDelays, k), index[e], time,
                static_cast<float>(services().clock.deltaTime), target);
}

void SceneController::displayGifImage2(int arrayNumber) {
    const auto& picker = pickerImage(arrayNumber);
    if (picker->object().activeSelf()) displayEmote(arrayNumber, picker);
}

void SceneController::displayGifImage(int arrayNumber) {
    displayEmote(arrayNumber, pickerImage(arrayNumber));
}

void SceneController::displayChosenGifImgPlyr1(int arrayNumber) {
    // Needs no picker image, so a slot can play an emote even if the picker list is too short for
    // it.
    displayEmote(arrayNumber, ChosenimgPlayer1);
}

void SceneController::displayChosenGifImgPlyr2(int arrayNumber) {
    displayEmote(arrayNumber, ChosenimgPlayer2);
}

}  // namespace emotes
