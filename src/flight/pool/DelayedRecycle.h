#pragma once
// A pending recycle of a pooled object (a scene object, or a component for a sub-pool), and the
// per-frame pass that performs the due ones.
#include <cstdint>
#include <vector>

#include "flight/pool/BasicPool.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/Time.h"

template <class T>
struct DelayedRecycle {
    plat::Ref<T> go;
    double recycleTime = 0;  // game time at which it falls due
    bool obsolete = false;   // performed, or cancelled by an earlier recycle of the same object
    uint32_t epoch = 0;      // the object's recycle count when it was booked
};

// How many times each object was recycled, by object slot. A booking made before the latest
// recycle of its object is cancelled; so a recycle cancels its object's bookings without walking
// every record, which matters with thousands of shots in flight.
class RecycleEpochs {
public:
    uint32_t Of(const plat::Object& o) const { return o.slot() < counts_.size() ? counts_[o.slot()] : 0; }
    void Bump(const plat::Object& o) {
        if (o.slot() >= counts_.size()) counts_.resize(size_t(o.slot()) * 2 + 64, 0);
        ++counts_[o.slot()];
    }

private:
    std::vector<uint32_t> counts_;
};

// Still to be performed: not spent, and not cancelled by a later recycle of its object.
template <class T>
bool IsPending(const DelayedRecycle<T>& r, const RecycleEpochs& epochs) {
    if (r.obsolete) return false;
    const T* o = r.go.get();
    return !o || r.epoch == epochs.Of(*o);
}

template <class T>
void Book(std::vector<DelayedRecycle<T>*>& records, BasicPool<DelayedRecycle<T>>& spare,
          const RecycleEpochs& epochs, const plat::Ref<T>& go, double due) {
    DelayedRecycle<T>* r = spare.Spawn();
    r->go = go;
    r->recycleTime = due;
    r->obsolete = false;
    const T* o = go.get();
    r->epoch = o ? epochs.Of(*o) : 0;
    records.push_back(r);
}

// Spent records are compacted away on every 16th call.
constexpr int kDelayedRecycleCompactionMask = 15;

// Performs every due record in list order through `recycle`, which recycles the object and so
// cancels its other bookings; on a compaction call, every spent record goes back to the free list
// in one stable pass.
template <class T, class F>
void PerformDelayedRecycles(std::vector<DelayedRecycle<T>*>& records, BasicPool<DelayedRecycle<T>>& spare,
                            const RecycleEpochs& epochs, int& counter, F&& recycle) {
    ++counter;
    if (records.empty()) return;
    const double now = plat::Time::time;
    // The size is read each time round: a recycle may book new records.
    for (size_t i = 0; i < records.size(); ++i) {
        DelayedRecycle<T>* r = records[i];
        if (r->obsolete) continue;
        if (!IsPending(*r, epochs)) {
            r->obsolete = true;
            continue;
        }
        if (r->recycleTime > now) continue;
        const plat::Ref<T> go = r->go;
        r->obsolete = true;
        recycle(go);
    }
    if ((counter & kDelayedRecycleCompactionMask) != 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        DelayedRecycle<T>* r = records[i];
        if (r->obsolete) {
            r->go = nullptr;
            spare.Recycle(r);
        } else {
            records[kept++] = r;
        }
    }
    records.resize(kept);
}
