// Splits a script line into words: blanks separate, double quotes group words
// ("Main Menu Manager"); a line whose first word starts with # is a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// The words of a line; nullopt with `error` set when a quote is not closed.
std::optional<std::vector<std::string>> splitScriptLine(const std::string& line,
                                                        std::string& error);

}  // namespace app
