/*
 * Runs coroutines in steps: starting one runs it to its first wait, and each Tick resumes those
 * whose wait is over. A co_await stores a WaitState in the promise, which the scheduler polls in
 * the update pass or queues for the fixed step or frame end. A finished child resumes its waiting
 * parent directly. Stopped and finished frames go to a graveyard and are destroyed only when depth
 * is back to zero, so no frame is destroyed while a routine is running.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/engine/scene/AsyncOperation.h"
#include "platform/engine/core/Component.h"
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

// Covers a routine that was not handed over. After Release the handle is empty and the scheduler
// owns the frame.
Routine::~Routine() {
    if (h_) h_.destroy();
}

// Rethrows to learn the type, then reports and swallows the failure. The coroutine goes on to its
// final suspend, so the scheduler sees it as finished and a waiting parent carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        World::ReportFailure(owner, "routine", e.what());
    } catch (...) {
        World::ReportFailure(owner, "routine", "unknown failure");
    }
}

// The flag is read on every update pass, so it must outlive the wait. Signals are exempt from the
// one-frame delay of other polled waits.
void Routine::promise_type::WaitForSignal(const bool* flag) {
    wait = WaitState{};
    wait.kind = WaitState::Kind::Signal;
    wait.flag = flag;
    wait.setFrame = Time::frameCount;
}

// Returning false lets the parent continue at once. That happens for an empty routine, for a
// parent with no scheduler (the child's frame is then destroyed unrun), and for a child that ends
// before its first wait.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    Handle h = child.Release();
    if (!s || !h) {
        if (h) h.destroy();
        return false;
    }
    // The child runs inside this call, before the parent's wait is set to Child. A child that ends
    // immediately therefore does not resume the parent from ResumeAt, which would resume it while
    // it is still suspending.
    childId = s->StartChild(h, parent.promise().owner, parent.promise().id);
    if (childId == 0) return false;  // finished at once: carry on without suspending
    parent.promise().wait = WaitState{};
    parent.promise().wait.kind = WaitState::Kind::Child;
    parent.promise().wait.child = childId;
    return true;
}

namespace {
bool OperationOver(const AsyncOperation* op) {
    return !op || op->isDone || op->failed;
}
}  // namespace

// An operation already over, or a null one, does not suspend; other kinds of wait always do.
bool WaitAwaiter::await_ready() const noexcept {
    return state.kind == WaitState::Kind::Operation && OperationOver(state.op);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    h.promise().wait = std::move(state);
    // The frame is stamped at suspension, whereas the time and frame targets are computed when the
    // wait is created.
    h.promise().wait.setFrame = Time::frameCount;
}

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
    // At time 10, Seconds(2.5) stores 12.5; the first update pass at or past that time resumes the
    // routine.
    a.state.until = Time::time + s;
    return a;
}
WaitAwaiter RealSeconds(double s) {
    auto a = Make(WaitState::Kind::RealSeconds);
    a.state.until = Time::unscaledTime + s;
    return a;
}
WaitAwaiter NextFrame() {
    return Frames(1);
}
WaitAwaiter Frames(int n) {
    auto a = Make(WaitState::Kind::Frames);
    // Zero and negative counts become one frame. At frame 100, Frames(3) resumes at frame 103.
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
WaitAwaiter EndOfFrame() {
    return Make(WaitState::Kind::EndOfFrame);
}
WaitAwaiter FixedStep() {
    return Make(WaitState::Kind::FixedStep);
}
WaitAwaiter Done(std::shared_ptr<AsyncOperation> op) {
    auto a = Make(WaitState::Kind::Operation);
    // The raw pointer is taken before the move empties op; a null pointer would count as an
    // operation already over.
    a.state.op = op.get();
    a.state.keep = std::move(op);
    return a;
}
}  // namespace Wait

WaitAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    return Wait::Done(op);
}
WaitAwaiter operator co_await(AsyncOperation& op) {
    // Nothing is kept alive here, so the caller must keep the operation until the wait ends.
    WaitAwaiter a;
    a.state.kind = WaitState::Kind::Operation;
    a.state.op = &op;
    return a;
}

// Routines live in slots (id = generation << 32 | slot); the slots of one owner form a list, so
// stopping an owner touches only its own routines. Waits for the fixed step and the end of the
// frame are queued apart; the update pass polls the rest in start order.
struct RoutineScheduler::Impl {
    static constexpr uint32_t kNone = 0xffffffffu;

    // The key identifies the owner's list even after the owner dies, while the Ref then yields
    // null. A set key with a null owner thus means the owner is gone, and a null key means there
    // was no owner or the slot is unlinked.
    struct Entry {
        Routine::Handle h;
        Ref<Component> owner;
        const Component* key = nullptr;
        uint64_t id = 0;  // 0: free slot
        uint64_t parent = 0;
        // Starting at 1 keeps the id of slot 0 from being 0, which marks a free slot.
        uint32_t generation = 1;
        uint32_t prevOwned = kNone;
        uint32_t nextOwned = kNone;
        bool stopped = false;
        bool done = false;
        bool buried = false;  // queued for destruction
    };

    RoutineScheduler* self = nullptr;
    std::vector<Entry> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint64_t> order;  // ids in start order; stale ids are dropped by the update pass
    // New waits go into the Waiting list while the Now list is being run, and swapping the two
    // reuses their storage.
    std::vector<uint64_t> fixedWaiting, fixedNow;
    std::vector<uint64_t> endWaiting, endNow;
    std::vector<uint32_t> graveyard;
    std::unordered_map<const Component*, uint32_t> ownerHead;
    int depth = 0;  // inside a tick, a resume or a destruction: frames may not be destroyed

    // A stale id fails the comparison, since its slot has been cleared or holds a later
    // generation. Generation 2 in slot 3 gives 0x200000003, which does not match the earlier
    // 0x100000003.
    long Find(uint64_t id) const {
        const uint64_t s = id & 0xffffffffu;
        if (id == 0 || s >= slots.size() || slots[s].id != id) return -1;
        return long(s);
    }
    bool Live(long i) const { return i >= 0 && !slots[size_t(i)].done && !slots[size_t(i)].stopped; }

    void Bury(uint32_t s) {
        Entry& e = slots[s];
        // A second entry in the graveyard would put the slot on the free list twice, and two
        // routines would then share it.
        if (e.buried) return;
        e.buried = true;
        graveyard.push_back(s);
    }

    // A head with a successor passes the head on; the last routine of an owner removes the map
    // entry, so the map holds only owners with linked routines.
    void Unlink(uint32_t s) {
        Entry& e = slots[s];
        if (!e.key) return;
        if (e.prevOwned != kNone) {
            slots[e.prevOwned].nextOwned = e.nextOwned;
        } else if (e.nextOwned != kNone) {
            ownerHead[e.key] = e.nextOwned;
        } else {
            ownerHead.erase(e.key);
        }
        if (e.nextOwned != kNone) slots[e.nextOwned].prevOwned = e.prevOwned;
        e.prevOwned = e.nextOwned = kNone;
        e.key = nullptr;
    }

    // Destroys the frames of stopped and finished routines once nothing is running.
    void Flush() {
        if (depth > 0) return;
        // Holding depth makes a Stop called from a frame's destructor return from its own Flush,
        // leaving the new entries to this loop.
        ++depth;
        for (size_t i = 0; i < graveyard.size(); ++i) {
            const uint32_t s = graveyard[i];
            Routine::Handle h = slots[s].h;
            slots[s].h = {};
            Unlink(s);
            // The frame's destructors may stop more routines; they join the graveyard.
            if (h) h.destroy();
            // Looked up again because a destructor may have grown the slots. The slot joins the
            // free list only now, so nothing could reuse it during the destruction.
            Entry& e = slots[s];
            e.owner = nullptr;
            e.id = 0;
            e.parent = 0;
            e.stopped = e.done = e.buried = false;
            ++e.generation;
            freeSlots.push_back(s);
        }
        graveyard.clear();
        --depth;
    }

    // Only these two kinds need a queue; the other polled kinds are reached through the start
    // order.
    void Queue(uint64_t id, const WaitState& w) {
        if (w.kind == WaitState::Kind::FixedStep) fixedWaiting.push_back(id);
        if (w.kind == WaitState::Kind::EndOfFrame) endWaiting.push_back(id);
    }

    // Runs a routine to its next wait or its end. The callers clear the old wait first, so what is
    // in the promise afterwards was set by this run.
    void ResumeAt(uint32_t s) {
        ++depth;
        Routine::Handle h = slots[s].h;
        const uint64_t id = slots[s].id;
        h.resume();
        // Slots may have grown during the resume: index again.
        if (h.done()) {
            slots[s].done = true;
            Bury(s);
            // The parent is resumed only if it still waits for this very child. If it ends too,
            // the recursion carries on to its own parent, so a whole chain can unwind in one call.
            const long p = Find(slots[s].parent);
            if (Live(p)) {
                WaitState& pw = slots[size_t(p)].h.promise().wait;
                if (pw.kind == WaitState::Kind::Child && pw.child == id) {
                    pw = WaitState{};
                    ResumeAt(uint32_t(p));
                }
            }
        } else if (!slots[s].stopped) {
            Queue(id, h.promise().wait);
        }
        --depth;
    }

    // Registers a routine and runs it up to its first wait, as starting one does.
    uint64_t Launch(Routine::Handle h, Component* owner, uint64_t parent) {
        uint32_t s;
        if (!freeSlots.empty()) {
            s = freeSlots.back();
            freeSlots.pop_back();
        } else {
            s = uint32_t(slots.size());
            slots.emplace_back();
        }
        Entry& e = slots[s];
        e.h = h;
        e.owner = owner;
        e.parent = parent;
        e.id = (uint64_t(e.generation) << 32) | s;
        if (owner) {
            e.key = owner;
            // New routines go to the front of the owner's list, which avoids walking it and makes
            // StopOwner go from newest to oldest.
            auto [it, fresh] = ownerHead.try_emplace(owner, s);
            if (!fresh) {
                e.nextOwned = it->second;
                slots[it->second].prevOwned = s;
                it->second = s;
            }
        }
        // Set before the first resume, because the body may await a child at once and needs its
        // scheduler, owner and id.
        h.promise().id = e.id;
        h.promise().owner = owner;
        h.promise().scheduler = self;
        // Copied out because the resume may start routines, grow the slots and leave e dangling.
        const uint64_t id = e.id;
        order.push_back(id);
        ResumeAt(s);
        return id;
    }

    // Follows the waits downwards: if A awaits B and B awaits C, stopping A stops all three, while
    // stopping C leaves A and B alone. Frames are only marked and buried here, so this can be
    // called from inside a running routine.
    void StopTree(uint64_t id) {
        for (long i = Find(id); Live(i);) {
            Entry& e = slots[size_t(i)];
            e.stopped = true;
            Bury(uint32_t(i));
            const WaitState& w = e.h.promise().wait;
            i = w.kind == WaitState::Kind::Child ? Find(w.child) : -1;
        }
    }

    bool Ready(const WaitState& w) const {
        using K = WaitState::Kind;
        // A wait that began this frame (in Update, say) is first looked at next frame.
        if (w.kind != K::Signal && Time::frameCount <= w.setFrame) return false;
        switch (w.kind) {
            case K::None:
                return true;
            case K::NextFrame:
            case K::Frames:
                return Time::frameCount >= w.frame;
            case K::GameSeconds:
                return Time::time >= w.until;
            case K::RealSeconds:
                return Time::unscaledTime >= w.until;
            case K::Until:
                return !w.pred || w.pred();
            case K::While:
                return !w.pred || !w.pred();
            case K::Signal:
                return !w.flag || *w.flag;
            case K::Operation:
                return OperationOver(w.op);
            // Child, fixed step and end of frame waits are not polled; ResumeAt or RunQueue ends
            // them.
            default:
                return false;
        }
    }

    // Resumes the queued routines still waiting for `kind`; those that wait again join the next round.
    void RunQueue(std::vector<uint64_t>& waiting, std::vector<uint64_t>& now, WaitState::Kind kind) {
        // Because of the swap, a routine that waits for the fixed step in a loop runs once per
        // tick: its next wait lands in the other list.
        now.swap(waiting);
        for (size_t i = 0; i < now.size(); ++i) {
            const long s = Find(now[i]);
            if (!Live(s)) continue;
            Entry& e = slots[size_t(s)];
            // The owner was destroyed without StopOwner, so the routine is stopped before its body
            // can touch it.
            if (e.key && !e.owner.get()) {
                StopTree(e.id);
                continue;
            }
            if (e.h.promise().wait.kind != kind) continue;
            e.h.promise().wait = WaitState{};
            ResumeAt(uint32_t(s));
        }
        now.clear();
    }

    void UpdatePass() {
        // The bound is fixed here, so routines started during the pass are first polled on the
        // next one.
        const size_t n = order.size();
        size_t kept = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t id = order[i];
            const long s = Find(id);
            if (!Live(s)) continue;
            // Kept ids are written at or before the position being read, so compacting in place
            // loses none.
            order[kept++] = id;
            Entry& e = slots[size_t(s)];
            if (e.key && !e.owner.get()) {
                StopTree(id);
                continue;
            }
            // This refers into the coroutine frame, not the slots, so it stays valid if a
            // predicate starts routines and the slots grow. The handler below indexes the slots
            // anew for the same reason.
            WaitState& w = e.h.promise().wait;
            bool ready = false;
            try {
                ready = Ready(w);
            } catch (const std::exception& ex) {
                World::ReportFailure(slots[size_t(s)].owner.get(), "routine condition", ex.what());
                StopTree(id);
                continue;
            }
            if (ready) {
                w = WaitState{};
                ResumeAt(uint32_t(s));
            }
        }
        // Routines started during the pass sit past n; close the gap without reallocating.
        const size_t added = order.size() - n;
        // With n = 5, three kept and two added, positions 5 and 6 move to 3 and 4 and the size
        // becomes 5.
        for (size_t j = 0; j < added; ++j) order[kept + j] = order[n + j];
        order.resize(kept + added);
    }
};

RoutineScheduler::RoutineScheduler() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineScheduler* RoutineScheduler::Current() {
    if (World* w = World::CurrentOrNull()) return &w->routines();
    return nullptr;
}

// The body runs to its first wait before this returns, so the handle may already name a finished
// routine, for which IsRunning is false. An empty routine gives an empty handle.
RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const uint64_t id = impl_->Launch(h, owner, 0);
    impl_->Flush();
    return RoutineHandle{id};
}

// There is no Flush because the parent is in the middle of a resume, and its frame must survive
// until that returns.
uint64_t RoutineScheduler::StartChild(Routine::Handle h, Component* owner, uint64_t parent) {
    const uint64_t id = impl_->Launch(h, owner, parent);
    return impl_->Live(impl_->Find(id)) ? id : 0;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    impl_->StopTree(handle.id);
    impl_->Flush();
}

void RoutineScheduler::StopOwner(const Component* owner) {
    Impl& m = *impl_;
    auto it = m.ownerHead.find(owner);
    if (it == m.ownerHead.end()) return;
    // Burying leaves the links intact, so the walk can go on; the entries are unlinked in Flush.
    for (uint32_t s = it->second; s != Impl::kNone; s = m.slots[s].nextOwned) {
        Impl::Entry& e = m.slots[s];
        if (e.done || e.stopped) continue;
        e.stopped = true;
        m.Bury(s);
    }
    m.Flush();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return impl_->Live(impl_->Find(handle.id));
}

// Walks every slot, including free ones, so the cost follows the highest number of routines held
// at once.
size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : impl_->slots) n += (e.id && !e.done && !e.stopped) ? 1 : 0;
    return n;
}

void RoutineScheduler::Tick(Phase phase) {
    Impl& m = *impl_;
    // Depth is held through the whole phase, so frames of routines that end or are stopped last
    // until the Flush below.
    ++m.depth;
    switch (phase) {
        case Phase::Update:
            m.UpdatePass();
            break;
        case Phase::FixedStep:
            m.RunQueue(m.fixedWaiting, m.fixedNow, WaitState::Kind::FixedStep);
            break;
        case Phase::EndOfFrame:
            m.RunQueue(m.endWaiting, m.endNow, WaitState::Kind::EndOfFrame);
            break;
    }
    --m.depth;
    m.Flush();
}

// Slots and their generations are kept, so handles from before the clear do not match routines
// started later.
void RoutineScheduler::Clear() {
    Impl& m = *impl_;
    for (size_t s = 0; s < m.slots.size(); ++s) {
        if (m.slots[s].id && !m.slots[s].buried) {
            m.slots[s].stopped = true;
            m.Bury(uint32_t(s));
        }
    }
    m.Flush();
    m.order.clear();
    m.fixedWaiting.clear();
    m.endWaiting.clear();
}

}  // namespace plat
