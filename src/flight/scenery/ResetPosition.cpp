/*
 * Records an object's world pose at Start and restores it on Reset, which also zeroes the player's
 * engine and desired speed.
 */
#include "flight/scenery/ResetPosition.h"

#include "flight/drives/Engine.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ResetPosition::Register(TypeRegistry& types) {
    plat::Register<ResetPosition>(types, [](TypeBuilder<ResetPosition>& t) {
        t.Field("go", &ResetPosition::go);
        t.Bind("Reset", &ResetPosition::Reset);
    });
}

void ResetPosition::Start() {
    if (const Transform* t = go.get()) {
        position = t->position();
        rotation = t->rotation();
    }
}

void ResetPosition::Reset() {
    if (Transform* t = go.get()) t->SetPositionAndRotation(position, rotation);
    // The ship is stopped even when `go` is gone; without a player only the object is put back.
    GameObject* player = PlayerSingleton::player.get().get();
    if (!player) return;
    // Engine and movement are looked up separately, so a ship with just one of them still has that
    // one zeroed.
    if (auto* engine = player->GetComponent<Engine>()) engine->ZeroAll(true);
    if (auto* movement = player->GetComponent<PlayerMovement>()) movement->SetDesiredSpeed(0);
}
