// Command-line options of the `ludo` executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool help = false;
    bool version = false;  // print the version and exit
    bool headless = false;
    std::string script;                     // headless: script file, "-" for stdin
    std::optional<uint64_t> seed;           // reproducible random draws
    std::string dataDir;                    // "" : the platform's data folder
    std::string contentRoot;                // "" : found from the executable's place
    std::string scene = "MainMenu";         // first scene
    int windowWidth = 0, windowHeight = 0;  // 0: about 90% of the screen's height
    bool noAds = false;                     // turn the ads layer off
    bool memoryPrefs = false;               // keep preferences in memory only
    bool verbose = false;                   // desktop: every log line on stderr
    std::string screenshot;                 // desktop: save a frame to this PNG and quit
    double screenshotAfter = 2.0;           // seconds of game time before that frame
    std::string screenshotScript;           // desktop: a script run before the screenshot
    std::string server;                     // "" : the room server of the settings
};

// Parses argv. On a bad option, returns nullopt and writes why into `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
// The --help text, listing every option.
std::string usage();

}  // namespace app
