#pragma once
// A started game with the mission registry made, and test missions added to it whose stage
// builders the tests write.
#include <functional>
#include <memory>
#include <string>

#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/scene/SceneManager.h"
#include "support/StartupFixture.h"

namespace test {

class MissionsTest : public StartupTest {
protected:
    MissionsTest() {
        NextFrame();
        Missions::Init();
    }
    static Missions& registry() {
        Missions* r = Missions::instance;
        return *r;
    }

    // A mission added after the seventeen, built by `build` at every start or continuation.
    static Mission* AddMission(const std::string& title, int campaignNum,
                               std::function<void(Mission*)> build) {
        auto m = std::make_unique<Mission>();
        m->title = title;
        m->onResetMission.AddPermanent([build](Mission* mm) {
            mm->stages.clear();
            build(mm);
        });
        m->set_CampaignNum(campaignNum);
        Mission* raw = m.get();
        registry().missions.push_back(std::move(m));
        return raw;
    }
    static MissionStage* AddStage(Mission* m, const std::string& scene) {
        auto s = std::make_unique<MissionStage>();
        s->sceneName = scene;
        return m->AddNextStage(std::move(s));
    }
    // The campaign's mission `n`, or null.
    static Mission* Campaign(int n) {
        for (const auto& each : registry().missions)
            if (each->campaignNum == n) return each.get();
        return nullptr;
    }
    // Stage `id` of `m` started as the flow starts it, from the stage before it: the mission made
    // current and reset, `beforeStart` (when given) run on the reset mission, and the next stage
    // asked for. Its scene is still to load.
    static void StartStage(Mission* m, int id, const std::function<void()>& beforeStart = {}) {
        registry().currentMission = m;
        m->ResetMission(false);
        if (beforeStart) beforeStart();
        m->stageID = id - 1;
        registry().NextStage();
    }
    static std::string ActiveScene() {
        plat::Scene* s = plat::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    // Steps until `name` is the active scene and no flow load is pending (the new scene's manager
    // has woken); false when that does not happen within the frames.
    bool WaitForScene(const std::string& name, int maxFrames = 200) {
        auto arrived = [&] {
            return ActiveScene() == name && !(Missions::instance && registry().loadingScene());
        };
        for (int i = 0; i < maxFrames && !arrived(); ++i) NextFrame();
        return arrived();
    }
};

}  // namespace test
