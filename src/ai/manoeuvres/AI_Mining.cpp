/*
 * The target is judged once at start, and from then on updates only watch for its loss.
 */
#include "ai/manoeuvres/AI_Mining.h"

#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void AI_Mining::Start() {
    isMining = miningTarget && miningTarget->activeInHierarchy();
    if (miningBeam) miningBeam->SetActive(isMining);
}

void AI_Mining::Update() {
    if (!isMining) return;
    if (miningTarget && miningTarget->activeInHierarchy()) return;
    if (miningBeam) miningBeam->SetActive(false);
    // Nothing here sets this back to true, so a target that is activated again later does not
    // relight the beam.
    isMining = false;
    miningTarget = {};
}

void AI_Mining::Register(TypeRegistry& types) {
    plat::Register<AI_Mining>(types, [](TypeBuilder<AI_Mining>& t) {
        t.Field("miningBeam", &AI_Mining::miningBeam);
        t.Field("miningTarget", &AI_Mining::miningTarget);
    });
}
