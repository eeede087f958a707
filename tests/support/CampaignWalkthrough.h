#pragma once
// A campaign mission played as a flat-screen player with a generic pad plays it: the scenes the
// flow loads are noted in order, the radio's lines as they are played, and `Arrive` steps until a
// stage runs in its scene. The steps every campaign walkthrough takes the same way are here too:
// the briefing watched, the launch from hangar 1 and the dock in it, the win dialog's total.
#include <functional>
#include <memory>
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
#include "support/Pilot.h"
#include "support/UiDriver.h"

class MissionWin;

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
    ~CampaignWalkthrough() override {
        pilot.reset();
        plat::InputState::ReleaseAll();
    }

    // Campaign mission `n` picked from the menu's list at difficulty 1 (or the one given), the
    // one before it won (set so unless `keepSave`); the mission the registry then runs, or null.
    // The scenes and lines noted so far are dropped: they are the mission's own from here.
    Mission* StartFromCampaignList(int n, int difficulty = 1) {
        scenes.clear();
        heard.clear();
        shown.clear();
        Config::SetDifficulty(difficulty);
        if (!keepSave) Config::highestMission = n;
        if (!LoadScene(Config::menuScene)) return nullptr;
        NextFrame();
        UiDriver ui(world());
        if (!ui.Click("Menu Canvas/Missions/Campaign/Mission " + std::to_string(n))) return nullptr;
        return registry().currentMission;
    }
    // The same into `m`, with the mission checked by its title and on until its briefing runs.
    void PickFromCampaignList(int n, const std::string& title) {
        m = StartFromCampaignList(n);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->title, title);
        ASSERT_TRUE(Arrive(m, 0));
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
    // Campaign mission `n` started at stage `id` as a continuation there would start it, before
    // its scene has loaded; null when there is no such mission.
    Mission* ContinueAt(int n, int id);

    // Steps through the briefing (stage 0) until the mission moves on, `seconds` of it at the
    // most, listening from its first line; `each` runs after every frame.
    void WatchBriefing(Mission* m, int seconds = 90, const std::function<void()>& each = {});
    // Notes what the briefing shows now in `shown`, as "<line heard last, or ->:<what>", when it
    // has changed since the last note.
    void NoteShown(const std::string& what);

    // Hangar 1's doors waited for (ten seconds at the most) and the ship flown out to 400 in
    // front of them.
    void Launch(Pilot& pilot);
    // The launch stage (1) reached, a new pilot in the ship, out of hangar 1 and the warp.
    void LaunchAndWarp();
    // Into hangar 1 as its doors open; false when the ship did not get there.
    static bool FlyIntoHangar1(Pilot& pilot);
    // Into hangar 1 and on until the mission completes, `seconds` at the most.
    void Dock(Pilot& pilot, Mission* m, int seconds);
    // The player ship's win dialog, or null.
    static MissionWin* WinDialog();
    // The win dialog counted to its end (40 seconds at the most): its total, or empty when there
    // is no dialog or it did not finish.
    std::string WinTotal();
    // The same, with the dialog there and done asserted.
    void ReadWinTotal(std::string& total);

    // No line of the log at error level or above.
    void ExpectNoErrors() const;

    // When set, a mission picked from the list is reached by the missions won before it in this
    // world, as a player's save reaches it, instead of being unlocked by the test.
    bool keepSave = false;
    // The mission played and the pilot flying it (a new one in each scene with a ship).
    Mission* m = nullptr;
    std::unique_ptr<Pilot> pilot;
    std::vector<std::string> scenes, heard;
    // What the briefing showed as it changed, noted by NoteShown.
    std::vector<std::string> shown;
    plat::Subscription loads, heardFrom;
};

}  // namespace test
