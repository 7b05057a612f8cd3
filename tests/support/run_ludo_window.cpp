/*
 * Launches a program in a child process with an adjusted environment, polls until it ends or its
 * time runs out, and returns its exit status and stderr text. runLudo chooses the variables for a
 * display and hands over to runProgram, directly or by way of xvfb-run. Stderr passes through a
 * temporary file named after this process's id, so runs within one process must follow one
 * another.
 */
#include "support/run_ludo_window.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace ludo_test {

LudoRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::optional<std::string>>& env,
                   double limitSeconds) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Drops each inherited variable that env names, whether it is to be replaced or removed,
        // so the next loop adds no duplicate.
        if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [key, value] : env)
        if (value) envText.push_back(key + "=" + *value);
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), args.begin(), args.end());
    // The pointers lead into the strings' own buffers, so argText and envText must stay unchanged
    // until execve; the closing null marks the end of the list.
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (auto& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    auto argv = pointers(argText);
    auto envp = pointers(envText);

    const std::string errPath = (std::filesystem::temp_directory_path() /
                                 ("ludo-run-" + std::to_string(::getpid()) + ".err"))
                                    .string();
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) dup2(fd, 2);
        const int nul = ::open("/dev/null", O_RDWR);
        if (nul >= 0) {
            dup2(nul, 0);
            dup2(nul, 1);
        }
        setpgid(0, 0);  // its own group, so a time-out ends helpers such as Xvfb too
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    LudoRun run;
    if (child < 0) return run;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    int wstatus = 0;
    while (true) {
        // WNOHANG returns 0 while the child still runs, which leaves room for the time check.
        const pid_t done = waitpid(child, &wstatus, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > until) {
            // The negative id signals the child's whole group; a killed child fails WIFEXITED
            // below, so status stays -1.
            kill(-child, SIGKILL);
            waitpid(child, &wstatus, 0);
            run.errorOutput = "(killed after the time limit)\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    run.errorOutput += text.str();
    std::filesystem::remove(errPath);
    return run;
}

const char* displayName(Display d) {
    return d == Display::Offscreen ? "offscreen" : "xvfb";
}

bool displayAvailable(Display d) {
    return d == Display::Offscreen || std::filesystem::exists("/usr/bin/xvfb-run");
}

LudoRun runLudo(Display display, const std::vector<std::string>& args, const std::string& timeline,
                double limitSeconds) {
    std::map<std::string, std::optional<std::string>> env{
        {"SDL_RENDER_DRIVER", "software"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"LUDO_TEST_TIMELINE", timeline},
        // A start that fails says so on stderr; no error box waits for a click nobody makes.
        {"LUDO_NO_ERROR_WINDOW", "1"},
    };
    if (display == Display::Offscreen) {
        env["SDL_VIDEODRIVER"] = "offscreen";
        return runProgram(LUDO_BINARY_FOR_TESTS, args, env, limitSeconds);
    }
    // Removes any inherited value, so SDL chooses its driver itself under Xvfb.
    env["SDL_VIDEODRIVER"] = std::nullopt;
    // No shell splits these, so the server options after -s stay one argument despite their
    // blanks.
    std::vector<std::string> wrapped{"-a", "-s", "-screen 0 1280x1024x24", LUDO_BINARY_FOR_TESTS};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    return runProgram("/usr/bin/xvfb-run", wrapped, env, limitSeconds);
}

}  // namespace ludo_test
