/*
 * Hands the type registry to each render component's own Register function, making those
 * components known to it. A new component type in this library needs its header and a call added
 * here.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/LightningBolt.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace plat {

void RegisterRenderTypes(TypeRegistry& types) {
    Camera::Register(types);
    LightningBolt::Register(types);
    LineRenderer::Register(types);
    MeshRenderer::Register(types);
    ParticleSystem::Register(types);
    SkinnedMeshRenderer::Register(types);
    TrailRenderer::Register(types);
}

}  // namespace plat
