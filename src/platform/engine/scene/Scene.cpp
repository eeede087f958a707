/*
 * Gathers a scene's parentless objects from the current world's object list, leaving out those
 * queued for destruction; without a world the result is empty.
 */
#include "platform/engine/scene/Scene.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/World.h"

namespace plat {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    World* w = World::CurrentOrNull();
    if (!w) return out;
    for (auto& go : w->objects()) {
        if (go->scene() == this && !go->transform()->parent() && !go->destroyQueued())
            out.push_back(go.get());
    }
    return out;
}

}  // namespace plat
