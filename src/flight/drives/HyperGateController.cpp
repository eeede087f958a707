#include "flight/drives/HyperGateController.h"

#include "flight/RotateAboutAxis.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"

void HyperGateController::Register(plat::TypeRegistry& types) {
    plat::Register<HyperGateController>(types, [](plat::TypeBuilder<HyperGateController>& t) {
        t.Field("isOpen", &HyperGateController::isOpen);
        t.Field("effects", &HyperGateController::effects);
        t.Field("promixityCheck", &HyperGateController::promixityCheck);
        t.Field("spinEffect", &HyperGateController::spinEffect);
        t.Bind("SetGateState", &HyperGateController::SetGateState);
    });
}

void HyperGateController::Start() {
    // What shows now: the first effect, or for a gate without effects the ring; with neither,
    // the opposite of the state, so that the first update sets everything.
    if (!effects.empty() && effects.front())
        showingEffect = effects.front()->activeSelf();
    else if (spinEffect)
        showingEffect = spinEffect->enabled();
    else
        showingEffect = !isOpen;
    UpdateEffects();
}

void HyperGateController::SetGateState(bool aOpen) {
    isOpen = aOpen;
    UpdateEffects();
}

void HyperGateController::UpdateEffects() {
    if (isOpen == showingEffect) return;
    showingEffect = isOpen;
    for (auto& e : effects)
        if (plat::GameObject* go = e.get()) go->SetActive(isOpen);
    if (RotateAboutAxis* spin = spinEffect.get()) spin->set_enabled(isOpen);
}
