#include "platform/render/MeshRenderer.h"

namespace plat {
namespace {
RegisterType<MeshRenderer> reg("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) { AddRendererFields(t); });
}
}  // namespace plat
