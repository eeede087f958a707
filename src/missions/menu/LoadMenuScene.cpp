/*
 * Waits a tenth of a second in a coroutine begun by Start, then begins loading the scene Config
 * names as the menu.
 */
#include "missions/menu/LoadMenuScene.h"

#include "core/Config.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/data/TypeRegistry.h"

void LoadMenuScene::Start() {
    StartCoroutine(Run());
}

plat::Routine LoadMenuScene::Run() {
    co_await plat::Wait::Seconds(0.1);
    plat::SceneManager::LoadSceneAsync(Config::menuScene);
}

void LoadMenuScene::Register(plat::TypeRegistry& types) {
    plat::Register<LoadMenuScene>(types);
}
