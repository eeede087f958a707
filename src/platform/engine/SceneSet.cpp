/*
 * Owns the loaded scenes and tracks the active one by raw pointer, starting with an "Untitled"
 * scene.
 */
#include "platform/engine/SceneSet.h"

namespace plat {

SceneSet::SceneSet() {
    active_ = Create("Untitled");
}

Scene* SceneSet::Create(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    return scenes_.back().get();
}

Scene* SceneSet::Replace(std::unique_ptr<Scene> scene) {
    // Destroys the old scenes, so pointers to them end here.
    scenes_.clear();
    scenes_.push_back(std::move(scene));
    active_ = scenes_.back().get();
    return active_;
}

}  // namespace plat
