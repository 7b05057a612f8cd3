// Starts the real `ludo` binary for window tests and waits for it, with a changed
// environment, a time limit and its standard error kept.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludo_test {

struct LudoRun {
    int status = -1;  // exit status; -1 when it crashed or was killed
    std::string errorOutput;
};

// Runs `program` with `args`; `env` entries replace (or, with nullopt, remove) variables
// of this process's environment. Kills it after `limitSeconds`.
LudoRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::optional<std::string>>& env,
                   double limitSeconds);

// Where a virtual display comes from: SDL's offscreen driver, or an Xvfb server.
enum class Display { Offscreen, Xvfb };
const char* displayName(Display d);
bool displayAvailable(Display d);

// Runs `ludo` with the software renderer and dummy sound on that display.
LudoRun runLudo(Display display, const std::vector<std::string>& args, const std::string& timeline,
                double limitSeconds = 120);

}  // namespace ludo_test
