#include "app/headless_demo_hint.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

// The first of the candidates that is a file, as an absolute path; "" when none is.
std::string firstFile(const fs::path& root, std::initializer_list<const char*> candidates) {
    for (const char* candidate : candidates) {
        std::error_code error;
        const fs::path absolute = fs::absolute(root / candidate, error);
        if (error) continue;
        const fs::path path = fs::weakly_canonical(absolute, error);
        if (!error && fs::is_regular_file(path, error)) return path.string();
    }
    return "";
}

// The path as one word of a shell command: quoted when it holds anything but plain
// path characters.
std::string shellWord(const std::string& path) {
    const bool plain = path.find_first_not_of(
                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+") ==
                       std::string::npos;
    if (plain) return path;
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string headlessDemoHint(const std::string& contentRoot) {
    const fs::path root = contentRoot.empty() ? fs::path(".") : fs::path(contentRoot);
    const std::string script = firstFile(root, {"demo.script", "scripts/demo.script"});
    const std::string notes = firstFile(root, {"../doc/ludo/headless.md", "docs/headless.md"});
    std::string hint = "run the headless demo instead: ludo --headless";
    if (script.empty())
        hint += " --script FILE";
    else
        hint += " --scene \"Main Menu\" --script " + shellWord(script);
    if (!notes.empty()) hint += " (see " + notes + ")";
    return hint;
}

}  // namespace app
