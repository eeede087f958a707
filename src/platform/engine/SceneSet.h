#pragma once
// A world's scenes: the loaded ones, the active one, and the scene of objects kept across loads.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene/Scene.h"

namespace plat {

class SceneSet {
public:
    SceneSet();
    Scene* active() const { return active_; }
    void set_active(Scene* scene) { active_ = scene; }
    Scene* kept() { return &kept_; }
    const std::vector<std::unique_ptr<Scene>>& loaded() const { return scenes_; }
    Scene* Create(std::string name);
    // The loaded scenes give way to one, which becomes active.
    Scene* Replace(std::unique_ptr<Scene> scene);

private:
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene kept_{"DontDestroyOnLoad"};
    Scene* active_ = nullptr;
};

}  // namespace plat
