/*
 * Start runs a coroutine that waits a tenth of a second and then requests the configured menu
 * scene asynchronously.
 */
#include "core/LoadMenuScene.h"

#include "core/Config.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"

namespace {
plat::RegisterType<LoadMenuScene> reg("LoadMenuScene");
}  // namespace

void LoadMenuScene::Start() {
    StartCoroutine(Run());
}

plat::Routine LoadMenuScene::Run() {
    co_await plat::Wait::Seconds(0.1);
    plat::SceneManager::LoadSceneAsync(Config::menuScene);
}
