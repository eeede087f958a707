/*
 * Owns a world's objects in a dense vector and removes one in constant time through the index each
 * object stores.
 */
#include "platform/engine/ObjectStore.h"

namespace plat {

void ObjectStore::Add(GameObject* go) {
    go->worldIndex_ = objects_.size();
    objects_.emplace_back(go);
}

void ObjectStore::Free(GameObject* go) {
    size_t i = go->worldIndex_;
    if (i < objects_.size() && objects_[i].get() == go) {
        // With four objects, freeing index 1 moves the one at 3 into its place. The destructor
        // runs last, when the vector and indices are consistent again.
        std::unique_ptr<GameObject> owned = std::move(objects_[i]);
        if (i + 1 != objects_.size()) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->worldIndex_ = i;
        }
        objects_.pop_back();
        owned.reset();
    } else {
        delete go;  // never added
    }
}

}  // namespace plat
