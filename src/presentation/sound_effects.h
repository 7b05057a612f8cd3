// SoundEffects: the game's short sounds (die roll, piece step, bring-out, capture,
// reaching home, win fanfare, button tap, emote sent), played over the radio on the
// audio device's clip channels at their own volume. One lives in each scene; while it
// lives every button click plays the tap. Playing never changes anything but the sound:
// a clip that cannot be played is logged once and the game goes on in silence.
#pragma once

#include <set>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/reflect/type_info.h"

namespace presentation {

class SoundEffects : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // Loudness of every effect, 0 (silent) to 1 (as recorded); the radio plays at full.
    float volume = 0.8f;
    platform::AudioClip dieRoll{"Assets/Sounds/DiceRoll.ogg"};
    platform::AudioClip pieceStep{"Assets/Sounds/PieceStep.ogg"};
    platform::AudioClip bringOut{"Assets/Sounds/BringOut.ogg"};
    platform::AudioClip capture{"Assets/Sounds/Capture.ogg"};
    platform::AudioClip reachHome{"Assets/Sounds/ReachHome.ogg"};
    platform::AudioClip winFanfare{"Assets/Sounds/WinFanfare.ogg"};
    platform::AudioClip buttonTap{"Assets/Sounds/ButtonTap.ogg"};
    platform::AudioClip emoteSent{"Assets/Sounds/EmoteSent.ogg"};

    // Starts listening to button clicks (the tap).
    void wake() override;

    // Plays `clip` once at `volume`. Silent without an audio device.
    void play(const platform::AudioClip& clip);
    // Operation for scene controls: plays the effect named by its field name
    // ("emoteSent"); an unknown name is logged.
    void Play(std::string effect);

  private:
    std::set<std::string> failed_;  // clips already reported as unplayable
};

// The SoundEffects of the current scene, or nullptr when the scene has none.
SoundEffects* findSoundEffects(platform::Component& asker);

}  // namespace presentation
