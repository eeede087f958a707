#pragma once
// The nav computer's Status tab: armour, the three drives' states and the fitted weapons, each
// row a label on the left and its value on the right of one line.
#include <string>
#include <string_view>

#include "missions/navcomp/NavCompTab.h"

class Engine;
class Health;
class HyperDrive;
class WarpDrive;
class Weapon;
class WeaponSystem;

class StatusPanel : public NavCompTab {
public:
    KORVANE_COMPONENT(StatusPanel)

    plat::Ref<Health> health;
    plat::Ref<WeaponSystem> weaponSystem;
    plat::Ref<Engine> engine;
    plat::Ref<WarpDrive> warp;
    plat::Ref<HyperDrive> hyper;

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Row(std::string_view label, std::string_view value);
    void WeaponRows(const char* label, const Weapon& w);
    std::string text;
};
