// The emote exchange of SceneController: the first player's sends and the second
// player's answers.
#include "emotes/emotes_and_radio.h"

#include <utility>

#include "platform/core/random.h"
#include "platform/core/services.h"

namespace emotes {

void SceneController::copyPickerToSlot(int k, const platform::Handle<platform::Image>& slot) {
    const platform::Image& picker = *pickerImage(k);
    platform::Image& target = *slot;
    // The frame the picker shows now, or its still picture when the emote has no frames.
    target.texture = picker.texture;
    target.picture = picker.picture;
}

void SceneController::displayGifImageP1(int ChosenGifImgP1) {
    checkEmoteNumber(ChosenGifImgP1);
    ChosenGifImgPlyr1 = ChosenGifImgP1;
    copyPickerToSlot(ChosenGifImgP1, ChosenimgPlayer1);
    if (relay_) {
        relay_(ChosenGifImgP1);
        return;
    }
    invoke("displayGifImageP2", kAnswerDelaySeconds);
}

void SceneController::relayEmotes(std::function<void(int)> send) {
    relay_ = std::move(send);
    cancelInvoke();  // the timed answers of a local match
}

void SceneController::showOthersEmote(int k) {
    checkEmoteNumber(k);
    ChosenGifImgPlyr2 = k;
    copyPickerToSlot(k, ChosenimgPlayer2);
}

void SceneController::displayGifImageP2() {
    // From 0 to (picker images - 2), both included: the last emote never answers.
    const int answer = services().random.range(0, static_cast<int>(img.size()) - 1);
    checkEmoteNumber(answer);
    ChosenGifImgPlyr2 = answer;
    copyPickerToSlot(answer, ChosenimgPlayer2);
}

}  // namespace emotes
