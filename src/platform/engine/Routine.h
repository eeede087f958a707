#pragma once
// Routines: long sequences written as C++20 coroutines that wait for time, frames or conditions.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

struct WaitState {
    enum class Kind : uint8_t { None, NextFrame, Frames, GameSeconds, RealSeconds, Until, While, EndOfFrame, FixedStep, Child };
    Kind kind = Kind::None;
    double until = 0;
    long long frame = 0;
    std::function<bool()> pred;
    uint64_t child = 0;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        uint64_t id = 0;
        Component* owner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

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
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace Wait {
WaitAwaiter Seconds(double seconds);       // game time; stands still while the time scale is 0
WaitAwaiter RealSeconds(double seconds);   // unscaled time
WaitAwaiter NextFrame();
WaitAwaiter Frames(int frames);
WaitAwaiter Until(std::function<bool()> pred);
WaitAwaiter While(std::function<bool()> pred);
WaitAwaiter EndOfFrame();
WaitAwaiter FixedStep();
}  // namespace Wait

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
    void StopOwner(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Tick(Phase phase);
    void Clear();
    size_t Count() const;

    static RoutineScheduler* Current();

private:
    struct Entry;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
