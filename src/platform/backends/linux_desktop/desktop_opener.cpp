#include "platform/backends/linux_desktop/desktop_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

pid_t startDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return -1;
    // The opener hands the link to a browser and ends soon; its waiter collects it then.
    // A detached grandchild (the browser) is not ours to wait for.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

void openWithDesktopOpener(const std::string& url) {
    // argv is passed as it is: no shell sees the URL, so it cannot become a command.
    startDetached({"xdg-open", url});
}

}  // namespace platform
