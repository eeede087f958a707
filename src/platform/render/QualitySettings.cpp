/*
 * Forwards the quality switches to the current world's RenderSystem, which stores them, so they
 * belong to that world and need one to exist.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"

namespace plat {

int QualitySettings::antiAliasing() {
    return World::Current().System<RenderSystem>().antiAliasing;
}

void QualitySettings::set_antiAliasing(int samples) {
    // 6 becomes 4, 16 becomes 8, and 1 or a negative count turns it off.
    int s = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
    World::Current().System<RenderSystem>().antiAliasing = s;
}

int QualitySettings::masterTextureLimit() {
    return World::Current().System<RenderSystem>().masterTextureLimit;
}

void QualitySettings::set_masterTextureLimit(int limit) {
    World::Current().System<RenderSystem>().masterTextureLimit = std::clamp(limit, 0, 3);
}

}  // namespace plat
