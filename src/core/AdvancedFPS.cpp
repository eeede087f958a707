/*
 * Sorts frames by their rounded rate and shows the tallies as bar fills. LateUpdate measures the
 * time since its previous measurement, and the next Update turns that into a rate and counts it,
 * so the display trails by a frame. Counts and bars are cleared together once more than resetAfter
 * seconds have passed.
 */
#include "core/AdvancedFPS.h"

#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

void AdvancedFPS::Register(plat::TypeRegistry& types) {
    plat::Register<AdvancedFPS>(types, [](plat::TypeBuilder<AdvancedFPS>& t) {
        t.Field("barTemplate", &AdvancedFPS::barTemplate);
        t.Field("primaryColor", &AdvancedFPS::primaryColor);
        t.Field("secondaryColor", &AdvancedFPS::secondaryColor);
        t.Field("resetAfter", &AdvancedFPS::resetAfter);
    });
}

void AdvancedFPS::Start() {
    Config::Init();
    if (!Config::fps) {
        plat::Destroy(gameObject());
        return;
    }
    layoutGroup = gameObject()->GetComponentInChildren<plat::LayoutGroup>(true);
    plat::Transform* under = layoutGroup ? layoutGroup->transform() : transform();
    // The bound is inclusive because rates 0 to 120 need 121 bars. If building stops early, the
    // remaining references stay empty and Update skips them.
    for (int i = 0; i <= MAX_FPS && barTemplate; ++i) {
        plat::GameObject* go = plat::Instantiate(barTemplate, under);
        plat::Image* bar = go ? go->GetComponentInChildren<plat::Image>(true) : nullptr;
        if (!bar) break;
        bar->color = i % 2 == 0 ? primaryColor : secondaryColor;
        bar->set_fillAmount(0);
        bars[size_t(i)] = bar;
    }
}

void AdvancedFPS::LateUpdate() {
    const double now = plat::Time::time;
    // When the clock has not advanced no duration is stored, which keeps a zero out of the
    // division in Update.
    if (now > lastFrameTime) {
        storedFrameTime = float(now - lastFrameTime);
        lastFrameTime = now;
    }
}

// The stored duration is not cleared: a frame without a new measurement counts the last again.
void AdvancedFPS::Update() {
    if (storedFrameTime <= 0) return;
    const double now = plat::Time::time;
    if (now - lastReset > resetAfter) {
        counts.fill(0);
        for (auto& b : bars)
            if (plat::Image* i = b.get()) i->set_fillAmount(0);
        lastReset = now;
    }
    // A frame of 0.011 s counts as 91. One of 0.004 s would be 250 and lands in the 120 bar,
    // keeping the index inside the arrays.
    const int fps = std::clamp(int(std::lround(1.0f / storedFrameTime)), 0, MAX_FPS);
    ++counts[size_t(fps)];
    if (plat::Image* i = bars[size_t(fps)].get()) i->set_fillAmount(float(counts[size_t(fps)]) / 60.0f);
}
