/*
 * Registers the component with the fields its base class describes, adding none.
 */
#include "core/ChangesForArtScenes.h"

#include "platform/engine/data/TypeRegistry.h"

void ChangesForArtScenes::Register(plat::TypeRegistry& types) {
    plat::Register<ChangesForArtScenes>(types, &MultiplayerEnableDisable::DescribeFields<ChangesForArtScenes>);
}
