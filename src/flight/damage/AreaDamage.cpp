/*
 * Keeps the list of Health components inside the zone and, on each update, turns the damage rate
 * into whole points for them, with a separate draw for each. Health adds and removes itself
 * through StartDamaging and StopDamaging as it enters and leaves; the sound follows whether the
 * list is empty.
 */
#include "flight/damage/AreaDamage.h"

#include <algorithm>
#include <cmath>

#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void AreaDamage::Register(TypeRegistry& types) {
    plat::Register<AreaDamage>(types, [](TypeBuilder<AreaDamage>& t) {
        t.Field("damagePerSecond", &AreaDamage::damagePerSecond);
        t.Field("sound", &AreaDamage::sound);
        t.Field("team", &AreaDamage::team);
    });
}

void AreaDamage::Awake() {
    damaging.reserve(16);
}

void AreaDamage::Start() {
    if (Enemy* e = GetComponentInParent<Enemy>()) {
        // An Enemy above the zone supplies side and id, replacing the registered team, so the
        // damage is credited to it.
        team = e->team;
        netId = e->netId;
    }
    // Taken from the source, so a sound already playing over an empty zone is stopped by the first
    // update.
    playing = sound && sound->isPlaying();
}

void AreaDamage::StartDamaging(Health* health) {
    if (!health) return;
    // A second entry for the same Health would double its damage.
    for (const auto& h : damaging) {
        if (h.get() == health) return;
    }
    damaging.push_back(health);
}

void AreaDamage::StopDamaging(Health* health) {
    damaging.erase(std::remove_if(damaging.begin(), damaging.end(), [&](const Ref<Health>& h) { return h.get() == health; }),
                   damaging.end());
}

// An amount of 2.7 gives 3 for a draw below 0.7, otherwise 2; zero, negative and NaN amounts give
// 0.
int AreaDamage::PointsFor(float amount, float draw) {
    if (!(amount > 0)) return 0;
    const float whole = std::floor(amount);
    return int(whole) + (amount - whole > draw ? 1 : 0);
}

void AreaDamage::Update() {
    const float dt = Time::deltaTime;
    bool anyGone = false;
    // Indexed: a death may leave the zone (and this list) while it is walked.
    for (size_t i = 0; i < damaging.size(); ++i) {
        Health* h = damaging[i].get();
        if (!h) {
            anyGone = true;
            continue;
        }
        const int points = PointsFor(damagePerSecond * dt, random.get().value());
        if (points > 0) h->OnDamage(points, team, netId);
    }
    if (anyGone) {
        damaging.erase(std::remove_if(damaging.begin(), damaging.end(), [](const Ref<Health>& h) { return !h; }),
                       damaging.end());
    }
    UpdateSound();
}

void AreaDamage::UpdateSound() {
    if (!sound) return;
    const bool want = !damaging.empty();
    if (want == playing) return;
    playing = want;
    if (want) {
        sound->Play();
    } else {
        sound->Stop();
    }
}
