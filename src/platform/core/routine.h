// Timed routines as C++20 coroutines. A member function returning Routine can
// `co_await WaitForSeconds{1.0}` (game time) or `co_await NextFrame{}`. Routines are
// started with Component::startRoutine, run at once up to their first wait, and are
// resumed by the scheduler; they end with their component, never resumed after it.
// An exception thrown inside a routine ends the routine and is caught at the boundary.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

class Routine {
  public:
    struct promise_type {
        double waitSeconds = 0;
        bool waitFrame = false;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Resumes to the next wait or the end; rethrows what the routine threw.
    void resume() {
        if (done()) return;
        h_.promise().waitSeconds = 0;
        h_.promise().waitFrame = false;
        h_.resume();
        if (h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, {}));
    }
    double waitSeconds() const { return h_ ? h_.promise().waitSeconds : 0; }
    bool waitsForFrame() const { return h_ && h_.promise().waitFrame; }

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Waits the given seconds of game time.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};

}  // namespace platform
