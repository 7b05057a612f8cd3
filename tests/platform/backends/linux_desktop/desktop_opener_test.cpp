// Children started for the desktop (xdg-open for links and shares) are collected when
// they end, not left as finished children until the game exits.
#include "platform/backends/linux_desktop/desktop_opener.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// Whether `pid` is still a child of ours (running, or finished and not yet collected),
// looked at without collecting it.
bool stillOurChild(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

TEST(DesktopOpener, AChildThatEndsIsCollected) {
    const pid_t pid = platform::startDetached({"true"});
    ASSERT_GT(pid, 0);
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = !stillOurChild(pid) && errno == ECHILD;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "the finished child " << pid << " was left uncollected";
}

TEST(DesktopOpener, AProgramThatIsNotThereStartsNothing) {
    EXPECT_EQ(platform::startDetached({"no-such-program-for-ludo-tests"}), -1);
    EXPECT_EQ(platform::startDetached({}), -1);
}

}  // namespace
