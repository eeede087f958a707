#pragma once
// The ScoutAsteroidField walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <memory>
#include <string>
#include <vector>
#include "ai/EnemyBase.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionWin.h"
#include "missions/Missions.h"
#include "missions/campaign/ScoutAsteroidField.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"
#include "support/CampaignWalkthrough.h"

class ScoutAsteroidFieldE2ETest : public virtual test::CampaignWalkthrough {
protected:
    ScoutAsteroidFieldE2ETest() {
        plat::Random::InitState(4);
        NextFrame();
    }

    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayScoutAsteroidField();

    // Mission 4 picked from the campaign list, mission 3 won before; through the briefing to the
    // launch.
    void StartFromTheMenuAndLaunch() {
        Config::SetDifficulty(1);
        if (!keepSave) Config::highestMission = 4;
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();
        ui = std::make_unique<test::UiDriver>(world());
        ASSERT_TRUE(ui->Click("Menu Canvas/Missions/Campaign/Mission 4"));
        m = registry().currentMission;
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->title, ScoutAsteroidField::kTitle);
        ASSERT_TRUE(WaitForScene("Briefing room", 400));
        // The briefing plays its lines and starts the mission by itself.
        ASSERT_TRUE(WaitForScene("Base", 72 * 90));
        Frames(2);
        ASSERT_EQ(m->stageID, 1);
        // Out through the opening doors, then the warp to the field.
        pilot = std::make_unique<test::Pilot>(world());
        Seconds(4);
        ASSERT_TRUE(pilot->FlyTo(Ship()->transform()->position() + plat::Vector3{0, 0, -600}, 50, 30));
        ASSERT_TRUE(pilot->AlignAndWarp(60));
        ASSERT_TRUE(WaitForScene("In Warp", 400));
        ASSERT_TRUE(WaitForScene(ScoutAsteroidField::kField, 72 * 60));
        Frames(2);
        ASSERT_EQ(m->stageID, 3);
    }
    // The warp home and into hangar 1 once its doors stand open; true when the docked report
    // ends the mission.
    bool WarpHomeAndDock() {
        if (!pilot->AlignAndWarp(90)) return false;
        if (!WaitForScene("In Warp", 400) || !WaitForScene("Base", 72 * 60)) return false;
        Frames(2);
        pilot = std::make_unique<test::Pilot>(world());
        HangerDoors* doors = plat::GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
        if (!pilot->FlyIntoHangar(plat::GameObject::Find("Station/Hangar 1")->transform(), {0, 0, -1}, 120,
                                  [doors] { return doors->IsOpen(); }))
            return false;
        for (int i = 0; i < 72 * 15 && !m->isComplete; ++i) NextFrame();
        return m->isComplete;
    }
    // The win dialog counted to its end: its total.
    std::string WinTotal() {
        MissionWin* win = plat::RefCast<MissionWin>(Ship()->GetComponentInChildren<PlayerMovement>(true)->winDialog).get();
        for (int i = 0; i < 40 * 72 && !(win && win->done); ++i) NextFrame();
        return win && win->done ? win->totalScoreText->text() : "";
    }
    // Hidden bases are not found by name: the scene's base as the script finds it.
    static plat::GameObject* Base() {
        EnemyBase* b = EnemyBase::instance.get();
        return b ? b->gameObject() : nullptr;
    }
    static plat::GameObject* Ship() { return PlayerSingleton::player.get().get(); }
    static plat::Transform* NavPoint(int id) {
        return plat::GameObject::Find("Nav Point " + std::to_string(id))->transform();
    }
    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }

    std::unique_ptr<test::UiDriver> ui;
    std::unique_ptr<test::Pilot> pilot;
    Mission* m = nullptr;
};
