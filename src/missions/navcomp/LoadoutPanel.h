#pragma once
// The nav computer's Loadout tab: while docked the player picks, from the weapons the ship can
// carry and the mission allows, what is fitted; in flight the lists show only what is fitted.
#include <string>
#include <vector>

#include "flight/weapons/Weapon.h"
#include "missions/navcomp/NavCompTab.h"
#include "platform/engine/data/EnumNames.h"

namespace plat {
class ListBox;
}
class PlayerEnvironment;
class WeaponSystem;

class LoadoutPanel : public NavCompTab {
public:
    KORVANE_COMPONENT(LoadoutPanel)
    enum class EnableState { Uninitialised = 0, Enabled = 1, Disabled = 2, Changing = 3 };

    plat::Ref<plat::ListBox> primaryLoadout, secondaryLoadout;
    plat::Ref<PlayerEnvironment> playerEnv;
    plat::Ref<WeaponSystem> ws;
    std::vector<Weapon::Type> allowedWeapons;
    bool hasAllowedWeapons = false;  // a mission was current at start
    bool selecting = false;          // the lists are being filled
    EnableState state = EnableState::Uninitialised;

    void Start() override;
    void Hookup();
    void OnUpdate() override;
    void OnSelectionChanged(plat::ListBox& list, bool fromUser);

private:
    EnableState ComputeState() const;
    void Refresh();
    std::vector<std::string> primaries, secondaries;
};
KORVANE_ENUM_NAMES(LoadoutPanel::EnableState, "Uninitialised", "Enabled", "Disabled", "Changing")
