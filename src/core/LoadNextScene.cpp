#include "core/LoadNextScene.h"

#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"

namespace {
plat::RegisterType<LoadNextScene> reg("LoadNextScene", [](plat::TypeBuilder<LoadNextScene>& t) {
    t.Field("sceneName", &LoadNextScene::sceneName);
});
}  // namespace

void LoadNextScene::Update() {
    if (startedLoad) return;
    startedLoad = true;
    plat::SceneManager::LoadSceneAsync(sceneName);
}
