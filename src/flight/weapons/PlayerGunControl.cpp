/*
 * Polls the fire controls each frame and passes them to the WeaponSystem on the same object. Start
 * caches the sibling components, and Update asks CanFire before it reads any input.
 */
#include "flight/weapons/PlayerGunControl.h"

#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/WarpDrive.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"

void PlayerGunControl::Register(plat::TypeRegistry& types) {
    plat::Register<PlayerGunControl>(types, [](plat::TypeBuilder<PlayerGunControl>&) {});
}

void PlayerGunControl::Start() {
    weaponSystem = GetComponent<WeaponSystem>();
    health = GetComponent<Health>();
    warpDrive = GetComponent<WarpDrive>();
    hyperDrive = GetComponent<HyperDrive>();
    engine = GetComponent<Engine>();
}

bool PlayerGunControl::CanFire() const {
    // Each check applies when its component is present, so a ship without a warp drive, say, is
    // not blocked by that line.
    if (const Health* h = health.get(); h && !h->isAlive()) return false;
    if (const WarpDrive* w = warpDrive.get(); w && w->state == EngineState::Active) return false;
    if (const HyperDrive* d = hyperDrive.get(); d && d->state == EngineState::Active) return false;
    if (const Engine* e = engine.get(); e && e->State() == EngineState::Cruise) return false;
    return true;
}

void PlayerGunControl::Update() {
    WeaponSystem* ws = weaponSystem.get();
    if (!ws || !CanFire()) return;
    // GetKey asks for a shot on every frame the control is held, which leaves the rate of fire to
    // the weapons; GetKeyDown asks once per press.
    if (Config::GetKey(ShipControl::PrimaryFire)) ws->FirePrimary(true);
    if (Config::GetKeyDown(ShipControl::SecondaryFire)) ws->FireSecondary(true);
}
