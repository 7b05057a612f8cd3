#pragma once
// A real `nats-server -js` for a test: on a loopback port of its own choosing (read
// back from its ports file), its store in a temporary folder, stopped by its process id.
// `stop()` then `startAgain()` (or `restart()`) keep its port and store.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace cluster_test {

class NatsServerProcess {
  public:
    NatsServerProcess() {
        char pattern[] = "/tmp/ludo-nats-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
        dir_ = pattern;
        start("-1");
    }
    ~NatsServerProcess() {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string url() const { return "nats://127.0.0.1:" + std::to_string(port_); }
    pid_t pid() const { return pid_; }
    std::string folder() const { return dir_.string(); }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    /// Starts it again after stop(), on the same port and store.
    void startAgain() { start(std::to_string(port_)); }
    void restart() {
        stop();
        startAgain();
    }

  private:
    void start(const std::string& port) {
        std::filesystem::path ports = dir_ / "ports";
        std::filesystem::remove_all(ports);
        std::filesystem::create_directories(ports);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that died
            std::string store = (dir_ / "store").string();
            std::string log = (dir_ / "log").string();
            std::string portsDir = ports.string();
            ::execlp("nats-server", "nats-server", "-js", "-a", "127.0.0.1", "-p", port.c_str(),
                     "-sd", store.c_str(), "-l", log.c_str(), "--ports_file_dir", portsDir.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::regex client(R"re("nats"\s*:\s*\[\s*"nats://[^:]+:(\d+)")re");
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& entry : std::filesystem::directory_iterator(ports)) {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                std::smatch found;
                std::string s = text.str();
                if (std::regex_search(s, found, client)) {
                    port_ = std::stoi(found[1]);
                    return;
                }
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("nats-server ended at its start (see " +
                                         (dir_ / "log").string() + ")");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("nats-server did not start within 10 s");
    }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

/// The event loop of a test: tasks posted from any thread, run on the test's thread by
/// `runUntil`.
class TestLoop {
  public:
    void post(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        ready_.notify_one();
    }
    std::function<void(std::function<void()>)> poster() {
        return [this](std::function<void()> task) { post(std::move(task)); };
    }
    /// Runs posted tasks (and `every` between them, each 20 ms, as a server's timer
    /// would) until `done()` or the time is up; returns done().
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                  const std::function<void()>& every = {}) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        auto nextEvery = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                ready_.wait_for(lock, std::chrono::milliseconds(20),
                                [this] { return !tasks_.empty(); });
                if (!tasks_.empty()) {
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                }
            }
            if (task) task();
            if (every && std::chrono::steady_clock::now() >= nextEvery) {
                every();
                nextEvery = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
            }
        }
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace cluster_test
