#pragma once
// Frame routines: C++20 coroutines driven by the engine's RoutineScheduler.
//
//   Routine Blink(...) {
//       co_await WaitSeconds{0.5f};   // frame time, resumes on the first frame at or past it
//       co_await WaitEndOfFrame{};    // resumes at the end of this frame
//       co_await WaitFor{op};         // resumes on the frame the operation is done
//   }
//
// A routine is started through RoutineScheduler::Start with an owner component; it runs
// synchronously until its first wait. Stopping it (by handle, or by destroying its owner)
// destroys the coroutine frame: a stopped routine never resumes.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/AsyncOperation.h"

namespace ecto {

struct RoutineWait {
    enum class Kind { None, Seconds, EndOfFrame, Operation };
    Kind kind = Kind::None;
    double seconds = 0;
    AsyncOperation* op = nullptr;  // kept alive by the awaiting frame's AsyncOp
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // The scheduler takes the coroutine over.
    Handle Release() { return std::exchange(_h, {}); }

private:
    explicit Routine(Handle h) : _h(h) {}
    void Destroy() {
        if (_h) {
            _h.destroy();
            _h = {};
        }
    }
    Handle _h;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds, seconds, nullptr};
    }
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0, nullptr};
    }
    void await_resume() const noexcept {}
};

// Waits for an operation the routine keeps alive itself (hold the AsyncOp in a local):
//   auto load = engine.Scenes().LoadAdditive(name);
//   co_await WaitFor{load};
// Every awaitable here is trivially destructible on purpose: g++ 12 can destroy a co_await
// temporary twice, which is harmless only for types like these.
struct WaitFor {
    AsyncOperation* op;
    WaitFor(const AsyncOp& o) : op(o.get()) {}
    template <class T>
    WaitFor(const std::shared_ptr<T>& o) : op(o.get()) {}
    bool await_ready() const noexcept { return !op || op->IsDone(); }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::Operation, 0, op}; }
    void await_resume() const noexcept {}
};

// Names one started routine; copyable, and empty once the routine has ended or been stopped.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace ecto
