/*
 * Plays the steps campaign walkthroughs share by stepping frames until the game reaches a state or
 * a limit runs out. Limits are counted at 72 frames to the second, so they measure game time and
 * not the wall clock. Launching and docking both wait on hangar 1's doors, and the win dialog is
 * found through the player's ship.
 */
#include "support/CampaignWalkthrough.h"

#include <gtest/gtest.h>

#include "flight/PlayerMovement.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionWin.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Text.h"
#include "support/Pilot.h"

namespace test {

namespace {

// The result of Find is used unchecked, so the station's scene must be loaded before this is
// called.
HangerDoors* Hangar1Doors() {
    return plat::GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
}

}  // namespace

Mission* CampaignWalkthrough::ContinueAt(int n, int id) {
    Mission* m = Campaign(n);
    if (!m) return nullptr;
    StartStage(m, id);
    return m;
}

void CampaignWalkthrough::WatchBriefing(Mission* m, int seconds, const std::function<void()>& each) {
    for (int i = 0; i < 72 * seconds && m->stageID == 0; ++i) {
        // Subscribes again before each frame until a line is heard, since the chatter manager may
        // not exist yet when the briefing starts.
        if (heard.empty()) Listen();
        NextFrame();
        if (each) each();
    }
}

void CampaignWalkthrough::NoteShown(const std::string& what) {
    const std::string now = (heard.empty() ? std::string("-") : heard.back()) + ":" + what;
    // Compares with the last note alone, so something shown again after a change is noted again.
    if (shown.empty() || shown.back() != now) shown.push_back(now);
}

void CampaignWalkthrough::Launch(Pilot& pilot) {
    HangerDoors* doors = Hangar1Doors();
    for (int i = 0; i < 72 * 10 && !doors->IsOpen(); ++i) NextFrame();
    ASSERT_TRUE(doors->IsOpen());
    const plat::Transform* hangar = plat::GameObject::Find("Station/Hangar 1")->transform();
    ASSERT_TRUE(pilot.FlyTo(hangar->position() + plat::Vector3{0, 0, -400}, 20, 30));
}

void CampaignWalkthrough::LaunchAndWarp() {
    ASSERT_TRUE(Arrive(m, 1));
    pilot = std::make_unique<Pilot>(world());
    // A failed ASSERT inside Launch returns from Launch alone; this wrapper stops the warp from
    // being tried after it.
    ASSERT_NO_FATAL_FAILURE(Launch(*pilot));
    ASSERT_TRUE(pilot->AlignAndWarp(90));
}

bool CampaignWalkthrough::FlyIntoHangar1(Pilot& pilot) {
    HangerDoors* doors = Hangar1Doors();
    return pilot.FlyIntoHangar(plat::GameObject::Find("Station/Hangar 1")->transform(), {0, 0, -1}, 120,
                               [doors] { return doors->IsOpen(); });
}

void CampaignWalkthrough::Dock(Pilot& pilot, Mission* m, int seconds) {
    ASSERT_TRUE(FlyIntoHangar1(pilot));
    for (int i = 0; i < 72 * seconds && !m->isComplete; ++i) NextFrame();
    ASSERT_TRUE(m->isComplete);
}

MissionWin* CampaignWalkthrough::WinDialog() {
    plat::GameObject* ship = Pilot::Ship();
    PlayerMovement* movement = ship ? ship->GetComponentInChildren<PlayerMovement>(true) : nullptr;
    return movement ? plat::RefCast<MissionWin>(movement->winDialog).get() : nullptr;
}

std::string CampaignWalkthrough::WinTotal() {
    MissionWin* win = WinDialog();
    for (int i = 0; i < 40 * 72 && !(win && win->done); ++i) NextFrame();
    return win && win->done ? win->totalScoreText->text() : "";
}

// Hands the total back through a parameter because ASSERT macros need a function returning void.
void CampaignWalkthrough::ReadWinTotal(std::string& total) {
    MissionWin* win = WinDialog();
    ASSERT_NE(win, nullptr);
    for (int i = 0; i < 40 * 72 && !win->done; ++i) NextFrame();
    ASSERT_TRUE(win->done);
    total = win->totalScoreText->text();
}

void CampaignWalkthrough::ExpectNoErrors() const {
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

}  // namespace test
