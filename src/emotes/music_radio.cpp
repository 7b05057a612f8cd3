// The music radio of SceneController: play/pause, next and previous, automatic next.
#include "emotes/emotes_and_radio.h"

#include "platform/core/errors.h"

namespace emotes {

void SceneController::playCurrentTrack() {
    // Past either end goes back to the first track, never round to the last.
    if (currentMusic < 0 || static_cast<size_t>(currentMusic) >= radioMusic.size())
        currentMusic = 0;
    if (radioMusic.empty()) throw platform::IndexOutOfRange("the radio has no tracks");
    platform::AudioSource& source = *CurrentMusicSound;
    source.setClip(radioMusic[static_cast<size_t>(currentMusic)]);
    source.play();
}

void SceneController::pauseMusicRadio() {
    platform::AudioSource& source = *CurrentMusicSound;
    if (source.isPlaying())
        source.pause();
    else
        source.play();
}

void SceneController::nextMusicRadio(std::string btnDirection) {
    if (btnDirection == "right")
        ++currentMusic;
    else if (btnDirection == "left")
        --currentMusic;
    playCurrentTrack();
}

void SceneController::AutoNextMusicRadio() {
    if (CurrentMusicSound->isPlaying()) return;
    ++currentMusic;
    playCurrentTrack();
}

}  // namespace emotes
