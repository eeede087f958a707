/*
 * Registers the skinned mesh renderer for scene data with the shared renderer fields and none of
 * its own.
 */
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {

void SkinnedMeshRenderer::Register(TypeRegistry& types) {
    plat::Register<SkinnedMeshRenderer>(types,
                                        [](TypeBuilder<SkinnedMeshRenderer>& t) { AddRendererFields(t); });
}

}  // namespace plat
