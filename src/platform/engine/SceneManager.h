#pragma once
// Scenes by name (content/scenes/NAME.json), loaded asynchronously.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"

namespace plat {

class SceneManager {
public:
    // Never null. A missing scene gives a finished, failed operation and a logged error.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads at the end of this frame.
    static void LoadScene(std::string_view name);
    static Scene* GetActiveScene();
    static bool SceneExists(std::string_view name);
    static std::string PathOf(std::string_view name);
    static Event<Scene*>& sceneLoaded();
    // Settings block of the active scene ({} when it has none).
    static const Json& ActiveSceneSettings();
};

}  // namespace plat
