#include "platform/core/log.h"

#include <algorithm>
#include <iostream>

namespace platform {

void Log::write(LogLevel level, std::string_view line) {
    std::string text;
    if (level == LogLevel::Error) text = "error: ";
    if (level == LogLevel::Warning) text = "warning: ";
    text += line;
    if (lines_.size() >= kKeptLines) {
        // Drop the older half at once; lines not yet taken by takeNew go with it.
        const size_t drop = kKeptLines / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(drop));
        taken_ = taken_ > drop ? taken_ - drop : 0;
    }
    lines_.push_back(text);
    for (auto& [id, sink] : sinks_) {
        try {
            sink(level, text);
        } catch (...) {
            // A sink that fails must not take the game with it.
        }
    }
}

int Log::addSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    return nextSink_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

std::vector<std::string> Log::takeNew() {
    std::vector<std::string> out(lines_.begin() + static_cast<long>(taken_), lines_.end());
    taken_ = lines_.size();
    return out;
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

Log::Sink stderrSink(LogLevel least) {
    return [least](LogLevel level, const std::string& text) {
        if (static_cast<int>(level) >= static_cast<int>(least)) std::cerr << text << '\n';
    };
}

}  // namespace platform
