#pragma once
// The single-player panel of the main menu: starts the tutorial, the practice mission, survival
// or a campaign mission through the mission registry, continues the last unfinished mission,
// shows and chooses the difficulty, and shows a loading icon with a start sound while the mission's
// first scene loads.
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace plat {
class AsyncOperation;
}

class TouchController : public plat::Behaviour {
public:
    KORVANE_COMPONENT(TouchController)
    TouchController();
    ~TouchController() override;

    plat::Ref<plat::Button> continueButton;
    plat::Ref<plat::Button> tutorialButton;
    plat::Ref<plat::Button> practiceButton;
    plat::Ref<plat::Button> endlessButton;
    plat::Ref<plat::Text> difficultyText;
    plat::Ref<plat::GameObject> loadingIcon;
    plat::Ref<plat::Text> loadingProgress;  // never filled
    plat::Ref<plat::AudioSource> missionStartSound;
    std::shared_ptr<plat::AsyncOperation> asyncLoad;  // the pending load of a start made here

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void OnContinue();
    void OnTutorial();
    void OnPractice();
    void OnStart();
    void StartMission(std::string title);
    void StartMission(int aCampaignNum);  // the campaign list's buttons
    void OnExit();
    void OnDifficultyChanged();
    // The panel's difficulty buttons: each chooses its row (0-4).
    void SetDifficulty(int index);

private:
    void UpdateContinueButton();
    void ShowDifficulty();
    bool LoadPending() const;
    plat::Subscription difficultySub_;
};
