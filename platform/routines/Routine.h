#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning Routine; inside it,
//   co_await WaitSeconds{5};           resumes at the first frame at least 5 seconds later
//   co_await WaitUntil{[&]{ ... }};    resumes at the first frame (after this one) where the test holds
//   co_await NextFrame{};              resumes next frame
// Routines are resumed by the engine's RoutineRunner once per frame, on the main thread.
//
// In this header: WaitSeconds, WaitUntil, NextFrame, Routine.
#include <coroutine>
#include <functional>
#include <utility>

namespace vx {

enum class WaitKind { None, Seconds, Until, NextFrame };

struct WaitSeconds {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { wait = WaitKind::None; }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w) {
            wait = WaitKind::Seconds;
            seconds = w.seconds;
            return {};
        }
        Awaiter await_transform(WaitUntil w) {
            wait = WaitKind::Until;
            condition = std::move(w.condition);
            return {};
        }
        Awaiter await_transform(NextFrame) {
            wait = WaitKind::NextFrame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    promise_type& promise() { return handle_.promise(); }
    void Resume() {
        if (handle_ && !handle_.done()) handle_.resume();
    }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_{};
};

}  // namespace vx
