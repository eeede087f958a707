/*
 * Registers the component so that content can set the surface ImpactManager reads on a hit.
 */
#include "flight/damage/Impactable.h"

#include "platform/engine/data/TypeRegistry.h"

void Impactable::Register(plat::TypeRegistry& types) {
    plat::Register<Impactable>(types, [](plat::TypeBuilder<Impactable>& t) { t.Field("surface", &Impactable::surface); });
}
