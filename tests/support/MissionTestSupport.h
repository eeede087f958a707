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
