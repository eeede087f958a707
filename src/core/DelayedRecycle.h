#pragma once
// A pending recycle of a pooled object (a scene object, or a component for a sub-pool), and the
// per-frame pass that performs the due ones.
#include <vector>

#include "core/BasicPool.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

template <class T>
struct DelayedRecycle {
    plat::Ref<T> go;
    double recycleTime = 0;  // game time at which it falls due
    bool obsolete = false;   // performed, or cancelled by an earlier recycle of the same object
};

// Spent records are compacted away on every 16th call.
constexpr int kDelayedRecycleCompactionMask = 15;

// Performs every due record in list order through `recycle` (which marks the object's records
// spent); on a compaction call, every spent record goes back to the free list in one stable pass.
template <class T, class F>
void PerformDelayedRecycles(std::vector<DelayedRecycle<T>*>& records, BasicPool<DelayedRecycle<T>>& spare, int& counter,
                            F&& recycle) {
    ++counter;
    if (records.empty()) return;
    const double now = plat::Time::time;
    // The size is read each time round: a recycle may book new records.
    for (size_t i = 0; i < records.size(); ++i) {
        DelayedRecycle<T>* r = records[i];
        if (r->obsolete || r->recycleTime > now) continue;
        const plat::Ref<T> go = r->go;
        recycle(go);
        r->obsolete = true;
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
