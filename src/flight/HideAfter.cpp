/*
 * Both entry points, Start and the bound OnSpawned, lead to ShowAndSchedule, which activates the
 * object, drops the queued Hide and queues a fresh one under the name that Register binds.
 */
#include "flight/HideAfter.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"

void HideAfter::Register(plat::TypeRegistry& types) {
    plat::Register<HideAfter>(types, [](plat::TypeBuilder<HideAfter>& t) {
        t.Field("minDelay", &HideAfter::minDelay);
        t.Field("maxDelay", &HideAfter::maxDelay);
        t.Bind("OnSpawned", &HideAfter::OnSpawned);
        t.Bind("Hide", &HideAfter::Hide);
    });
}

void HideAfter::Start() { ShowAndSchedule(); }

void HideAfter::OnSpawned() { ShowAndSchedule(); }

void HideAfter::ShowAndSchedule() {
    gameObject()->SetActive(true);
    CancelInvoke("Hide");  // a hide from an earlier spawn would cut this one short
    // With the default delays of 2 and 4 the object stays visible for 2 to 4 seconds.
    Invoke("Hide", plat::Random::Range(minDelay, maxDelay));
}

void HideAfter::Hide() { gameObject()->SetActive(false); }
