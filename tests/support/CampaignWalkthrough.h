#pragma once
// A campaign mission played as a flat-screen player with a generic pad plays it: the scenes the
// flow loads are noted in order, the radio's lines as they are played, and `Arrive` steps until a
// stage runs in its scene.
#include <string>
#include <vector>

#include "core/Config.h"
#include "missions/Mission.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/UiDriver.h"

namespace test {

class CampaignWalkthrough : public MissionsTest {
protected:
    CampaignWalkthrough() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        plat::SceneManager::SetBuildTimeSlice(1e6);
        NextFrame();
        loads = plat::SceneManager::sceneLoaded().Add([this](plat::Scene* s) { scenes.push_back(s->name()); });
    }
    ~CampaignWalkthrough() override { plat::InputState::ReleaseAll(); }

    // Campaign mission `n` picked from the menu's list at difficulty 1 (or the one given), the
    // one before it won; the mission the registry then runs, or null.
    Mission* StartFromCampaignList(int n, int difficulty = 1) {
        Config::SetDifficulty(difficulty);
        Config::highestMission = n;
        if (!LoadScene(Config::menuScene)) return nullptr;
        NextFrame();
        UiDriver ui(world());
        if (!ui.Click("Menu Canvas/Missions/Campaign/Mission " + std::to_string(n))) return nullptr;
        return registry().currentMission;
    }
    // Steps until the stage `id` runs in its scene.
    bool Arrive(Mission* m, int id) {
        if (!WaitForScene(m->stages.at(id)->sceneName, 800)) return false;
        for (int i = 0; i < 10 && m->stageID != id; ++i) NextFrame();
        Frames(2);
        Listen();
        return m->stageID == id;
    }
    // The radio's lines of the scene now running (each scene has its own chatter manager).
    void Listen() {
        if (ChatterManager* c = ChatterManager::instance.get().get())
            heardFrom = c->onChatterPlay.Add([this](Chatter* l) { heard.push_back(l->key); });
    }
    bool Heard(const std::string& key) const {
        for (const std::string& k : heard)
            if (k == key) return true;
        return false;
    }

    std::vector<std::string> scenes, heard;
    plat::Subscription loads, heardFrom;
};

}  // namespace test
