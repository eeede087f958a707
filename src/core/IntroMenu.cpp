/*
 * Readies the configuration and then the missions before telling Missions that the menu was
 * entered; the tutorial button starts the mission named Tutorial.
 */
#include "core/IntroMenu.h"

#include "core/Config.h"
#include "missions/Missions.h"
#include "platform/engine/data/TypeRegistry.h"

IntroMenu::IntroMenu() = default;

void IntroMenu::Awake() {
    Config::Init();
    Missions::Init();
    Missions::EnteredMenu();
}

void IntroMenu::OnTutorial() {
    // Disabled first, so a second press does not start the mission again.
    if (plat::Button* b = tutorialButton.get()) b->interactable = false;
    if (Missions* m = Missions::instance) m->StartMission("Tutorial");
}

void IntroMenu::Register(plat::TypeRegistry& types) {
    plat::Register<IntroMenu>(types, [](plat::TypeBuilder<IntroMenu>& t) {
        t.Bind("OnTutorial", &IntroMenu::OnTutorial);
        t.Field("tutorialButton", &IntroMenu::tutorialButton);
    });
}
