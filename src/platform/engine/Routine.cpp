#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace plat {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        World::ReportFailure(owner, "routine", e.what());
    } catch (...) {
        World::ReportFailure(owner, "routine", "unknown failure");
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* s = RoutineScheduler::Current();
    Handle h = child.Release();
    if (!s || !h) {
        if (h) h.destroy();
        return false;
    }
    childId = s->StartChild(h, parent.promise().owner, parent.promise().id);
    if (childId == 0) return false;  // finished at once: carry on without suspending
    parent.promise().wait = WaitState{};
    parent.promise().wait.kind = WaitState::Kind::Child;
    parent.promise().wait.child = childId;
    return true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }

namespace Wait {
namespace {
WaitAwaiter Make(WaitState::Kind k) {
    WaitAwaiter a;
    a.state.kind = k;
    return a;
}
}  // namespace
WaitAwaiter Seconds(double s) {
    auto a = Make(WaitState::Kind::GameSeconds);
    a.state.until = Time::time + s;
    return a;
}
WaitAwaiter RealSeconds(double s) {
    auto a = Make(WaitState::Kind::RealSeconds);
    a.state.until = Time::unscaledTime + s;
    return a;
}
WaitAwaiter NextFrame() { return Frames(1); }
WaitAwaiter Frames(int n) {
    auto a = Make(WaitState::Kind::Frames);
    a.state.frame = Time::frameCount + std::max(1, n);
    return a;
}
WaitAwaiter Until(std::function<bool()> pred) {
    auto a = Make(WaitState::Kind::Until);
    a.state.pred = std::move(pred);
    return a;
}
WaitAwaiter While(std::function<bool()> pred) {
    auto a = Make(WaitState::Kind::While);
    a.state.pred = std::move(pred);
    return a;
}
WaitAwaiter EndOfFrame() { return Make(WaitState::Kind::EndOfFrame); }
WaitAwaiter FixedStep() { return Make(WaitState::Kind::FixedStep); }
}  // namespace Wait

struct RoutineScheduler::Entry {
    Routine::Handle h;
    Ref<Component> owner;
    bool hasOwner = false;
    uint64_t id = 0;
    uint64_t parent = 0;
    bool stopped = false;
    bool done = false;
};

struct RoutineScheduler::Impl {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    int depth = 0;  // inside a tick or a resume: entries may only be appended

    long Find(uint64_t id) const {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].id == id) return long(i);
        }
        return -1;
    }

    void ResumeAt(size_t i) {
        ++depth;
        Routine::Handle h = entries[i].h;
        const uint64_t id = entries[i].id;
        h.resume();
        if (h.done()) {
            entries[i].done = true;
            const uint64_t parent = entries[i].parent;
            if (parent) {
                long p = Find(parent);
                if (p >= 0 && !entries[p].stopped && !entries[p].done &&
                    entries[p].h.promise().wait.kind == WaitState::Kind::Child &&
                    entries[p].h.promise().wait.child == id) {
                    entries[p].h.promise().wait = WaitState{};
                    ResumeAt(size_t(p));
                }
            }
        }
        --depth;
    }

    // Registers a routine and runs it up to its first wait, as starting one does.
    uint64_t Launch(Routine::Handle h, Component* owner, uint64_t parent) {
        Entry e;
        e.h = h;
        e.owner = owner;
        e.hasOwner = owner != nullptr;
        e.parent = parent;
        e.id = nextId++;
        h.promise().id = e.id;
        h.promise().owner = owner;
        entries.push_back(std::move(e));
        const uint64_t id = entries.back().id;
        ResumeAt(entries.size() - 1);
        return id;
    }

    void StopTree(uint64_t id) {
        long i = Find(id);
        if (i < 0) return;
        entries[i].stopped = true;
        for (auto& e : entries) {
            if (e.parent == id && !e.stopped) StopTree(e.id);
        }
    }

    void Compact() {
        if (depth > 0) return;
        for (auto& e : entries) {
            if (e.done || e.stopped) {
                if (e.h) e.h.destroy();
                e.h = {};
            }
        }
        std::erase_if(entries, [](const Entry& e) { return !e.h; });
    }
};

namespace {
RoutineScheduler* g_current = nullptr;
}

RoutineScheduler::RoutineScheduler() : impl_(std::make_unique<Impl>()) {
    if (!g_current) g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() {
    if (World* w = World::CurrentOrNull()) return &w->routines();
    return g_current;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const uint64_t id = impl_->Launch(h, owner, 0);
    impl_->Compact();
    return RoutineHandle{id};
}

uint64_t RoutineScheduler::StartChild(Routine::Handle h, Component* owner, uint64_t parent) {
    const uint64_t id = impl_->Launch(h, owner, parent);
    long j = impl_->Find(id);
    return (j < 0 || impl_->entries[j].done) ? 0 : id;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    impl_->StopTree(handle.id);
    impl_->Compact();
}

void RoutineScheduler::StopOwner(const Component* owner) {
    for (auto& e : impl_->entries) {
        if (e.hasOwner && e.h && e.h.promise().owner == owner) e.stopped = true;
    }
    impl_->Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    long i = impl_->Find(handle.id);
    return i >= 0 && !impl_->entries[i].done && !impl_->entries[i].stopped;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : impl_->entries) n += (e.done || e.stopped) ? 0 : 1;
    return n;
}

void RoutineScheduler::Tick(Phase phase) {
    Impl& m = *impl_;
    ++m.depth;
    const size_t n = m.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = m.entries[i];
        if (e.done || e.stopped || !e.h) continue;
        if (e.hasOwner && !e.owner.get()) {
            e.stopped = true;
            continue;
        }
        WaitState& w = e.h.promise().wait;
        bool ready = false;
        using K = WaitState::Kind;
        try {
            switch (phase) {
                case Phase::Update:
                    switch (w.kind) {
                        case K::None: ready = true; break;
                        case K::NextFrame:
                        case K::Frames: ready = Time::frameCount >= w.frame; break;
                        case K::GameSeconds: ready = Time::time >= w.until; break;
                        case K::RealSeconds: ready = Time::unscaledTime >= w.until; break;
                        case K::Until: ready = !w.pred || w.pred(); break;
                        case K::While: ready = !w.pred || !w.pred(); break;
                        default: break;
                    }
                    break;
                case Phase::FixedStep: ready = w.kind == K::FixedStep; break;
                case Phase::EndOfFrame: ready = w.kind == K::EndOfFrame; break;
            }
        } catch (const std::exception& ex) {
            World::ReportFailure(e.hasOwner ? e.owner.get() : nullptr, "routine condition", ex.what());
            e.stopped = true;
            continue;
        }
        if (ready) {
            m.entries[i].h.promise().wait = WaitState{};
            m.ResumeAt(i);
        }
    }
    --m.depth;
    m.Compact();
}

void RoutineScheduler::Clear() {
    for (auto& e : impl_->entries) {
        if (e.h) e.h.destroy();
    }
    impl_->entries.clear();
}

}  // namespace plat
