/*
 * Each frame compares the active controller bits and the hand's tracking state with what the two
 * objects show. With the controller idle and the hand untracked, both are hidden.
 */
#include "cockpit/pointer/ShowHideFakeHands.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/XRHands.h"
#include "platform/xr/Headset.h"

using namespace plat;

void ShowHideFakeHands::Register(TypeRegistry& types) {
    plat::Register<ShowHideFakeHands>(types, [](TypeBuilder<ShowHideFakeHands>& t) {
        t.Field("controller", &ShowHideFakeHands::controller);
        t.Field("hand", &ShowHideFakeHands::hand);
        t.Field("fakeHand", &ShowHideFakeHands::fakeHand);
        t.Field("trackedHand", &ShowHideFakeHands::trackedHand);
    });
}

void ShowHideFakeHands::Update() {
    const uint32_t want = uint32_t(controller);
    // All wanted bits must be set: wanting 3 while only 1 is active fails. Zero is excluded
    // because its mask test would match anything.
    const bool held = want != 0 && (uint32_t(Headset::Get().activeController()) & want) == want;
    const bool tracked = XRHands::Get(hand).isTracked;
    // SetActive is called only on a change.
    if (GameObject* f = fakeHand.get(); f && f->activeSelf() != (held && !tracked)) f->SetActive(held && !tracked);
    if (GameObject* t = trackedHand.get(); t && t->activeSelf() != tracked) t->SetActive(tracked);
}
