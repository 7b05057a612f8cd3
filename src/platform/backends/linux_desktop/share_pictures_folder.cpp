/*
 * Asks xdg-user-dir for the pictures folder and falls back to one under the home folder.
 * userPicturesFolder() gathers the two inputs, and choosePicturesFolder() decides from these
 * strings alone, without running a program or touching the disk. An empty string means "no answer"
 * at each stage.
 */
#include "platform/backends/linux_desktop/internal/share_pictures_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace platform {

namespace {

// Runs `xdg-user-dir PICTURES` with its output into a pipe; "" when it is not there or
// fails. The program only reads a small config file, so waiting for it is brief.
std::string askXdgUserDir() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "";
    std::string program = "xdg-user-dir";
    std::string which = "PICTURES";
    char* argv[] = {program.data(), which.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in the order they are added: the pipe's write end must be copied
    // to standard output before the original is closed.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before reading, or read() would never see the
    // end of the output.
    close(pipeEnds[1]);

    std::string output;
    if (started) {
        char buffer[512];
        for (;;) {
            const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
            // Once 8192 bytes are held, further output is still read but thrown away, so the child
            // does not block on a full pipe.
            if (n > 0 && output.size() < 8192) {
                output.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || (n < 0 && errno != EINTR)) {
                break;
            }
        }
    }
    close(pipeEnds[0]);
    if (!started) return "";
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    return output;
}

// Line ends and spaces go first, then slashes: "/home/u/" with a newline becomes "/home/u", while
// a lone "/" stays.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string choosePicturesFolder(const std::string& xdgUserDirOutput, const std::string& home) {
    const std::string homeFolder = trimmed(home);
    const std::string told = trimmed(xdgUserDirOutput);
    // Both sides are trimmed, so an answer of "/home/u/" counts as the home folder "/home/u" and
    // gives "/home/u/Pictures".
    if (!told.empty() && told.front() == '/' && told != homeFolder &&
        told.find('\n') == std::string::npos)
        return told;
    if (homeFolder.empty() || homeFolder.front() != '/') return "";
    return homeFolder + "/Pictures";
}

std::string userPicturesFolder() {
    const char* home = std::getenv("HOME");
    return choosePicturesFolder(askXdgUserDir(), home ? home : "");
}

}  // namespace platform
