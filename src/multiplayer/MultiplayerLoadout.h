#pragma once
// The spectator view's ship and weapon choice: the ships a player may launch in, and the primary
// and secondary weapons of the player ship template. A choice the player makes is stored as the
// preferred weapon, which the next spawn writes into the ship's data; the ship chosen is the
// one the spawn makes.
#include <string>
#include <vector>

#include "core/WeaponType.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/scene/TemplateRef.h"

namespace plat {
class ListBox;
}

class MultiplayerLoadout : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MultiplayerLoadout)

    static inline plat::PerWorld<MultiplayerLoadout*> instance{nullptr};

    plat::Ref<plat::ListBox> ship, primary, secondary;
    plat::TemplateRef playerShip;            // whose weapon list is offered
    std::vector<plat::TemplateRef> ships;    // the selectable ship templates
    std::vector<std::string> shipNames;      // their labels

    // The template of the chosen ship, else `fallback`.
    std::string ChosenShip(const std::string& fallback) const;
    const std::vector<WeaponType>& primaryTypes() const { return primaryTypes_; }
    const std::vector<WeaponType>& secondaryTypes() const { return secondaryTypes_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void onPrimaryChanged(plat::ListBox& list, bool fromGui);
    void onSecondaryChanged(plat::ListBox& list, bool fromGui);

private:
    std::vector<WeaponType> primaryTypes_, secondaryTypes_;
};
