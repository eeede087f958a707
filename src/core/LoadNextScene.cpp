/*
 * Requests sceneName on the first Update; startedLoad keeps updates that still run during the
 * asynchronous load from requesting it again.
 */
#include "core/LoadNextScene.h"

#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/data/TypeRegistry.h"

void LoadNextScene::Update() {
    if (startedLoad) return;
    startedLoad = true;
    plat::SceneManager::LoadSceneAsync(sceneName);
}

void LoadNextScene::Register(plat::TypeRegistry& types) {
    plat::Register<LoadNextScene>(
        types, [](plat::TypeBuilder<LoadNextScene>& t) { t.Field("sceneName", &LoadNextScene::sceneName); });
}
