// The desktop's start-up failures: each goes to stderr and, the same words, to a window
// of its own (recorded here in place of SDL's message box); a profile in use by another
// running game brings nothing of the game up. Headless runs print only.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/launcher.h"
#include "platform/prefs/profile_lock.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and runs the real launcher inside the test process,
// with its messages collected.
class StartFailureTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ludo_start_XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the buffer must be writable, and
        // afterwards it holds the path of the new folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        work_ = pattern;
        // No display: a window that the start opens fails at once, as on a machine
        // without one, and the failure is still what is reported.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // SDL's dummy driver lets audio start on a machine without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { fs::remove_all(work_); }

    // What one start left behind: its exit status, its stderr text and the messages meant for a
    // window, in order.
    struct Start {
        int status = 0;
        std::string err;
        std::vector<std::string> windows;
    };
    // Takes the arguments by value, because argv needs writable characters that outlive the call
    // to launch.
    Start start(std::vector<std::string> args) {
        args.insert(args.begin(), "ludo");
        args.insert(args.end(), {"--content-root", LUDO_CONTENT_ROOT_FOR_TESTS, "--no-ads"});
        // The pointers lead into the strings of args, so args must not change from here on. The
        // closing null pointer is not counted in argc.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::ostringstream out, err;
        Start s;
        s.status = app::launch(static_cast<int>(args.size()), argv.data(), out, err,
                               [&](const std::string& message) { s.windows.push_back(message); });
        s.err = err.str();
        return s;
    }

    fs::path work_;
};

TEST_F(StartFailureTest, AProfileInUseIsShownAndNothingOfTheGameComesUp) {
    const fs::path data = work_ / "data";
    // Held until the test ends, so both starts below meet a profile that is already locked.
    platform::ProfileLock otherGame(data.string());
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "desktop");
        std::vector<std::string> args = {"--data-dir", data.string()};
        // An empty script, so a headless run would have nothing to play if it got past the lock.
        if (headless) args.insert(args.end(), {"--headless", "--script", "/dev/null"});
        const Start s = start(args);
        EXPECT_EQ(s.status, 1);
        const std::string said = "the profile in \"" + data.string() +
                                 "\" is in use by another running game; close that game "
                                 "first, then start this one again";
        EXPECT_EQ(s.err, "ludo: " + said + "\n");
        EXPECT_EQ(s.windows, headless ? std::vector<std::string>{} : std::vector{said});
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a window was begun";
        // The lock file is the folder's sole entry, which shows that the start stopped before it
        // made a preference store.
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(data), {}),
                  std::vector<fs::path>{data / "profile.lock"});
    }
}

TEST_F(StartFailureTest, EveryOtherFailureOfTheDesktopsStartIsShownTooInItsOwnWords) {
    const fs::path damaged = work_ / "damaged";
    fs::create_directories(damaged);
    // Plain text under the store's file name, so the file exists but cannot be opened as a
    // database.
    std::ofstream(damaged / "prefs.sqlite3") << "my notes, not a store\n";
    const fs::path notAFolder = work_ / "file";
    // A regular file stands where a parent folder is needed, so creating "data" below it must
    // fail.
    std::ofstream(notAFolder) << "a file where the data folder should be";
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"a damaged store", {"--data-dir", damaged.string()}, "is not a SQLite database"},
        {"a folder that cannot be made",
         {"--data-dir", (notAFolder / "data").string()},
         "cannot be used (making its folder"},
        {"a missing first scene", {"--memory-prefs", "--scene", "No Such Scene"}, "No Such Scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Start s = start(c.args);
        EXPECT_EQ(s.status, 1) << s.err;
        // Stops here on a wrong count, because the lines below read the first window's text.
        ASSERT_EQ(s.windows.size(), 1u) << s.err;
        EXPECT_NE(s.windows[0].find(c.said), std::string::npos) << s.windows[0];
        // stderr must begin with the window's text behind "ludo: ", and may go on after it. The
        // window's own text carries no such prefix.
        EXPECT_EQ(s.err.find("ludo: " + s.windows[0]), 0u) << s.err;
        EXPECT_EQ(s.windows[0].find("ludo: "), std::string::npos) << s.windows[0];
    }
}

}  // namespace
