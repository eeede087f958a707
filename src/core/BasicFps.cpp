/*
 * Writes the last measured frame's rate and the headset levels into a text. LateUpdate measures
 * and raises measured_, and the next Update prints once and lowers it.
 */
#include "core/BasicFps.h"

#include <cmath>
#include <cstdio>

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/xr/Headset.h"

void BasicFps::Register(plat::TypeRegistry& types) {
    plat::Register<BasicFps>(types, [](plat::TypeBuilder<BasicFps>& t) { t.Field("text", &BasicFps::text); });
}

void BasicFps::Start() {
    Config::Init();
    // The whole object goes, not just this component, when the meter is off or has no text.
    if (!Config::fps || !text) plat::Destroy(gameObject());
}

void BasicFps::LateUpdate() {
    const double now = plat::Time::time;
    if (now > lastFrameTime) {
        storedFrameTime = float(now - lastFrameTime);
        lastFrameTime = now;
        measured_ = true;
    }
}

void BasicFps::Update() {
    plat::Text* t = text.get();
    if (!measured_ || !t) return;
    measured_ = false;
    char line[48];
    // A duration of 0.0139 s gives 71.9, shown as 72.
    std::snprintf(line, sizeof line, "%ld %d/%d", std::lround(1.0f / storedFrameTime), plat::Headset::Get().cpuLevel(),
                  plat::Headset::Get().gpuLevel());
    t->set_text(line);
}
