// Opening the desktop's sound output, without SDL types, for the executable.
#pragma once

#include <memory>

#include "platform/audio_device.h"
#include "platform/files.h"
#include "platform/log.h"

namespace platform::sdl {

// Opens the sound output: the default device, else (no sound device) SDL's dummy
// driver, which keeps the time of tracks but is silent, else a device that plays
// nothing. Says once in `log` when there is no sound. Never fails. `files` resolves the
// content paths of tracks and clips and must outlive the device.
std::shared_ptr<AudioDevice> openAudioDevice(const Files& files, Log& log);

}  // namespace platform::sdl
