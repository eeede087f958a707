/*
 * Looks up a Weapon once at start and fires it from a coroutine; without one, no coroutine starts.
 */
#include "flight/weapons/FirePeriodically.h"

#include "flight/weapons/Weapon.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void FirePeriodically::Register(TypeRegistry& types) {
    plat::Register<FirePeriodically>(
        types, [](TypeBuilder<FirePeriodically>& t) { t.Field("period", &FirePeriodically::period); });
}

void FirePeriodically::Start() {
    if (Weapon* w = GetComponentInChildren<Weapon>()) StartCoroutine(Loop(w));
}

Routine FirePeriodically::Loop(Ref<Weapon> weapon) {
    while (true) {
        // Waiting comes first, so the first shot leaves one full period after Start. A changed
        // period takes effect from the next wait.
        co_await Wait::Seconds(period);
        if (Weapon* w = weapon.get()) w->Fire(false);
    }
}
