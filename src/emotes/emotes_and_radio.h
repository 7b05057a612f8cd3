// SceneController: the match scene's emotes and music radio, one per match scene.
//
// Emotes: eight animated GIF emotes, each decoded into its own frame list by
// LoadGifImage (which the scene binds; it needs the scene to have started), and the
// display steps that play an emote on its picker image or on one of the two players'
// emote slots. All display steps share one time accumulator; each emote keeps its own
// frame index.
//
// Exchange: a tap on picker image k calls displayGifImageP1(k), which puts emote k in
// the first player's slot and asks for an answer 2.5 s later; the second player's slot
// answers with a random emote (never the last one), then, from the scene start, after
// 5 s and every 10.3 s. Every frame the visible picker images and both slots animate.
// In an online match the exchange goes through the room instead (relayEmotes).
//
// Radio: a list of tracks on one audio source with a play/pause toggle, next and
// previous, and an automatic next for when a track has ended.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "emotes/gif_playback.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace emotes {

inline constexpr int kEmoteCount = 8;
inline constexpr double kFirstAnswerSeconds = 5.0;
inline constexpr double kAnswerPeriodSeconds = 10.3;
inline constexpr double kAnswerDelaySeconds = 2.5;
inline constexpr int kNoEmote = -1;

class SceneController : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    SceneController();

    // --- Emote tables ---
    // The lists of each emote; absent until the scene starts, then empty until decoded.
    std::array<std::optional<FrameList>, kEmoteCount> frames;
    std::array<std::optional<DelayList>, kEmoteCount> frameDelays;
    std::array<std::string, kEmoteCount> gifAdrresses;  // content path of each emote
    std::array<int, kEmoteCount> index{};               // each emote's frame index
    float time = 0;  // the one accumulator of every emote display step
    std::vector<platform::Handle<platform::Image>> img;  // picker image of each emote

    // --- Exchange ---
    int ChosenGifImgPlyr1 = kNoEmote;  // emote in the first player's slot
    int ChosenGifImgPlyr2 = kNoEmote;  // emote in the second player's slot
    platform::Handle<platform::Image> ChosenimgPlayer1;
    platform::Handle<platform::Image> ChosenimgPlayer2;

    // --- Radio ---
    std::vector<platform::AudioClip> radioMusic;  // the tracks in radio order
    platform::Handle<platform::AudioSource> CurrentMusicSound;
    int currentMusic = 0;  // the current track

    // Gives every emote new empty lists and starts the timed answers.
    void start() override;
    // Animates the picker (when its first image's own flag is set) and both slots.
    void update() override;

    // Reads emote 0 to 7 in turn and decodes each. A file that cannot be read, or a GIF
    // that fails, ends the whole operation (thrown): the emotes before it stay loaded,
    // the failing one keeps the frames decoded before the failure, the rest stay empty.
    void LoadGifImage();
    // Resets the emote's frame index, then appends the file's frames and delays to its
    // lists. Throws MissingReference before the scene has started, GifError on a bad file.
    void DecodeGif(std::vector<uint8_t> bytes, int arrayNumber);

    // The display step of one emote on its picker image, only while that image's object
    // has its own active flag set; without the test; and on each player's slot. Each
    // throws IndexOutOfRange for a number outside 0 to 7 or a missing picker image.
    void displayGifImage2(int arrayNumber);
    void displayGifImage(int arrayNumber);
    void displayChosenGifImgPlyr1(int arrayNumber);
    void displayChosenGifImgPlyr2(int arrayNumber);

    // The first player sends emote ChosenGifImgP1 (0 to 7; anything else throws and
    // changes nothing): the slot takes the picture the picker image shows now, and an
    // answer follows 2.5 s later.
    void displayGifImageP1(int ChosenGifImgP1);
    // The second player's slot answers with a random emote from 0 to (picker images - 2).
    void displayGifImageP2();

    // Online play: the player's emotes go to `send` (the other players of the room see
    // them) instead of drawing an answer, and no timed answers come any more; what the
    // others send is shown with showOthersEmote. Without a relay (every local match) the
    // exchange is as above.
    void relayEmotes(std::function<void(int)> send);
    // Another player's emote k (0 to 7; anything else throws) in the second slot.
    void showOthersEmote(int k);

    // Pauses a playing radio, otherwise plays it.
    void pauseMusicRadio();
    // "right": next track, "left": previous one, anything else: the same; past either
    // end back to the first track. Sets the track on the source and plays it.
    void nextMusicRadio(std::string btnDirection);
    // When the source is not playing, moves to the next track (after the last, the
    // first) and plays it.
    void AutoNextMusicRadio();

  private:
    std::function<void(int)> relay_;
    // The display step of emote k on `target`, with the shared accumulator.
    void displayEmote(int k, const platform::Handle<platform::Image>& target);
    // Puts what picker image k shows now into a player's slot.
    void copyPickerToSlot(int k, const platform::Handle<platform::Image>& slot);
    const platform::Handle<platform::Image>& pickerImage(int k) const;
    // Keeps currentMusic on a track, then sets it on the source and plays it.
    void playCurrentTrack();
};

// Throws IndexOutOfRange unless 0 <= k < kEmoteCount.
void checkEmoteNumber(int k);

}  // namespace emotes
