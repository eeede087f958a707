/*
 * Sets the version labels once at Start: the full edition's are turned on, the demo and beta ones
 * off.
 */
#include "missions/menu/HideDemoVersionText.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"

void HideDemoVersionText::Start() {
    Config::Init();
    // An unset reference is skipped, so a scene may supply just the labels it has. The text
    // references switch the component, the object references the whole object.
    if (plat::Text* t = demo.get()) t->set_enabled(false);
    if (plat::GameObject* go = demoGO.get()) go->SetActive(false);
    if (plat::Text* t = full.get()) t->set_enabled(true);
    if (plat::GameObject* go = fullGO.get()) go->SetActive(true);
    if (plat::GameObject* go = betaGO.get()) go->SetActive(false);
}

void HideDemoVersionText::Register(plat::TypeRegistry& types) {
    plat::Register<HideDemoVersionText>(types, [](plat::TypeBuilder<HideDemoVersionText>& t) {
        t.Field("demo", &HideDemoVersionText::demo);
        t.Field("full", &HideDemoVersionText::full);
        t.Field("demoGO", &HideDemoVersionText::demoGO);
        t.Field("fullGO", &HideDemoVersionText::fullGO);
        t.Field("betaGO", &HideDemoVersionText::betaGO);
    });
}
