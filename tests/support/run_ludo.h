// Runs the real `ludo` binary headless on a script, for scenario tests that go through
// the process as a user would (its options, its stores, its exit).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/reflect/json.h"

namespace testing_support {

// Writes `script` to `scriptPath`, runs `ludo --headless <options> --script scriptPath`
// and returns what it wrote to stdout and stderr. Options are passed as they are, so they
// must be quoted by the caller where they hold blanks.
// When `status` is given it receives the exit status (-1 when the run failed).
inline std::string runLudo(const std::string& options, const std::string& script,
                           const std::string& scriptPath, int* status = nullptr) {
    std::ofstream(scriptPath) << script;
    const std::string command = std::string("'") + LUDO_BINARY_FOR_TESTS + "' --headless " +
                                options + " --script '" + scriptPath + "' 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int ended = pclose(p);
        if (status) *status = ended != -1 && WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    } else if (status) {
        *status = -1;
    }
    return out;
}

// Every line of the output that parses as a JSON object (a dump, prefs), in order.
inline std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) found.push_back(std::move(j));
    }
    return found;
}

}  // namespace testing_support
