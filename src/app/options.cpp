/*
 * Turns the command line into one Options value, or into a single error message. The parse walks
 * argv once from left to right, and an option that takes a value also consumes the word after it.
 * The first bad option ends the parse, so no half-filled Options gets out. Checks on one value
 * happen where it is read; the check that involves two options waits until the loop is over, which
 * lets them come in either order.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace app {

// The defaults named here are typed by hand, so a changed default in Options, such as the 2
// seconds of screenshotAfter, has to be changed in this text too.
std::string usage() {
    return R"(Usage: ludo [options]
  A game of Ludo for two to four people on one device, or one person against the computer.

Options:
  --help                 show this text and exit
  --version              print the version and exit
  --headless             run without a window; reads a script (see docs/headless.md)
  --script FILE          headless: the script to run, "-" for standard input
  --seed N               make every random draw of the run reproducible
  --data-dir DIR         folder for the saved profile and screenshots
                         (default: $XDG_DATA_HOME/ludo or ~/.local/share/ludo)
  --memory-prefs         keep the profile in memory only (nothing is saved)
  --content-root DIR     folder that holds Assets/ (default: found from the program's
                         place: ../share/ludo when installed, the sources when built)
  --scene NAME           first scene (default: "MainMenu")
  --window WIDTHxHEIGHT  window size in pixels (default: 90% of the screen's height)
  --no-ads               turn the ads layer off
  --verbose              desktop: print every log line, not only warnings and errors
  --screenshot FILE      desktop: save one frame to FILE (PNG) and quit
  --screenshot-after S   seconds of game time before that frame (default 2)
  --screenshot-script F  desktop: run the headless script F first, then take the frame
  --server URL           the room server for "Play with friends" (ws://HOST:PORT/ws;
                         default: the one in Settings, else ws://127.0.0.1:8080/ws)
)";
}

namespace {

// Succeeds only when the whole text is a decimal number that fits: std::from_chars stops at the
// first character it can't use, so "12" passes, while "12a" leaves p short of end. Empty text, a
// leading blank or plus sign, and overflow fail as well.
bool parseInt(const char* s, long long& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value, so the loop's own ++i then steps past it. The next word is
        // taken whatever it looks like, which is how "--script -" gets its dash. With no word left
        // it sets error, and callers only have to return nullopt.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--memory-prefs") {
            o.memoryPrefs = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--script" || a == "--data-dir" || a == "--content-root" ||
                   a == "--scene" || a == "--screenshot" || a == "--screenshot-script" ||
                   a == "--server") {
            const char* v = value();
            if (!v) return std::nullopt;
            // One branch serves all the text options; a new one needs its name in the condition
            // above and its own assignment here.
            if (a == "--script") o.script = v;
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--content-root") o.contentRoot = v;
            if (a == "--scene") o.scene = v;
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--screenshot-script") o.screenshotScript = v;
            if (a == "--server") o.server = v;
        } else if (a == "--seed") {
            const char* v = value();
            long long n = 0;
            if (!v) return std::nullopt;
            // The null check has to come before this, as parseInt calls strlen on its argument.
            // Zero is a valid seed.
            if (!parseInt(v, n) || n < 0) {
                error = "--seed needs a whole number >= 0, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--screenshot-after") {
            const char* v = value();
            if (!v) return std::nullopt;
            try {
                // std::stod ignores whatever follows the number, so used is compared with the full
                // length: "2s" gives used 1 against length 2 and is refused. The throw shares the
                // catch with stod's own exceptions for text without a number or out of range.
                size_t used = 0;
                o.screenshotAfter = std::stod(v, &used);
                if (used != std::strlen(v) || o.screenshotAfter < 0) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                error = "--screenshot-after needs seconds, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--window") {
            const char* v = value();
            if (!v) return std::nullopt;
            const std::string s = v;
            const auto x = s.find('x');
            long long w = 0, h = 0;
            // The test for a missing x must stay first, because the substr calls rely on its
            // position. "800x600" splits into 800 and 600; "800x600x2" fails since "600x2" is no
            // whole number. The upper limit also keeps both casts to int below in range.
            if (x == std::string::npos || !parseInt(s.substr(0, x).c_str(), w) ||
                !parseInt(s.substr(x + 1).c_str(), h) || w < 100 || h < 100 || w > 16384 ||
                h > 16384) {
                error = "--window needs WIDTHxHEIGHT in pixels (100 to 16384), not \"" + s + "\"";
                return std::nullopt;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else {
            error = "unknown option \"" + a + "\" (see ludo --help)";
            return std::nullopt;
        }
    }
    // Only --headless demands a script; --script without it passes here.
    if (o.headless && o.script.empty()) {
        error = "--headless needs --script FILE (or - for standard input)";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
