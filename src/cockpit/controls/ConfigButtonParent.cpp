#include "cockpit/controls/ConfigButtonParent.h"

#include "core/controls/ShipControlData.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace plat;

void ConfigButtonParent::Register(TypeRegistry& types) {
    plat::Register<ConfigButtonParent>(types, [](TypeBuilder<ConfigButtonParent>& t) {
        t.Field("label", &ConfigButtonParent::label);
        t.Field("control", &ConfigButtonParent::control);
        t.Field("button", &ConfigButtonParent::button);
    });
}

void ConfigButtonParent::UpdateText() {
    if (!controlData) return;
    if (Text* l = label.get()) l->set_text(controlData->Mnemonic());
    if (Text* c = control.get()) c->set_text(controlData->ToDisplayString());
}

void ConfigButtonParent::Clear() {
    if (!controlData) return;
    // Stored as unbound rather than deleted: a scheme with any binding missing from the store
    // starts on its defaults, which would throw away every other binding made on this screen.
    controlData->Clear();
    controlData->Save();
    UpdateText();
}

void ConfigButtonParent::Set(const ShipControlData& other) {
    if (!controlData) return;
    controlData->LoadFrom(other);
    controlData->Save();
    UpdateText();
}
