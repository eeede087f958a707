#pragma once
// One campaign mission on the game's own scenes, its stages loaded straight as the flow loads
// them, for the tests of a mission's script.
#include <functional>
#include <string>

#include "missions/Mission.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/scene/SceneManager.h"
#include "support/MissionTestSupport.h"

namespace test {

class CampaignStageTest : public MissionsTest {
protected:
    // Each scene is built in the frame it starts, so a stage's clock, its waves and the frames
    // a load takes do not depend on how busy the machine is.
    explicit CampaignStageTest(int campaignNum) : m(Campaign(campaignNum)) {
        plat::SceneManager::SetBuildTimeSlice(1e6);
    }

    // Stage `id` loaded as the flow loads it, from the stage before (`beforeStart` run on the
    // reset mission first); true once it runs in `scene`, or in its own scene when none is named.
    bool LoadStage(int id, const std::string& scene = "", const std::function<void()>& beforeStart = {}) {
        StartStage(m, id, beforeStart);
        if (!WaitForScene(scene.empty() ? m->stages.at(id)->sceneName : scene, 400)) return false;
        Frames(2);
        return m->stageID == id;
    }
    // Whether radio line `key` is queued or playing, stepping up to `frames` (a second) for the
    // chatter sets to load.
    bool Queued(const std::string& key, int frames = 72) {
        for (int i = 0; i < frames; ++i) {
            if (ChatterManager* c = ChatterManager::instance.get().get(); c && c->loaded) {
                for (const auto& [due, line] : c->queuedChatters)
                    if (line->key == key) return true;
                if (c->currentChatter && c->currentChatter->key == key) return true;
            }
            NextFrame();
        }
        return false;
    }
    // The failures the mission reported (the analytics' level failures) with `reason` in them.
    static int Failures(const std::string& reason) {
        int n = 0;
        for (const plat::AnalyticsEvent& e : plat::AnalyticsSink::Recorded())
            n += e.name == "level_fail" && e.line.find(reason) != std::string::npos;
        return n;
    }

    Mission* m = nullptr;
};

}  // namespace test
