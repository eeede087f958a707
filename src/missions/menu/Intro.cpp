#include "missions/menu/Intro.h"

#include "core/Config.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/data/TypeRegistry.h"

void Intro::Start() {
    StartCoroutine(Run());
}

plat::Routine Intro::Run() {
    Config::Init();
    if (!hasRun) {
        hasRun = true;
        plat::SceneManager::LoadSceneAsync(Config::menuScene);
        co_return;
    }
    // Coming back from a mission or match: let the old scene's teardown settle before the menu.
    // There is no garbage collector to run between the waits; objects are freed with their scene.
    co_await plat::Wait::Seconds(0.25);
    co_await plat::Wait::Seconds(0.25);
    plat::SceneManager::LoadSceneAsync(Config::menuScene);
}

void Intro::Register(plat::TypeRegistry& types) {
    plat::Register<Intro>(types);
}
