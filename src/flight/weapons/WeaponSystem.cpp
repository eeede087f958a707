/*
 * Turns two indices into availableWeapons into live weapons on the hardpoints, and guards who may
 * fire or change them. Start settles the indices, then SetPrimary and SetSecondary go through Fit,
 * which rebuilds a whole set from its index. A later change follows the same path: write the
 * index, then refit. The changing flags are shared by the change routines and the firing methods,
 * so a set does not fire while it is being swapped. Calls that arrive from other peers are checked
 * against the sender before they reach a fitted weapon.
 */
#include "flight/weapons/WeaponSystem.h"

#include <algorithm>

#include "core/Config.h"
#include "core/CurrentMission.h"
#include "core/GameMode.h"
#include "core/MyUtils.h"
#include "core/PlayerSaveState.h"
#include "flight/Bot.h"
#include "flight/Enemy.h"
#include "flight/TargetLock.h"
#include "flight/weapons/MissileLockWarning.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "platform/render/Renderer.h"

using namespace plat;

void WeaponSystem::Register(TypeRegistry& types) {
    plat::Register<WeaponSystem>(types, [](TypeBuilder<WeaponSystem>& t) {
        t.Field("hardPoint1", &WeaponSystem::hardPoint1);
        t.Field("hardPoint2", &WeaponSystem::hardPoint2);
        t.Field("targetGazer", &WeaponSystem::targetGazer);
        t.Field("renderPrimaryWeapons", &WeaponSystem::renderPrimaryWeapons);
        t.Field("renderSecondaryWeapons", &WeaponSystem::renderSecondaryWeapons);
        t.Field("primaryWeaponIndex", &WeaponSystem::primaryWeaponIndex);
        t.Field("secondaryWeaponIndex", &WeaponSystem::secondaryWeaponIndex);
        t.Field("availableWeapons", &WeaponSystem::availableWeapons);
        t.Field("pickupSound", &WeaponSystem::pickupSound);
        t.Bind("RemoteFire", &WeaponSystem::RemoteFire);
        t.Bind("RemoteAddOneMissile", &WeaponSystem::RemoteAddOneMissile);
        // This string must stay the same as the one Start hands to InvokeRepeating.
        t.Bind("UpdateWantGuidance", &WeaponSystem::UpdateWantGuidance);
    });
}

// Gives the template's prototype, not a fitted instance, so its values are the starting ones. The
// index may be UNKNOWN_WEAPON_INDEX: negatives are refused before the cast to size_t, which would
// turn -1 into a huge number.
const Weapon* WeaponSystem::AvailableWeapon(int index) const {
    if (index < 0 || size_t(index) >= availableWeapons.size() || !availableWeapons[size_t(index)])
        return nullptr;
    const GameObject* proto = Templates::Prototype(availableWeapons[size_t(index)].name);
    return proto ? proto->GetComponent<Weapon>() : nullptr;
}

// When two templates share a type, the lower index wins. Entries without a usable prototype are
// passed over.
int WeaponSystem::IndexOfType(Weapon::Type t) const {
    for (int i = 0; i < int(availableWeapons.size()); ++i) {
        const Weapon* w = AvailableWeapon(i);
        if (w && w->type == t) return i;
    }
    return UNKNOWN_WEAPON_INDEX;
}

// Depends on team, so it gives the right answer only once Start has copied the team from the
// ship's Enemy.
bool WeaponSystem::IsLocalPlayerShip() const {
    return team == Team::Player && !Config::isInMenu;
}

void WeaponSystem::Start() {
    // Has to come first, because the choice of branch below and the team given to each weapon in
    // Fit both read it.
    if (Enemy* e = GetComponentInParent<Enemy>()) team = e->team;
    NetView* view = GetComponent<NetView>();
    if (IsLocalPlayerShip()) {
        const std::optional<MissionFacts> mission = CurrentMission::Get();
        // Leaves the index as it was when there is no preference, when the mission forbids the
        // type or when this ship does not carry it.
        auto preferred = [&](Weapon::Type type, int& index) {
            if (type == Weapon::Type::None) return;
            if (mission && !Weapon::IsAllowed(mission->allowedWeapons, type)) return;
            if (int i = IndexOfType(type); i != UNKNOWN_WEAPON_INDEX) index = i;
        };
        // Later sources override earlier ones: template, mission, preference, saved state. With a
        // mission index of 0, a permitted preferred type found at 2 and a saved index of 3, the
        // result goes 0, 2, 3. A forced weapon choice skips the preference step.
        if (mission) {
            primaryWeaponIndex = mission->primaryWeaponIndex;
            secondaryWeaponIndex = mission->secondaryWeaponIndex;
        }
        if (!mission || !mission->forceWeaponChoice) {
            preferred(PlayerSaveState::primaryWeaponPreferred, primaryWeaponIndex);
            preferred(PlayerSaveState::secondaryWeaponPreferred, secondaryWeaponIndex);
        }
        const PlayerSaveState::State& saved = PlayerSaveState::current;
        if (saved.primaryWeaponIndex != UNKNOWN_WEAPON_INDEX) primaryWeaponIndex = saved.primaryWeaponIndex;
        if (saved.secondaryWeaponIndex != UNKNOWN_WEAPON_INDEX)
            secondaryWeaponIndex = saved.secondaryWeaponIndex;
    } else if (view && (!view->isMine() || GetComponent<Bot>()) && view->instantiationData().size() > 1) {
        // Another peer's ship, or a bot on any peer: its weapons are the ones its spawner wrote.
        // The types come from a peer: one that names no weapon kind keeps the template's.
        const auto& data = view->instantiationData();
        // The data carries weapon types, not indices, so each is looked up in this ship's own
        // list. Valid values run from 0 to one below None; a valid type that the ship does not
        // carry keeps the current index without a warning. The size test above guarantees that
        // entries 0 and 1 exist.
        auto fromData = [&](size_t i, int& index) {
            const int* t = data[i].get<int>();
            if (!t || *t < 0 || *t >= int(Weapon::Type::None)) {
                Log::Warning(Format("WeaponSystem on {0}: weapon type {1} of its data refused", gameObject()->name(), i));
                return;
            }
            if (int found = IndexOfType(Weapon::Type(*t)); found != UNKNOWN_WEAPON_INDEX) index = found;
        };
        fromData(0, primaryWeaponIndex);
        fromData(1, secondaryWeaponIndex);
    }
    SetPrimary();
    SetSecondary();
    if (IsLocalPlayerShip()) InvokeRepeating("UpdateWantGuidance", 0.25f, 0.25f);
}

void WeaponSystem::SetPrimary() {
    Fit(true);
}

void WeaponSystem::SetSecondary() {
    Fit(false);
}

// Tears the set down before deciding whether anything replaces it, so an index out of range is the
// way to empty a set. The change routines rely on this by passing UNKNOWN_WEAPON_INDEX.
void WeaponSystem::Fit(bool primary) {
    auto& points = primary ? hardPoint1 : hardPoint2;
    auto& fitted = primary ? hardPoint1weapons : hardPoint2weapons;
    auto& last = primary ? instantiatedPrimaryWeapon : instantiatedSecondaryWeapon;
    const int index = primary ? primaryWeaponIndex : secondaryWeaponIndex;
    // Cleared before the early returns, so that it never outlasts the weapon it referred to.
    last = {};
    for (auto& w : fitted) {
        if (w) plat::Destroy(w->gameObject());
    }
    fitted.clear();
    const bool inRange = index >= 0 && size_t(index) < availableWeapons.size();
    if (primary ? !inRange || points.empty() : points.empty() || !inRange) return;
    // From here the set has one entry per hardpoint, and an entry stays null when its hardpoint is
    // missing or its weapon could not be made. Three hardpoints with the middle one missing give
    // weapon, null, weapon, so users of the set must test each entry.
    fitted.resize(points.size());
    const TemplateRef& templ = availableWeapons[size_t(index)];
    const Weapon* proto = AvailableWeapon(index);
    if (!templ || !proto) return;
    // Reached only with a usable weapon, so emptying a set during a change does not overwrite the
    // saved index.
    if (team == Team::Player && PlayerSaveState::persist && (!primary || !Config::isInMenu)) {
        (primary ? PlayerSaveState::current->primaryWeaponIndex
                 : PlayerSaveState::current->secondaryWeaponIndex) = index;
    }
    if (primary) {
        // Raised before the loop creates the instances: listeners should use the speed they are
        // given, since GetPrimary still returns null at this point.
        primaryFitted.Raise(proto->projectileSpeed);
    }
    const bool render = primary ? renderPrimaryWeapons : renderSecondaryWeapons;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i]) continue;
        Transform* point = points[i]->transform();
        // Clears whatever else hangs under the hardpoint, such as objects that were never in the
        // fitted list.
        MyUtils::DestroyChildren(point);
        GameObject* go = plat::Instantiate(templ);
        if (!go) continue;
        Weapon* w = go->GetComponent<Weapon>();
        if (!w) {
            plat::Destroy(go);
            continue;
        }
        w->team = team;
        MyUtils::SetLayerRecursively(go, gameObject()->layer(), true);
        go->transform()->SetParent(point, false);
        // Only the drawing is switched off; the weapon is still fitted and fires with its set.
        if (!render) {
            for (Renderer* r : go->GetComponentsInChildren<Renderer>(true)) r->set_enabled(false);
        }
        fitted[i] = w;
        last = w;
    }
}

void WeaponSystem::FirePrimary(bool aTriggerHaptics) {
    if (changingPrimary || hardPoint1weapons.empty()) return;
    for (auto& w : hardPoint1weapons) {
        if (w) w->Fire(aTriggerHaptics);
    }
}

void WeaponSystem::FireSecondary(bool aTriggerHaptics) {
    if (changingSecondary || hardPoint2weapons.empty()) return;
    for (auto& w : hardPoint2weapons) {
        if (w) w->Fire(aTriggerHaptics);
    }
}

// Looks at the first entry alone, so it can be null while other hardpoints are armed.
// instantiatedPrimaryWeapon is the last one fitted, which is a different weapon when there are
// several hardpoints.
Weapon* WeaponSystem::GetPrimary() const {
    return hardPoint1weapons.empty() ? nullptr : hardPoint1weapons.front().get();
}

Weapon* WeaponSystem::GetSecondary() const {
    return hardPoint2weapons.empty() ? nullptr : hardPoint2weapons.front().get();
}

// True means that the change has begun, not that the name was found; the name is looked up only
// after the old weapons have been retracted.
bool WeaponSystem::StartChangePrimary(const std::string& weaponName) {
    // A second routine alongside the first would leave the hardpoints displaced.
    if (changingPrimary) {
        Log::WarningFormat("{0}: a primary weapon change is under way; \"{1}\" refused", gameObject()->name(),
                           weaponName);
        return false;
    }
    // Set here as well as in the routine, so a second request is refused however soon it comes.
    changingPrimary = true;
    StartCoroutine(ChangePrimary(weaponName));
    return true;
}

bool WeaponSystem::StartChangeSecondary(const std::string& weaponName) {
    if (changingSecondary) {
        Log::WarningFormat("{0}: a secondary weapon change is under way; \"{1}\" refused",
                           gameObject()->name(), weaponName);
        return false;
    }
    changingSecondary = true;
    StartCoroutine(ChangeSecondary(weaponName));
    return true;
}

namespace {

void PlayHardpointSounds(const std::vector<Ref<GameObject>>& points) {
    for (auto& p : points) {
        if (!p) continue;
        if (auto* s = p->GetComponent<AudioSource>()) s->Play();
    }
}

}  // namespace

// Slides the hardpoints in, swaps the weapons out of sight of their usual place and slides them
// out again: 1.5 s in, 0.5 s of waiting and 1.5 s out, about 3.5 s in all. The name is taken by
// value because the routine outlives the call that started it.
Routine WeaponSystem::ChangePrimary(std::string weaponName) {
    changingPrimary = true;
    std::vector<Vector3> home, back;
    for (auto& p : hardPoint1) {
        // A missing hardpoint still gets a placeholder, which keeps these lists in step with
        // hardPoint1. A hardpoint at z 2 retracts to z -3.
        const Vector3 at = p ? p->transform()->localPosition() : Vector3::zero();
        home.push_back(at);
        back.push_back(at - Vector3{0, 0, RETRACT_DISTANCE});
    }
    PlayHardpointSounds(hardPoint1);
    co_await Slide(home, back);
    // The old set is emptied before the search, so a name that matches nothing leaves no primary
    // fitted.
    primaryWeaponIndex = UNKNOWN_WEAPON_INDEX;
    SetPrimary();
    // Reset before the new weapon is created, so that the count saved for the old one is no longer
    // there to be read.
    PlayerSaveState::current->primaryAmmo = Weapon::NO_SAVE_AMMO_QTY;
    for (int i = 0; i < int(availableWeapons.size()); ++i) {
        const Weapon* w = AvailableWeapon(i);
        // The set is checked along with the name, so a secondary of the same name is not fitted
        // here. The first match wins.
        if (w && w->primary && w->weaponName == weaponName) {
            primaryWeaponIndex = i;
            PlayerSaveState::primaryWeaponPreferred = w->type;
            SetPrimary();
            break;
        }
    }
    PlayHardpointSounds(hardPoint1);
    co_await Wait::Seconds(CHANGE_TIME);
    co_await Slide(back, home);
    // Cleared only after the hardpoints are home, which holds fire until the slide out has ended.
    changingPrimary = false;
}

// Unlike the primary change this moves no hardpoints: the set is emptied at once and the new
// weapon appears after 1 s. An unmatched name leaves the set empty.
Routine WeaponSystem::ChangeSecondary(std::string weaponName) {
    changingSecondary = true;
    secondaryWeaponIndex = UNKNOWN_WEAPON_INDEX;
    SetSecondary();
    PlayerSaveState::current->secondaryAmmo = Weapon::NO_SAVE_AMMO_QTY;
    PlayHardpointSounds(hardPoint2);
    co_await Wait::Seconds(1);
    for (int i = 0; i < int(availableWeapons.size()); ++i) {
        const Weapon* w = AvailableWeapon(i);
        if (w && !w->primary && w->weaponName == weaponName) {
            secondaryWeaponIndex = i;
            PlayerSaveState::secondaryWeaponPreferred = w->type;
            SetSecondary();
            break;
        }
    }
    changingSecondary = false;
}

Routine WeaponSystem::Slide(std::vector<Vector3> from, std::vector<Vector3> to) {
    const double start = Time::time;
    const double end = start + RETRACT_TIME;
    while (Time::time < end) {
        const float f = float((Time::time - start) / RETRACT_TIME);
        for (size_t i = 0; i < hardPoint1.size() && i < from.size(); ++i) {
            if (hardPoint1[i])
                hardPoint1[i]->transform()->set_localPosition(Vector3::Lerp(from[i], to[i], f));
        }
        co_await Wait::NextFrame();
    }
    // The loop ends on the first frame at or past the end time without placing anything, so the
    // exact final positions are set here.
    for (size_t i = 0; i < hardPoint1.size() && i < to.size(); ++i) {
        if (hardPoint1[i]) hardPoint1[i]->transform()->set_localPosition(to[i]);
    }
}

void WeaponSystem::UpdateWantGuidance() {
    bool want = false;
    for (const auto* set : {&hardPoint1weapons, &hardPoint2weapons}) {
        for (auto& w : *set) {
            if (w && w->WantGuidance()) want = true;
        }
    }
    wantGuidance = want;
    // The warning is repeated on each tick for as long as a target is set, whether or not a weapon
    // wants guidance. It is looked up from the target's root because the target may be only a part
    // of the ship.
    if (GameMode::inMultiplayer && target) {
        if (auto* warning = target->transform()->root()->GetComponentInChildren<MissileLockWarning>(true)) {
            warning->NotifyTargetted();
        }
    }
}

// Compares the sender of the current message with the ship's owner, taking the master client as
// the owner of a room object. With owner 2, a call from actor 3 is logged and refused. The call
// argument serves only the log.
bool WeaponSystem::FromOwner(const char* call) const {
    NetView* view = GetComponent<NetView>();
    if (!view || view->messageInfo().view != view) return true;  // called here, not by a peer
    const int sender = view->messageInfo().sender;
    const int owner = view->isRoomObject() ? NetClient::masterClientActor() : view->ownerActor();
    if (sender == owner) return true;
    Log::WarningFormat("{0}: \"{1}\" from actor {2} ignored: the ship is actor {3}'s", gameObject()->name(),
                       call, sender, owner);
    return false;
}

void WeaponSystem::RemoteFire(bool primary, const Vector3& position, const Quaternion& rotation,
                              const Vector3& scale, float speed, const Vector3& velocity, int netViewId) {
    if (!FromOwner("RemoteFire")) return;
    // A shot is replayed on the last fitted weapon of the set, and is dropped when nothing is
    // fitted, as during a change.
    Weapon* w = primary ? instantiatedPrimaryWeapon.get() : instantiatedSecondaryWeapon.get();
    if (w) w->RemoteFire(position, rotation, scale, speed, velocity, netViewId);
}

void WeaponSystem::OnMissilePickup() {
    if (Weapon* w = instantiatedSecondaryWeapon.get()) w->AddOneMissile();
    NetView* view = GetComponent<NetView>();
    // The missile is added on whichever copy this runs, but the sound is kept to the peer that
    // owns the ship.
    if (pickupSound && (!view || view->isMine())) pickupSound->Play();
}

void WeaponSystem::RemoteAddOneMissile() {
    // Pickups are the master's to decide; the owner may apply its own.
    NetView* view = GetComponent<NetView>();
    // FromOwner would not do here, since it refuses the master on a ship that another actor owns.
    if (view && view->messageInfo().view == view) {
        const int sender = view->messageInfo().sender;
        if (sender != NetClient::masterClientActor() && sender != view->ownerActor()) {
            Log::WarningFormat("{0}: \"RemoteAddOneMissile\" from actor {1} ignored: not the master",
                               gameObject()->name(), sender);
            return;
        }
    }
    if (Weapon* w = instantiatedSecondaryWeapon.get()) w->RemoteAddOneMissile();
}
