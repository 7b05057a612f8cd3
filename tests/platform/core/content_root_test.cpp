/*
 * Checks how the content folder is found from the path of the running program. Each fixture test
 * lays out empty programs and content folders under a temporary folder, then compares what
 * findContentRoot returns with the folder expected. The environment variable LUDO_CONTENT_ROOT
 * overrides the search, so the fixture clears it before each test and puts it back afterwards. The
 * last test stands apart and asks for the path of the test program itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A content root is a folder holding Assets/Scenes; a program is an empty file.
void makeContent(const fs::path& root) {
    fs::create_directories(root / "Assets" / "Scenes");
}
void makeProgram(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file).put('\n');
}

class ContentRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied before the variable is unset, as the pointer from getenv need not
        // outlive that change. An empty saved_ stands for a variable that was unset or empty, and
        // TearDown leaves it unset in both cases.
        if (const char* env = getenv("LUDO_CONTENT_ROOT")) saved_ = env;
        unsetenv("LUDO_CONTENT_ROOT");
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("LUDO_CONTENT_ROOT");
        else
            setenv("LUDO_CONTENT_ROOT", saved_.c_str(), 1);
    }
    fs::path at(const std::string& rel) const {
        return (fs::path(temp_.path()) / rel).lexically_normal();
    }

    testing_support::TempFolder temp_;
    std::string saved_;
};

TEST_F(ContentRootTest, FoundFromWhereTheProgramLies) {
    // The constant is relative to the program's folder, so it is joined to usr/bin and normalised,
    // which gives a plain folder that can be both created and compared.
    const std::string installed =
        (fs::path("usr/bin") / kContentFolderFromExecutable).lexically_normal().string();
    struct Case {
        const char* what;
        std::vector<std::string> contentFolders;
        std::string program;
        std::string expected;  // relative to the temporary folder; "" : the sources
    };
    const Case cases[] = {
        {"installed under a prefix", {installed}, "usr/bin/ludo", installed},
        {"a build folder inside the sources", {"src"}, "src/build/release/ludo", "src"},
        {"the program beside its content", {"game"}, "game/ludo", "game"},
        {"installed wins over a parent holding content",
         {installed, "usr"},
         "usr/bin/ludo",
         installed},
        {"nothing found: the build's sources", {}, "elsewhere/bin/ludo", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, or content left by an earlier one could be found
        // by a later one.
        fs::remove_all(temp_.path());
        fs::create_directories(temp_.path());
        for (const std::string& folder : c.contentFolders) makeContent(at(folder));
        makeProgram(at(c.program));
        const std::string expected =
            c.expected.empty() ? std::string(LUDO_CONTENT_ROOT_FOR_TESTS) : at(c.expected).string();
        EXPECT_EQ(fs::path(findContentRoot(at(c.program).string())).lexically_normal(),
                  fs::path(expected).lexically_normal());
    }
}

TEST_F(ContentRootTest, ALinkToTheProgramFindsTheContentOfItsTarget) {
    const fs::path program = at("opt/ludo/bin/ludo");
    makeProgram(program);
    makeContent((program.parent_path() / kContentFolderFromExecutable).lexically_normal());
    fs::create_directories(at("usr/games"));
    fs::create_symlink(program, at("usr/games/ludo"));
    // Compared as strings, not as normalised paths, so the result itself must come back in normal
    // form. Nothing is laid out around usr/games: the content is found only by following the link.
    EXPECT_EQ(findContentRoot(at("usr/games/ludo").string()),
              (program.parent_path() / kContentFolderFromExecutable).lexically_normal().string());
}

TEST_F(ContentRootTest, TheEnvironmentVariableWins) {
    makeContent(at("usr/share/ludo"));
    makeProgram(at("usr/bin/ludo"));
    // The test never creates this folder: the variable's value is returned as it stands, although
    // real content lies where the program would find it.
    setenv("LUDO_CONTENT_ROOT", "/chosen/content", 1);
    EXPECT_EQ(findContentRoot(at("usr/bin/ludo").string()), "/chosen/content");
}

TEST(RunningExecutableTest, IsThisProgramWhateverItsFirstArgumentSays) {
    const std::string self = runningExecutable("ludo");
    EXPECT_TRUE(fs::path(self).is_absolute()) << self;
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
    // The argument was "ludo", so this name can only come from the system. It is the test binary's
    // name and must change along with it.
    EXPECT_EQ(fs::path(self).filename(), "test_platform_core");
}

}  // namespace
}  // namespace platform
