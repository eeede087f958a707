/*
 * Prepares the menu scene in Awake: settings first, then the missions, and last the menu state.
 */
#include "missions/menu/IntroMenu.h"

#include "core/Config.h"
#include "missions/Missions.h"
#include "platform/engine/data/TypeRegistry.h"

IntroMenu::IntroMenu() = default;

void IntroMenu::Awake() {
    Config::Init();
    Missions::Init();
    Missions::EnteredMenu();
}

void IntroMenu::Register(plat::TypeRegistry& types) {
    plat::Register<IntroMenu>(types);
}
