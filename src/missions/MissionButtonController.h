#pragma once
// The menu's campaign list: one button per campaign mission in registration order, labelled with
// its title, unlocked up to the highest mission reached, with the stars earned at the current
// difficulty. A click starts the mission through the panel's touch controller.
#include <map>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace plat {
class GameObject;
}
class Mission;
class StarRating;
class TouchController;

class MissionButtonController : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MissionButtonController)
    MissionButtonController();
    ~MissionButtonController() override;

    plat::Ref<plat::GameObject> layoutGroup;     // the buttons' parent
    plat::Ref<plat::GameObject> buttonTemplate;  // inactive: a Button, its label and a StarRating
    plat::Ref<TouchController> touchController;
    std::map<Mission*, plat::Ref<StarRating>> ratings;
    std::map<int, plat::Ref<plat::GameObject>> buttons;  // by campaign number

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void UpdateStarRatings();
    void OnClick(int aCampaignNum);
    // Opens the whole campaign; a developer's tool, refused for anyone else.
    void OnAllowAllMissions();

private:
    void Unlock(plat::GameObject& button);
    bool built_ = false;
    plat::Subscription difficultySub_;
};
