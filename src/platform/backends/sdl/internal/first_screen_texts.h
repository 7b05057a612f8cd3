// The texts the first screen of a start drew, kept in a small file beside the profile so
// that the next start renders them on a thread of their own while the game loads,
// instead of in its first frame. The file is only a hint: a text that is not in it is
// rendered when it is drawn, as always, and a missing or damaged file costs nothing but
// that. It is safe to delete.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/sdl/internal/text_renderer.h"

namespace platform::sdl {

// The file's text for these requests: a header line, then one request a line.
std::string formatFirstScreenTexts(const std::vector<TextRequest>& requests);
// The requests of a file's text. Lines that cannot be read, or whose numbers are out of
// range, are left out; a text without the header gives none.
std::vector<TextRequest> parseFirstScreenTexts(std::string_view text);

// Texts rendered ahead of the window, and the file's text they came from.
struct PrerenderedTexts {
    std::unique_ptr<TextRenderer> renderer;  // null when nothing was rendered
    std::string kept;                        // the file as read ("" when there was none)
};

// Reads the file at `path` and renders its texts into a renderer of their own (surfaces,
// no textures yet), stopping early once `stop` is set. Runs on any thread while no other
// thread uses SDL_ttf.
PrerenderedTexts prerenderFirstScreen(const std::string& path, const std::atomic<bool>& stop);

// Writes `text` to `path` through a temporary file (Files::writeAtomically), so that the
// file is whole or absent.
bool writeFirstScreenTexts(const std::string& path, const std::string& text, std::string& error);

}  // namespace platform::sdl
