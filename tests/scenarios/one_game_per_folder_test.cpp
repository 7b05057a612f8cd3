// One game per profile folder, with two real processes: while one runs, a second start
// on its folder says the profile is in use, exits non-zero and changes nothing; once the
// first has ended, also by a kill, the next start plays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "support/run_ludo.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readAll(entry.path());
    return files;
}

// A headless game reading its script from a pipe, so that it runs for as long as the
// test keeps the pipe open; its output goes to a file.
class RunningGame {
  public:
    RunningGame(const fs::path& data, const fs::path& output) : output_(output) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string dataDir = data.string();
        const char* argv[] = {LUDO_BINARY_FOR_TESTS, "--headless", "--no-ads", "--data-dir",
                              dataDir.c_str(),       "--script",   "-",        nullptr};
        const int spawned =
            posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[0]);
        script_ = pipeEnds[1];
        if (spawned != 0) throw std::runtime_error("posix_spawn failed");
    }
    ~RunningGame() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            finish();
        }
    }

    void send(const std::string& lines) {
        if (write(script_, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size()))
            ADD_FAILURE() << "the game stopped reading its script";
    }
    // Waits (at most a minute) until the output holds `count` lines of the store.
    bool printedStore(int count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < end) {
            const std::string out = readAll(output_);
            int lines = 0;
            for (size_t at = out.find("{\""); at != std::string::npos; at = out.find("{\"", at + 1))
                ++lines;
            if (lines >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Ends the script; the exit status (-1: killed or lost).
    int finish() {
        if (script_ >= 0) close(script_);
        script_ = -1;
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void killNow() {
        kill(pid_, SIGKILL);
        finish();
    }

  private:
    fs::path output_;
    pid_t pid_ = -1;
    int script_ = -1;
};

class OneGamePerFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ludo_one_game_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        work_ = pattern;
        data_ = work_ / "data";
    }
    void TearDown() override { fs::remove_all(work_); }

    // A second game on the same folder, adding money: its output and exit status.
    std::string secondStart(int& status) {
        return testing_support::runLudo("--no-ads --data-dir '" + data_.string() + "'",
                                        "call \"App Shell\" addMoney\nprefs\n",
                                        (work_ / "second.script").string(), &status);
    }

    fs::path work_, data_;
};

TEST_F(OneGamePerFolderTest, ASecondStartOnAFolderInUseSaysSoAndChangesNothing) {
    RunningGame first(data_, work_ / "first.out");
    first.send("call \"App Shell\" addMoney\nprefs\n");
    ASSERT_TRUE(first.printedStore(1)) << readAll(work_ / "first.out");
    const auto before = snapshot(data_);

    int status = 0;
    const std::string out = secondStart(status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("ludo: the profile in \"" + data_.string() +
                       "\" is in use by another running game"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("{\""), std::string::npos) << "the second game ran: " << out;
    EXPECT_TRUE(snapshot(data_) == before) << "the second start changed the folder";

    // The first game goes on with what it had, and ends as always.
    first.send("call \"App Shell\" addMoney\nprefs\n");
    ASSERT_TRUE(first.printedStore(2));
    EXPECT_EQ(first.finish(), 0);
    const auto stores = testing_support::jsonLines(readAll(work_ / "first.out"));
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[1]["money"], 10);
    // Then the folder is free again.
    const std::string next = secondStart(status);
    EXPECT_EQ(status, 0) << next;
    ASSERT_EQ(testing_support::jsonLines(next).size(), 1u) << next;
    EXPECT_EQ(testing_support::jsonLines(next)[0]["money"], 15);
}

TEST_F(OneGamePerFolderTest, AKilledGamesLockNeverBlocksTheNextStart) {
    {
        RunningGame first(data_, work_ / "first.out");
        first.send("call \"App Shell\" addMoney\nprefs\n");
        ASSERT_TRUE(first.printedStore(1));
        first.killNow();
    }
    EXPECT_TRUE(fs::exists(data_ / "profile.lock"));  // left behind, and harmless
    int status = 0;
    const std::string out = secondStart(status);
    EXPECT_EQ(status, 0) << out;
    ASSERT_EQ(testing_support::jsonLines(out).size(), 1u) << out;
    EXPECT_EQ(testing_support::jsonLines(out)[0]["money"], 10);
}

}  // namespace
