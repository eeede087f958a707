/*
 * Fills two weapon lists according to a state worked out from the weapon system and the player's
 * location: docked offers the allowed weapons, elsewhere just the fitted ones show, and during a
 * change both lists are empty. OnUpdate keeps calling Refresh, which rebuilds them when the state
 * changes. A pick in a list goes to the weapon system; the lists then follow through the state,
 * not through the pick itself.
 */
#include "missions/navcomp/LoadoutPanel.h"

#include "flight/PlayerEnvironment.h"
#include "flight/weapons/WeaponSystem.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/ListBox.h"

using namespace plat;

void LoadoutPanel::Register(TypeRegistry& types) {
    plat::Register<LoadoutPanel>(types, [](TypeBuilder<LoadoutPanel>& t) {
        DescribeTabFields(t);
        t.Field("primaryLoadout", &LoadoutPanel::primaryLoadout);
        t.Field("secondaryLoadout", &LoadoutPanel::secondaryLoadout);
        t.Bind("Hookup", &LoadoutPanel::Hookup);
    });
}

void LoadoutPanel::Start() {
    playerEnv = GetComponentInParent<PlayerEnvironment>(true);
    ws = GetComponentInParent<WeaponSystem>(true);
    if (const Missions* r = Missions::instance; r && r->currentMission) {
        allowedWeapons = r->currentMission->allowedWeapons;
        hasAllowedWeapons = true;
    }
    // Hookup is called by name, so its binding in Register must stay.
    Invoke("Hookup", 0.1f);
}

void LoadoutPanel::Hookup() {
    Refresh();
    for (ListBox* list : {primaryLoadout.get(), secondaryLoadout.get()})
        if (list)
            list->onSelectionChanged.Add(Ref<Object>(this),
                                         [this](ListBox& l, bool fromUser) { OnSelectionChanged(l, fromUser); });
}

// A missing weapon system counts as Changing, and a running change outranks the location.
// playerEnv is used unchecked, so a caller has to test it first, as Refresh does.
LoadoutPanel::EnableState LoadoutPanel::ComputeState() const {
    const WeaponSystem* w = ws.get();
    if (!w || w->changingPrimary || w->changingSecondary) return EnableState::Changing;
    return playerEnv->Environment() == PlayerStartLocation::Dock ? EnableState::Enabled : EnableState::Disabled;
}

void LoadoutPanel::OnUpdate() { Refresh(); }

void LoadoutPanel::Refresh() {
    if (!playerEnv) return;
    const EnableState now = ComputeState();
    // Without this the lists would be refilled on each update, resetting them while the player is
    // choosing.
    if (now == state) return;
    state = now;
    switch (state) {
    case EnableState::Uninitialised:
    case EnableState::Enabled: SetMainText(""); break;
    case EnableState::Disabled: SetMainText("Loadout can only be changed while docked"); break;
    case EnableState::Changing: SetMainText("Changing weapon, please wait..."); break;
    }
    primaries.clear();
    secondaries.clear();
    const WeaponSystem* w = ws.get();
    const Weapon* fittedPrimary = w ? w->GetPrimary() : nullptr;
    const Weapon* fittedSecondary = w ? w->GetSecondary() : nullptr;
    if (state == EnableState::Enabled) {
        // w needs no test here, since ComputeState never gives Enabled without a weapon system.
        for (int i = 0; i < int(w->availableWeapons.size()); ++i) {
            const Weapon* a = w->AvailableWeapon(i);
            if (!a || !Weapon::IsAllowed(hasAllowedWeapons ? &allowedWeapons : nullptr, a->type)) continue;
            (a->primary ? primaries : secondaries).push_back(a->weaponName);
        }
    } else if (state == EnableState::Disabled) {
        if (fittedPrimary) primaries.push_back(fittedPrimary->weaponName);
        if (fittedSecondary) secondaries.push_back(fittedSecondary->weaponName);
    }
    // Should SetItems raise a selection event, this flag makes OnSelectionChanged ignore it, so
    // refilling the lists starts no weapon change.
    selecting = true;
    if (ListBox* l = primaryLoadout.get()) {
        l->SetItems(primaries);
        if (fittedPrimary) l->SelectValueWithoutNotify(fittedPrimary->weaponName);
    }
    if (ListBox* l = secondaryLoadout.get()) {
        l->SetItems(secondaries);
        if (fittedSecondary) l->SelectValueWithoutNotify(fittedSecondary->weaponName);
    }
    selecting = false;
}

void LoadoutPanel::OnSelectionChanged(ListBox& list, bool fromUser) {
    WeaponSystem* w = ws.get();
    if (!fromUser || selecting || state != EnableState::Enabled || !w) return;
    const std::string chosen(list.selectedValue());
    if (chosen.empty()) return;
    const bool isPrimary = &list == primaryLoadout.get();
    const Weapon* fitted = isPrimary ? w->GetPrimary() : w->GetSecondary();
    // Picking the weapon that is already fitted ends here, so it does not start a change that
    // would replace it with itself.
    if (fitted && fitted->weaponName == chosen) return;
    if (isPrimary)
        w->StartChangePrimary(chosen);
    else
        w->StartChangeSecondary(chosen);
}
