// The diagnostic log: one line per call, kept for the runner's `log` command and sent to
// every registered sink (stderr on the desktop, a capture in tests). One log per engine,
// used on the engine's thread: a sink runs on the thread that writes the line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    // Writes one line. Never throws.
    void info(std::string_view line) { write(LogLevel::Info, line); }
    void warning(std::string_view line) { write(LogLevel::Warning, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }
    void write(LogLevel level, std::string_view line);

    // Sinks receive every later line; the log keeps the sink (and what it captures) until
    // it is removed by its id or the log is destroyed. A sink must not throw.
    int addSink(Sink sink);
    void removeSink(int id);

    // The lines kept (errors and warnings carry their prefix), oldest first. The log keeps
    // the latest kKeptLines lines, so a long run does not grow without end.
    const std::vector<std::string>& lines() const { return lines_; }
    static constexpr size_t kKeptLines = 20000;
    // Lines written since the previous call of takeNew.
    std::vector<std::string> takeNew();
    bool contains(std::string_view line) const;

  private:
    std::vector<std::string> lines_;
    size_t taken_ = 0;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSink_ = 1;
};

// A sink that prints to stderr the lines of `least` and above.
Log::Sink stderrSink(LogLevel least = LogLevel::Info);

}  // namespace platform
