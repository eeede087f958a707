#include "platform/render/MeshRenderer.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {

void MeshRenderer::Register(TypeRegistry& types) {
    plat::Register<MeshRenderer>(types, [](TypeBuilder<MeshRenderer>& t) { AddRendererFields(t); });
}

}  // namespace plat
