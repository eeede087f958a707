/*
 * Collects child transforms once in Awake, places them at random offsets and shifts them each
 * frame. OnDespawned scatters them again, so the next use starts from fresh offsets instead of
 * drifted ones.
 */
#include "flight/weapons/Spread.h"

#include "core/CachedRandom.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void Spread::Register(TypeRegistry& types) {
    plat::Register<Spread>(types, [](TypeBuilder<Spread>& t) {
        t.Field("initialMaxSpread", &Spread::initialMaxSpread);
        t.Field("spreadPerSecond", &Spread::spreadPerSecond);
        t.Field("exemptCount", &Spread::exemptCount);
        t.Bind("OnDespawned", &Spread::OnDespawned);
    });
}

void Spread::Awake() {
    // With 5 children and exemptCount 2, children 0 to 2 join the cluster; an exemptCount of 5 or
    // more leaves it empty.
    const int n = transform()->childCount() - exemptCount;
    for (int i = 0; i < n; ++i) cluster.push_back(transform()->GetChild(i));
    Scatter();
}

void Spread::OnDespawned() {
    Scatter();
}

void Spread::Scatter() {
    CachedRandom* random = CachedRandom::instance;
    for (Transform* c : cluster) {
        // Without a CachedRandom the children all go to the local origin.
        const Vector3 p = random ? random->inSpheres.GetNext() : Vector3::zero();
        c->set_localPosition(p * initialMaxSpread);
    }
}

void Spread::Update() {
    if (spreadPerSecond == 0) return;
    const float step = spreadPerSecond * Time::deltaTime;
    for (Transform* c : cluster) {
        Vector3 p = c->localPosition();
        c->set_localPosition({p.x + step, p.y + step, 0});
    }
}
