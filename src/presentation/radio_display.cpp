/*
 * Polls the SceneController found on `controller` at each update and mirrors its state into the
 * widgets. The icons follow whether the current music source is playing, and the caption follows
 * the track index, with shownTrack_ remembering which index was last written. trackTitle keeps no
 * state, so a caption depends on nothing but the track's path.
 */
#include "presentation/radio_display.h"
#include "platform/reflect/field_codec.h"

#include <cctype>

#include "emotes/emotes_and_radio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace presentation {

std::string trackTitle(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the last dot cuts, so "a.b.ogg" gives "a.b". A dot in first place is kept, otherwise
    // ".ogg" would end up as an empty title.
    if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0)
        stem.erase(dot);
    std::string out;
    for (size_t i = 0; i < stem.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(stem[i]);
        // A capital starts a word only after a lower-case letter: "EveningTea" splits, "DJMix"
        // stays whole. After '_' or '-' the test fails, so "my_Song" gets one space, not two. The
        // unsigned casts keep bytes above 127 valid for the character tests.
        const bool wordStart =
            i > 0 && std::isupper(ch) && std::islower(static_cast<unsigned char>(stem[i - 1]));
        if (ch == '_' || ch == '-') {
            out += ' ';
            continue;
        }
        if (wordStart) out += ' ';
        out += static_cast<char>(ch);
    }
    return out;
}

const platform::TypeInfo& RadioDisplay::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<RadioDisplay>("RadioDisplay")
                                               .field("controller", &RadioDisplay::controller)
                                               .field("playIcons", &RadioDisplay::playIcons)
                                               .field("pauseIcons", &RadioDisplay::pauseIcons)
                                               .field("title", &RadioDisplay::title);
    return info;
}

void RadioDisplay::update() {
    platform::GameObject* holder = controller.get();
    auto* radio = holder ? holder->getComponent<emotes::SceneController>() : nullptr;
    if (!radio) return;
    platform::AudioSource* source = radio->CurrentMusicSound.get();
    // A missing source counts as silent, so the play icons show.
    const bool playing = source && source->isPlaying();
    for (auto& icon : playIcons)
        if (auto* o = icon.get(); o && o->activeSelf() == playing) o->setActive(!playing);
    for (auto& icon : pauseIcons)
        if (auto* o = icon.get(); o && o->activeSelf() != playing) o->setActive(playing);
    platform::Label* label = title.get();
    const int n = radio->currentMusic;
    // Without a label shownTrack_ stays as it was, so a label that turns up later still gets its
    // title.
    if (!label || n == shownTrack_) return;  // a new title only when the track changes
    shownTrack_ = n;
    const auto& tracks = radio->radioMusic;
    label->text = n >= 0 && static_cast<size_t>(n) < tracks.size()
                      ? trackTitle(tracks[static_cast<size_t>(n)].path)
                      : std::string();
}

}  // namespace presentation
