#include "platform/render/SkinnedMeshRenderer.h"

namespace plat {
namespace {
RegisterType<SkinnedMeshRenderer> reg("SkinnedMeshRenderer",
                                      [](TypeBuilder<SkinnedMeshRenderer>& t) { AddRendererFields(t); });
}
}  // namespace plat
