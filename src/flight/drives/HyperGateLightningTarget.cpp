/*
 * Tracks which emitters strike this point and shows the flare while there is at least one.
 */
#include "flight/drives/HyperGateLightningTarget.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"

void HyperGateLightningTarget::Register(plat::TypeRegistry& types) {
    plat::Register<HyperGateLightningTarget>(types, [](plat::TypeBuilder<HyperGateLightningTarget>& t) {
        t.Field("flare", &HyperGateLightningTarget::flare);
    });
}

void HyperGateLightningTarget::AddRemoveSource(HyperGateLightning* emitter, bool aAdd) {
    const auto at = std::find(struckBy.begin(), struckBy.end(), emitter);
    // Adding an emitter already listed or removing an absent one changes nothing, so the flare is
    // touched only on a real change.
    if (aAdd == (at != struckBy.end())) return;  // no change
    if (aAdd)
        struckBy.push_back(emitter);
    else
        struckBy.erase(at);
    if (plat::GameObject* f = flare.get()) f->SetActive(!struckBy.empty());
}
