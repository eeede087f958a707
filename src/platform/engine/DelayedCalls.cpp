/*
 * Keeps delayed calls in a pool of slots addressed by index, with free slots reused through free_.
 * The slots of one owner also form a doubly linked list that starts at the owner's invokeHead_, so
 * Schedule, Free and Clear must keep that head in step with the pool.
 */
#include "platform/engine/DelayedCalls.h"

#include <algorithm>

#include "platform/engine/core/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/MethodTable.h"
#include "platform/engine/World.h"

namespace plat {

bool DelayedCalls::Schedule(Component* owner, std::string_view name, double due, float rate) {
    const Method* m = owner->FindMethod(name);
    if (!m || !m->params.empty()) {
        Log::ErrorFormat(
            "Trying to Invoke method: {0}.{1} couldn't be called. Callable without arguments: {2}",
            owner->methods().typeName, name, owner->methods().Known());
        return false;
    }
    int i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = int(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[size_t(i)];
    e = Entry{owner, m, due, rate, -1, owner->invokeHead_};
    // The new entry becomes the head of the owner's list, so the old head must point back to it.
    if (owner->invokeHead_ >= 0) entries_[size_t(owner->invokeHead_)].prev = i;
    owner->invokeHead_ = i;
    return true;
}

void DelayedCalls::Free(int i) {
    Entry& e = entries_[size_t(i)];
    if (e.prev >= 0) {
        entries_[size_t(e.prev)].next = e.next;
    } else {
        // No previous entry means this one was the head. The owner is read here, before the slot
        // is reset below.
        e.owner->invokeHead_ = e.next;
    }
    if (e.next >= 0) entries_[size_t(e.next)].prev = e.prev;
    e = Entry{};
    free_.push_back(i);
}

void DelayedCalls::Cancel(Component* owner, std::string_view method) {
    for (int i = owner->invokeHead_; i >= 0;) {
        // Read before Free, which resets the slot and its links.
        int next = entries_[size_t(i)].next;
        if (method.empty() || entries_[size_t(i)].method->name == method) Free(i);
        i = next;
    }
}

bool DelayedCalls::IsPending(const Component* owner, std::string_view method) const {
    for (int i = owner->invokeHead_; i >= 0; i = entries_[size_t(i)].next) {
        if (method.empty() || entries_[size_t(i)].method->name == method) return true;
    }
    return false;
}

void DelayedCalls::Run(double now) {
    // Slots appended by the called methods lie past n and are left for the next Run.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.owner || now < e.due) continue;
        Component* c = e.owner;
        const Method* m = e.method;
        if (e.rate < 0) {
            // Gone before the call, so the method may schedule itself again.
            Free(int(i));
        } else {
            e.due += std::max(e.rate, 0.0001f);
            // Missed repeats are dropped: with due 1.0, rate 0.5 and now 3.2, due becomes 1.5,
            // then 3.7.
            if (e.due < now) e.due = now + e.rate;
        }
        c->CallAsMessage(*m, {});
    }
}

void DelayedCalls::Clear() {
    for (Entry& e : entries_) {
        if (e.owner) e.owner->invokeHead_ = -1;
    }
    entries_.clear();
    free_.clear();
}

}  // namespace plat
