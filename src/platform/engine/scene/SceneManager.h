#pragma once
// Scenes by name (content/scenes/NAME.json), loaded asynchronously.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/scene/AsyncOperation.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/scene/Scene.h"

namespace plat {

class SceneManager {
public:
    // Never null. A missing scene gives a finished, failed operation and a logged error. A file
    // over 128 KiB is read and parsed on a worker thread; the scene is then built and its
    // references resolved a slice of time per frame (see SetBuildTimeSlice), and it activates in
    // a frame after the last slice. A scene that fails to build fails the operation, is logged,
    // and the current scene stays.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Builds and activates the scene at the end of this frame.
    static void LoadScene(std::string_view name);
    static Scene* GetActiveScene();
    static bool SceneExists(std::string_view name);
    static std::string PathOf(std::string_view name);
    static Event<Scene*>& sceneLoaded();
    // Settings block of the active scene ({} when it has none).
    static const Json& ActiveSceneSettings();
    // Time an async load may spend building or resolving per frame, in seconds (4 ms by default,
    // a third of a headset frame). At least one top-level object or one reference is done per
    // frame whatever the slice.
    static void SetBuildTimeSlice(double seconds);
};

}  // namespace plat
