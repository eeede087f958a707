/*
 * Fills the ship and weapon lists and remembers what the player picks. Start reads the weapons of
 * the playerShip template, splits them into primary and secondary, and selects the preferred ones.
 * Later picks are written to PlayerSaveState, while the chosen ship is read on demand through
 * ChosenShip. The instance pointer lets the spawning code find this component.
 */
#include "multiplayer/MultiplayerLoadout.h"

#include "core/PlayerSaveState.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/ui/ListBox.h"

using namespace plat;

void MultiplayerLoadout::Register(TypeRegistry& types) {
    plat::Register<MultiplayerLoadout>(types, [](TypeBuilder<MultiplayerLoadout>& t) {
        t.Field("ship", &MultiplayerLoadout::ship);
        t.Field("primary", &MultiplayerLoadout::primary);
        t.Field("secondary", &MultiplayerLoadout::secondary);
        t.Field("playerShip", &MultiplayerLoadout::playerShip);
        t.Field("ships", &MultiplayerLoadout::ships);
        t.Field("shipNames", &MultiplayerLoadout::shipNames);
    });
}

void MultiplayerLoadout::Awake() {
    instance = this;
}

void MultiplayerLoadout::OnDestroy() {
    // Another loadout may have registered since; its pointer is left in place.
    if (instance.get() == this) instance = nullptr;
}

namespace {

// The last entry of the preferred type, else the first.
int Preselected(const std::vector<WeaponType>& types, WeaponType preferred) {
    // For types X, Y, X and preferred X the result is 2. Without a match it is 0, also for an
    // empty list, so the result is not proof that an entry exists.
    int at = 0;
    for (int i = 0; i < int(types.size()); ++i)
        if (types[size_t(i)] == preferred) at = i;
    return at;
}

}  // namespace

void MultiplayerLoadout::Start() {
    std::vector<std::string> primaries, secondaries;
    const GameObject* proto = Templates::Prototype(playerShip.name);
    // If the template or its weapon system isn't found, both lists stay empty and Start carries
    // on.
    if (const WeaponSystem* ws = proto ? proto->GetComponent<WeaponSystem>() : nullptr) {
        for (int i = 0; i < int(ws->availableWeapons.size()); ++i) {
            const Weapon* w = ws->AvailableWeapon(i);
            // A missing weapon is skipped in the names and the types alike. Entry i of a list must
            // always belong to entry i of its type vector, because the change handlers look the
            // type up by the selected index.
            if (!w) continue;
            (w->primary ? primaries : secondaries).push_back(w->weaponName);
            (w->primary ? primaryTypes_ : secondaryTypes_).push_back(w->type);
        }
    }
    if (primary) {
        primary->SetItems(std::move(primaries));
        // The preselection is made without notifying, and before the handler is added, so it
        // doesn't count as a choice.
        primary->SelectIndexWithoutNotify(Preselected(primaryTypes_, PlayerSaveState::primaryWeaponPreferred));
        primary->onSelectionChanged.Add(Ref<Object>(this), [this](ListBox& l, bool gui) { onPrimaryChanged(l, gui); });
    }
    if (secondary) {
        secondary->SetItems(std::move(secondaries));
        secondary->SelectIndexWithoutNotify(Preselected(secondaryTypes_, PlayerSaveState::secondaryWeaponPreferred));
        secondary->onSelectionChanged.Add(Ref<Object>(this),
                                          [this](ListBox& l, bool gui) { onSecondaryChanged(l, gui); });
    }
    if (ship) {
        // Labels come from shipNames and templates from ships, so the two must have the same
        // order; ChosenShip uses the label's index in ships.
        ship->SetItems(shipNames);
        ship->SelectIndexWithoutNotify(0);
    }
}

void MultiplayerLoadout::onPrimaryChanged(ListBox& list, bool fromGui) {
    const int i = list.selectedIndex();
    // Only a choice made in the interface changes the preference. The range check covers a list
    // with nothing selected and one with more rows than types.
    if (fromGui && i >= 0 && i < int(primaryTypes_.size())) PlayerSaveState::primaryWeaponPreferred = primaryTypes_[size_t(i)];
}

void MultiplayerLoadout::onSecondaryChanged(ListBox& list, bool fromGui) {
    const int i = list.selectedIndex();
    if (fromGui && i >= 0 && i < int(secondaryTypes_.size()))
        PlayerSaveState::secondaryWeaponPreferred = secondaryTypes_[size_t(i)];
}

std::string MultiplayerLoadout::ChosenShip(const std::string& fallback) const {
    // Without a list the first ship is taken. An index out of range or an empty template entry
    // leads to the fallback.
    const int i = ship ? ship->selectedIndex() : 0;
    if (i >= 0 && i < int(ships.size()) && ships[size_t(i)]) return ships[size_t(i)].name;
    return fallback;
}
