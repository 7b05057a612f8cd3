/*
 * Simulates the music channel as a position that grows towards a length. load() learns a file's
 * length once and caches it for playMusic(), playClip() and lengthOf(); advance() moves the
 * position and raises an end flag, which takeMusicEnded() hands over a single time. Accepted
 * tracks and clips are listed in order, and installHeadlessAudio() ties the device and its record
 * to the engine.
 */
#include "platform/backends/headless/headless_audio_device.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "platform/audio/audio_length.h"
#include "platform/audio/ogg_vorbis.h"
#include "platform/reflect/json.h"

namespace platform::headless {

namespace {

bool namedOgg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // The cast matters because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ogg";
}

bool startsAsOgg(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

}  // namespace

bool HeadlessAudioDevice::load(const std::string& path, const char* kind, double& seconds) {
    // Only successes are cached: a refused file is read again on the next request, while an
    // accepted one keeps its first length even if the file changes later.
    if (auto it = lengths_.find(path); it != lengths_.end()) {
        seconds = it->second;
        return true;
    }
    ReadResult r = files_.readAll(path);
    if (!r.ok()) {
        error_ = std::string("cannot read the ") + kind + " " + path + ": " + r.error;
        return false;
    }
    const auto length = audioLengthSeconds(r.bytes);
    // An Ogg file is read by the desktop's own decoder, as the desktop reads it: one that
    // it refuses (random bytes, a file cut within its headers) is refused here too, in
    // the same words, and so is one whose length cannot be read.
    if (namedOgg(path) || startsAsOgg(r.bytes)) {
        std::string why;
        // The decoder is opened only for its verdict and destroyed at once, so nothing refers to
        // the bytes after this test.
        if (!OggVorbisDecoder::open(r.bytes, why)) {
            error_ = std::string("cannot read the ") + kind + " " + path + ": " + why;
            return false;
        }
        if (!length) {
            error_ = std::string("cannot read the ") + kind + " " + path +
                     ": an Ogg Vorbis stream without a length";
            return false;
        }
    }
    // Only a file that is not Ogg can lack a length here, for instance a WAV without a data chunk;
    // it gets the default.
    seconds = length.value_or(kDefaultTrackSeconds);
    lengths_[path] = seconds;
    return true;
}

bool HeadlessAudioDevice::playMusic(const std::string& path) {
    // Whatever played before stops first, as on the desktop.
    state_ = State::Stopped;
    // Drops an end not yet taken, which would otherwise be reported for the new track. As this
    // comes before load(), a refused file leaves the channel stopped, with `track_` still naming
    // the last accepted track.
    ended_ = false;
    double seconds = 0;
    if (!load(path, "track", seconds)) return false;
    track_ = path;
    position_ = 0;
    length_ = seconds;
    state_ = State::Playing;
    tracksStarted_.push_back(path);
    return true;
}

void HeadlessAudioDevice::pauseMusic() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void HeadlessAudioDevice::resumeMusic() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void HeadlessAudioDevice::stopMusic() {
    state_ = State::Stopped;
    ended_ = false;
}

bool HeadlessAudioDevice::takeMusicEnded() {
    return std::exchange(ended_, false);
}

bool HeadlessAudioDevice::playClip(const std::string& path, float /*volume*/) {
    double seconds = 0;
    if (!load(path, "clip", seconds)) return false;
    clipsPlayed_.push_back(path);
    return true;
}

double HeadlessAudioDevice::lengthOf(const std::string& path) {
    double seconds = 0;
    return load(path, "track", seconds) ? seconds : 0;
}

void HeadlessAudioDevice::advance(double dt) {
    // Written as !(dt > 0) so that a NaN step is turned away along with zero and negative ones.
    if (state_ != State::Playing || !(dt > 0)) return;
    position_ += dt;
    if (position_ >= length_) {
        // With a length of 2.0, a step of 0.25 from 1.9 reaches 2.15 and is cut back to 2.0, so
        // the recorded position never passes the length.
        position_ = length_;
        state_ = State::Stopped;
        ended_ = true;
    }
}

nlohmann::json HeadlessAudioDevice::record() const {
    // Indexed by the value of State, so the names must stay in the order of that enum.
    static const char* const kStates[] = {"stopped", "playing", "paused"};
    nlohmann::json j = {{"track", track_},
                        {"state", kStates[static_cast<int>(state_)]},
                        {"position", position_},
                        {"length", length_},
                        {"tracksStarted", tracksStarted_},
                        {"clipsPlayed", clipsPlayed_}};
    if (musicVolume() != 100) j["musicVolume"] = musicVolume();
    return j;
}

void installHeadlessAudio(Engine& engine) {
    auto device = std::make_shared<HeadlessAudioDevice>(engine.files());
    // Installed under the base type, which is the type AudioSource asks the facilities for.
    engine.facilities().install<AudioDevice>(device);
    // The recorder holds a weak reference so that it does not keep the device alive; once the
    // device is gone, the entry is null.
    std::weak_ptr<HeadlessAudioDevice> weak = device;
    engine.addRecorder("audio", [weak]() -> nlohmann::json {
        if (auto d = weak.lock()) return d->record();
        return nullptr;
    });
}

}  // namespace platform::headless
