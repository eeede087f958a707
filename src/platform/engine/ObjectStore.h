#pragma once
// The objects a world owns, each knowing its slot so that freeing one swaps the last into its
// place, and the destructions waiting for the end of the frame or for their time.
#include <memory>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

namespace plat {

class ObjectStore {
public:
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t size() const { return objects_.size(); }

    // Takes ownership of go.
    void Add(GameObject* go);
    // Frees go: from its slot when this store holds it, else directly (never added).
    void Free(GameObject* go);

    void QueueDestroy(Object* obj) { destroyQueue_.push_back(Ref<Object>(obj)); }
    void DestroyLater(Object* obj, double due) { delayed_.push_back(Delayed{Ref<Object>(obj), due}); }
    // Hands each delayed destruction due by now to destroy(obj), keeping the others in order.
    template <class F>
    void TakeDue(double now, F&& destroy);
    // Hands each queued object still alive to destroy(obj), including those queued meanwhile.
    template <class F>
    void Drain(F&& destroy);

private:
    struct Delayed {
        Ref<Object> target;
        double due;
    };
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Delayed> delayed_;
};

template <class F>
void ObjectStore::TakeDue(double now, F&& destroy) {
    // Compacted in place: no erase from the middle, no allocation.
    size_t keep = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        Object* o = delayed_[i].target.get();
        if (!o) continue;
        if (now >= delayed_[i].due) {
            destroy(o);
        } else {
            delayed_[keep++] = delayed_[i];
        }
    }
    delayed_.resize(keep);
}

template <class F>
void ObjectStore::Drain(F&& destroy) {
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (Object* o = destroyQueue_[i].get()) destroy(o);
    }
    destroyQueue_.clear();
}

}  // namespace plat
