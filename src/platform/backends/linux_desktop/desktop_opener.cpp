#include "platform/backends/linux_desktop/desktop_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

void openWithDesktopOpener(const std::string& url) {
    // argv is passed as it is: no shell sees the URL, so it cannot become a command.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) {
        // Reap it without waiting for the browser: a detached grandchild is not ours.
        waitpid(pid, nullptr, WNOHANG);
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace platform
