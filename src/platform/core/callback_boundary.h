// The one place where engine callbacks run. A failure (any exception) ends the callback
// in which it happens and is written to the log; work done before it stays and the
// engine goes on with the next callback. runGuarded itself never throws (but for what
// the log's writing allocates).
#pragma once

#include <concepts>
#include <exception>
#include <string>

#include "platform/core/log.h"

namespace platform {

// Runs `fn`; returns false (after logging "<where>: <what>") when it threw.
template <class F>
bool runGuarded(Log& log, const std::string& where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log.error(where + ": " + e.what());
    } catch (...) {
        log.error(where + ": unknown failure");
    }
    return false;
}

// The same, with the place named by `where()`, called only when a failure is reported: a
// call that succeeds builds no message.
template <class Where, class F>
requires std::invocable<Where>
bool runGuarded(Log& log, Where&& where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log.error(where() + ": " + e.what());
    } catch (...) {
        log.error(where() + ": unknown failure");
    }
    return false;
}

}  // namespace platform
