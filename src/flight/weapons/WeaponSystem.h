#pragma once
// The weapons of an armed ship: two sets of hardpoints (primary, secondary), one instance of the
// chosen weapon on each hardpoint of a set, firing a set at once, timed weapon changes, the
// locked target given by the cockpit, and the replay of another peer's shots on this copy.
#include <memory>
#include <string>
#include <vector>

#include "flight/Team.h"
#include "flight/weapons/Weapon.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/scene/TemplateRef.h"

namespace plat {
class AudioSource;
class GameObject;
}  // namespace plat
class TargetLock;

class WeaponSystem : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WeaponSystem)

    static constexpr int UNKNOWN_WEAPON_INDEX = -1;
    static constexpr float RETRACT_DISTANCE = 5;
    static constexpr float RETRACT_TIME = 1.5f;
    static constexpr float CHANGE_TIME = 0.5f;

    std::vector<plat::Ref<plat::GameObject>> hardPoint1;  // primary hardpoints
    std::vector<plat::Ref<plat::GameObject>> hardPoint2;  // secondary hardpoints
    // Same index as the hardpoints; empty while nothing is fitted.
    std::vector<plat::Ref<Weapon>> hardPoint1weapons, hardPoint2weapons;
    plat::Ref<Weapon> instantiatedPrimaryWeapon;    // the one on the last primary hardpoint
    plat::Ref<Weapon> instantiatedSecondaryWeapon;  // the one on the last secondary hardpoint
    // The locked target, written every frame by the player's target selection; none unlocked.
    plat::Ref<plat::GameObject> target;
    plat::Ref<TargetLock> targetGazer;  // the cockpit's gaze targeter
    Team team = Team::Enemy;  // from the ship's Enemy at start
    bool renderPrimaryWeapons = true, renderSecondaryWeapons = true;
    bool wantGuidance = false;  // some fitted weapon is guided and has ammunition
    int primaryWeaponIndex = 0;
    int secondaryWeaponIndex = 1;
    std::vector<plat::TemplateRef> availableWeapons;  // weapon templates this ship can carry
    bool changingPrimary = false, changingSecondary = false;
    plat::Ref<plat::AudioSource> pickupSound;
    // A primary was fitted: its projectile speed (the AI's lead reads it).
    plat::Event<float> primaryFitted;

    // Every fitted weapon of the set, in hardpoint order, unless the set is changing.
    void FirePrimary(bool aTriggerHaptics);
    void FireSecondary(bool aTriggerHaptics);
    // The weapon on the first hardpoint of the set, or none.
    Weapon* GetPrimary() const;
    Weapon* GetSecondary() const;
    // Timed change to the available weapon of that set with this name; refused (false) while a
    // change of that set is under way. A name that matches nothing leaves the set empty.
    bool StartChangePrimary(const std::string& weaponName);
    bool StartChangeSecondary(const std::string& weaponName);
    void OnMissilePickup();
    bool WantGuidance() const { return wantGuidance; }
    // The weapon template at an index of availableWeapons, or none.
    const Weapon* AvailableWeapon(int index) const;

    // Remote calls from the ship's owner.
    void RemoteFire(bool primary, const plat::Vector3& position, const plat::Quaternion& rotation,
                    const plat::Vector3& scale, float speed, const plat::Vector3& velocity, int netViewId);
    void RemoteAddOneMissile();

    void Start() override;

private:
    void SetPrimary();
    void SetSecondary();
    void Fit(bool primary);
    void UpdateWantGuidance();
    bool IsLocalPlayerShip() const;
    bool FromOwner(const char* call) const;
    int IndexOfType(Weapon::Type t) const;
    plat::Routine ChangePrimary(std::string weaponName);
    plat::Routine ChangeSecondary(std::string weaponName);
    plat::Routine Slide(std::vector<plat::Vector3> from, std::vector<plat::Vector3> to);
};
