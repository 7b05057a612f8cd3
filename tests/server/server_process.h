// The real ludo-server started by a test on loopback: any free port (read back from
// --port-file), its own data folder, stopped by its process id (SIGTERM, or SIGKILL to
// test a crash) and started again on the same folder.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace server::testing {

class ServerProcess {
  public:
    explicit ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extra = {})
        : dataDir_(std::move(dataDir)), extra_(std::move(extra)) {
        start();
    }
    ~ServerProcess() { stop(SIGKILL); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    void start() {
        const auto portFile = dataDir_.string() + ".port";
        std::filesystem::remove(portFile);
        std::vector<std::string> args{LUDO_SERVER_FOR_TESTS, "--port", "0", "--host", "127.0.0.1",
                                      "--data-dir", dataDir_.string(), "--port-file", portFile,
                                      "--computer-delay-ms", "2",
                                      // Bots act at once, faster than people can.
                                      "--message-rate", "1000", "--message-burst", "1000"};
        args.insert(args.end(), extra_.begin(), extra_.end());
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            std::freopen("/dev/null", "w", stdout);
            execv(argv[0], argv.data());
            _exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(portFile);
            unsigned p = 0;
            if (in >> p && p > 0) {
                port_ = static_cast<unsigned short>(p);
                return;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("ludo-server exited at start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        throw std::runtime_error("ludo-server did not start listening within 20 s");
    }

    // Stops it with `signal` and waits; the exit status (or -signal).
    int stop(int signal) {
        if (pid_ <= 0) return 0;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    unsigned short port() const { return port_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

  private:
    std::filesystem::path dataDir_;
    std::vector<std::string> extra_;
    pid_t pid_ = -1;
    unsigned short port_ = 0;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludo-server-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove(path_.string() + ".port", ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace server::testing
