#include "platform/backends/sdl/error_window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace platform::sdl {

namespace {

// SDL's box does not wrap its text: lines of at most about this many characters, broken
// at blanks (a longer word, such as a path, keeps a line of its own).
constexpr size_t kLineLength = 64;

std::string wrapped(const std::string& message) {
    std::string out, line, word;
    auto endWord = [&] {
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > kLineLength) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (const char c : message + " ") {
        if (c == ' ' || c == '\n') {
            endWord();
            if (c == '\n') {
                out += line + "\n";
                line.clear();
            }
        } else {
            word += c;
        }
    }
    return out + line;
}

}  // namespace

bool showErrorWindow(const std::string& title, const std::string& message) {
    if (std::getenv("LUDO_NO_ERROR_WINDOW")) return false;
    // Without a started video SDL talks to the display itself (X11 directly, or a helper
    // on Wayland); where there is none, it fails at once.
    // The message starts as a line of the log does; in a window it reads as a sentence.
    std::string text = wrapped(message);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

}  // namespace platform::sdl
