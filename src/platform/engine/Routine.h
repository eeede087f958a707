#pragma once
// Routines: long sequences written as C++20 coroutines that wait for time, frames or conditions.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace plat {

class AsyncOperation;
class Component;
class RoutineScheduler;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

struct WaitState {
    enum class Kind : uint8_t {
        None,
        NextFrame,
        Frames,
        GameSeconds,
        RealSeconds,
        Until,
        While,
        EndOfFrame,
        FixedStep,
        Child,
        Signal,
        Operation
    };
    Kind kind = Kind::None;
    long long setFrame = 0;  // the frame the wait began: polled waits resume on a later frame
    double until = 0;
    long long frame = 0;
    std::function<bool()> pred;
    uint64_t child = 0;
    const bool* flag = nullptr;  // Signal: set by whoever wakes the routine
    const AsyncOperation* op = nullptr;
    std::shared_ptr<const AsyncOperation> keep;  // holds the operation while awaited
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        uint64_t id = 0;
        Component* owner = nullptr;
        RoutineScheduler* scheduler = nullptr;
        // The callable whose body this routine runs (Routine::Owning); it dies with the frame,
        // after the body's own locals.
        std::shared_ptr<void> callable;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Awaiters outside this file (events) park the routine until *flag turns true.
        void WaitForSignal(const bool* flag);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Runs a callable that returns a Routine (a capturing lambda) with the callable moved into
    // the routine's frame, so its captures live exactly as long as the routine. Calling the
    // lambda in place, `StartCoroutine([x]() -> Routine {...}())`, leaves the body pointing at a
    // closure that dies at the end of the statement.
    template <class F>
        requires std::same_as<std::invoke_result_t<std::decay_t<F>&>, Routine>
    static Routine Owning(F&& f) {
        auto closure = std::make_shared<std::decay_t<F>>(std::forward<F>(f));
        Routine r = (*closure)();
        if (r.h_) r.h_.promise().callable = std::move(closure);
        return r;
    }

    // Hands the coroutine over (to the scheduler).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it as a child and resumes when it ends.
    struct ChildAwaiter {
        Routine& child;
        uint64_t childId = 0;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return ChildAwaiter{*this}; }
    ChildAwaiter operator co_await() && { return ChildAwaiter{*this}; }

private:
    Handle h_{};
};

// What a routine can wait for.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace Wait {
WaitAwaiter Seconds(double seconds);      // game time; stands still while the time scale is 0
WaitAwaiter RealSeconds(double seconds);  // unscaled time
WaitAwaiter NextFrame();
WaitAwaiter Frames(int frames);
WaitAwaiter Until(std::function<bool()> pred);
WaitAwaiter While(std::function<bool()> pred);
WaitAwaiter EndOfFrame();
WaitAwaiter FixedStep();
WaitAwaiter Done(std::shared_ptr<AsyncOperation> op);  // until the operation is done (or failed)
}  // namespace Wait

// co_await on an operation resumes the frame after it is done; the shared form keeps it alive.
WaitAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& op);
WaitAwaiter operator co_await(AsyncOperation& op);

// Runs every routine of a world; owned by the world.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    enum class Phase { Update, FixedStep, EndOfFrame };

    RoutineHandle Start(Routine routine, Component* owner);
    // Starts a child of a running routine; returns 0 when the child finished at once.
    uint64_t StartChild(Routine::Handle child, Component* owner, uint64_t parent);
    void Stop(RoutineHandle handle);
    // Stops the owner's routines only: the scheduler keeps a list per owner.
    void StopOwner(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Tick(Phase phase);
    void Clear();
    size_t Count() const;

    static RoutineScheduler* Current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
