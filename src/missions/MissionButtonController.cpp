/*
 * Builds a menu list with one button for each mission whose campaign number is not 0, and keeps
 * the stars on the buttons in step with the chosen difficulty. Awake prepares the mission
 * registry, Start clones the template and fills the maps that the other methods read, and OnEnable
 * and the difficulty event refresh the stars from those maps. A click passes the campaign number
 * on to the touch controller.
 */
#include "missions/MissionButtonController.h"

#include "core/Config.h"
#include "missions/menu/TouchController.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "missions/StarRating.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// A locked button's template carries this mark; unlocking hides it.
constexpr const char* kLockedMark = "Locked";
}  // namespace

MissionButtonController::MissionButtonController() = default;
MissionButtonController::~MissionButtonController() = default;

void MissionButtonController::Register(plat::TypeRegistry& types) {
    plat::Register<MissionButtonController>(types, [](plat::TypeBuilder<MissionButtonController>& t) {
        t.Field("layoutGroup", &MissionButtonController::layoutGroup);
        t.Field("buttonTemplate", &MissionButtonController::buttonTemplate);
        t.Field("touchController", &MissionButtonController::touchController);
        t.Bind("OnClick", &MissionButtonController::OnClick);
        t.Bind("OnAllowAllMissions", &MissionButtonController::OnAllowAllMissions);
        t.Bind("UpdateStarRatings", &MissionButtonController::UpdateStarRatings);
    });
}

void MissionButtonController::Awake() {
    Missions::Init();
    // The difficulty buttons sit beside the list, which stays open while they are pressed.
    difficultySub_ = Config::onDifficultyChanged->Add([this] { UpdateStarRatings(); });
}

void MissionButtonController::Start() {
    Missions* r = Missions::instance;
    plat::GameObject* tpl = buttonTemplate.get();
    if (!r || !tpl) {
        plat::Log::Error("MissionButtonController: no registry or no button template");
        return;
    }
    // Without a layout group the buttons go under this object's own transform.
    plat::Transform* parent = layoutGroup.get() ? layoutGroup->transform() : transform();
    for (const auto& m : r->GetMissions()) {
        const int n = m->campaignNum;
        if (n == 0) continue;
        plat::GameObject* b = plat::Instantiate(tpl, parent);
        b->set_name("Mission " + std::to_string(n));
        b->SetActive(true);
        if (plat::Button* button = b->GetComponent<plat::Button>()) {
            if (plat::Text* label = button->label()) label->set_text(m->title);
            // n is captured by value, so each button keeps its own number after the loop moves on.
            button->onClick.AddPermanent([this, n] { OnClick(n); });
            // A button stays locked, as the template made it, unless both limits allow it: with
            // highestMission at 3, missions 1 to 3 unlock and 4 does not, provided
            // MAX_ALLOWED_MISSION is at least 3.
            if (Config::highestMission >= n && n <= Missions::MAX_ALLOWED_MISSION) Unlock(*b);
        }
        ratings[m.get()] = b->GetComponentInChildren<StarRating>(true);
        buttons[n] = b;
    }
    // OnEnable can run before Start, when there is nothing to refresh; this flag lets it act only
    // once the list exists.
    built_ = true;
    UpdateStarRatings();
}

void MissionButtonController::OnEnable() {
    if (built_) UpdateStarRatings();
}

void MissionButtonController::Unlock(plat::GameObject& button) {
    if (auto* b = button.GetComponent<plat::Button>()) b->interactable = true;
    if (plat::Transform* mark = button.transform()->Find(kLockedMark)) mark->gameObject()->SetActive(false);
}

void MissionButtonController::UpdateStarRatings() {
    const int d = Config::difficultyIndex;
    // The index picks an array element, so a value outside 0 to 4 leaves the stars as they are.
    if (d < 0 || d >= Mission::kDifficulties) return;
    for (auto& [m, rating] : ratings) {
        if (StarRating* s = rating.get()) s->SetStarLevel(m->highestStarLevel[size_t(d)]);
    }
}

void MissionButtonController::OnClick(int aCampaignNum) {
    if (TouchController* t = touchController.get())
        t->StartMission(aCampaignNum);
    else
        plat::Log::Error("MissionButtonController: no touch controller to start the mission");
}

void MissionButtonController::OnAllowAllMissions() {
    // Anyone else reaching it (a stray binding, a modded scene) would skip the campaign for good.
    if (!Config::UserIsDeveloper()) {
        plat::Log::Warning("MissionButtonController.OnAllowAllMissions: only for developers");
        return;
    }
    for (auto& [n, b] : buttons) {
        if (plat::GameObject* go = b.get()) Unlock(*go);
    }
    // Unlock changes only the buttons on show; the progress itself has to be saved separately.
    Config::SaveHighestMission(Missions::MAX_ALLOWED_MISSION);
}
