#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning Routine; inside it,
//   co_await WaitSeconds{5};           resumes at the first frame at least 5 seconds later
//   co_await WaitUntil{[&]{ ... }};    resumes at the first frame (after this one) where the test holds
//   co_await NextFrame{};              resumes next frame
// Routines are resumed by the engine's RoutineRunner once per frame, on the main thread.
//
// In this header: WaitSeconds, WaitUntil, NextFrame, Routine.
#include <coroutine>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace vx {

enum class WaitKind { None, Seconds, Until, NextFrame };

struct WaitSeconds {
    float seconds = 0;
};
// GCC 12 destroys the operand of a co_await twice, so the wait keeps its test in place, in an object
// with nothing to destroy: the test must be a small lambda that captures pointers and numbers (the
// constructor refuses any other at compile time), and is copied into the routine's promise as it waits.
class WaitUntil {
public:
    template <class Test>
    WaitUntil(Test test)
        : call_([](const void* t) { return static_cast<bool>((*static_cast<const Test*>(t))()); }) {
        static_assert(std::is_trivially_copyable_v<Test> && std::is_trivially_destructible_v<Test>,
                      "capture pointers and numbers only: a wait's test must be safe to copy as bytes");
        static_assert(sizeof(Test) <= kSize && alignof(Test) <= alignof(std::max_align_t),
                      "a wait's test captures at most six pointers or numbers");
        ::new (static_cast<void*>(storage_)) Test(test);
    }
    bool operator()() const { return call_(storage_); }

private:
    static constexpr std::size_t kSize = 48;
    alignas(std::max_align_t) unsigned char storage_[kSize];
    bool (*call_)(const void*);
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
        Awaiter await_transform(const WaitUntil& w) {
            wait = WaitKind::Until;
            condition = w;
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
