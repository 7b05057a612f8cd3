// The advice of a start with no display: the demo script and the runner's notes where
// they lie beside the content, installed or in a source tree.
#include "app/headless_demo_hint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x\n";
}

TEST(HeadlessDemoHint, NamesTheDemoAndTheNotesOfEachLayout) {
    const testing_support::TempFolder folder;
    const fs::path root = fs::canonical(folder.path());
    // Installed: <prefix>/share/ludo is the content root, the notes in share/doc/ludo.
    touch(root / "usr/share/ludo/demo.script");
    touch(root / "usr/share/doc/ludo/headless.md");
    // A source tree: the content root is the tree itself.
    touch(root / "src/scripts/demo.script");
    touch(root / "src/docs/headless.md");
    struct Case {
        fs::path contentRoot, script, notes;
    } cases[] = {
        {root / "usr/share/ludo", root / "usr/share/ludo/demo.script",
         root / "usr/share/doc/ludo/headless.md"},
        {root / "src", root / "src/scripts/demo.script", root / "src/docs/headless.md"},
    };
    for (const Case& c : cases) {
        const std::string hint = app::headlessDemoHint(c.contentRoot.string());
        EXPECT_NE(hint.find("ludo --headless --scene \"Main Menu\" --script " + c.script.string() +
                            " (see " + c.notes.string() + ")"),
                  std::string::npos)
            << hint;
    }
}

TEST(HeadlessDemoHint, WithNeitherFileNamesAPlaceholderAndAPathWithBlanksIsQuoted) {
    const testing_support::TempFolder folder;
    const fs::path root = fs::canonical(folder.path());
    EXPECT_EQ(app::headlessDemoHint((root / "missing").string()),
              "run the headless demo instead: ludo --headless --script FILE");
    touch(root / "my game/demo.script");
    const std::string hint = app::headlessDemoHint((root / "my game").string());
    EXPECT_NE(hint.find("--script '" + (root / "my game/demo.script").string() + "'"),
              std::string::npos)
        << hint;
}

}  // namespace
