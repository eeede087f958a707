#pragma once
// The mission registry and the owner of the mission flow: it registers the seventeen missions,
// starts, continues, advances, completes and fails them, returns to the menu, and is the sink of
// the game events, which it forwards to the current stage's handlers. One per world, made by the
// first Init and kept across every scene.
#include <memory>
#include <string>
#include <vector>

#include "flight/Team.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Event.h"

namespace plat {
class AsyncOperation;
}
class Chatter;
class Enemy;
class HyperDrive;
class LocationTrigger;
class Mission;
class MissionStage;
class ShipFacingMe;
class Weapon;
class radarTracked;

class Missions {
public:
    using Load_t = std::shared_ptr<plat::AsyncOperation>;
    static constexpr int MAX_ALLOWED_MISSION = 14;

    static inline plat::PerWorld<Missions*> instance{nullptr};  // absent until Init

    std::vector<std::unique_ptr<Mission>> missions;  // in registration order
    Mission* currentMission = nullptr;
    bool loadingNewScene = false;  // a dock, warp or hyper event started a stage change
    Load_t loadop;                 // the flow's pending scene load

    Missions();
    // Virtual so that a test can stand in for the registry.
    virtual ~Missions();

    // Creates the registry once and registers the missions.
    static void Init();
    void Load();
    void ClearCurrentMission() { currentMission = nullptr; }
    static void EnteredMenu();
    const std::vector<std::unique_ptr<Mission>>& GetMissions() const { return missions; }
    static bool ShowToolTips();
    // A load that has finished (or failed) no longer counts, even when no mission scene woke to
    // clear it.
    bool loadingScene() const;
    bool IsLoadingNextLevel() const { return loadingScene(); }
    MissionStage* CurrentStage() const;

    // The scene-changing operations return the pending load, or none.
    Load_t StartMission(const std::string& title);
    Load_t StartMission(int aCampaignNum);
    Load_t StartMission(Mission* m);
    Load_t ContinueMission();
    Load_t NextStage();
    Load_t CompleteMission();
    void FailMission(const std::string& reason);
    void OnNextMission();
    void OnWinSequenceDone();
    static void ReturnToMenu();  // GameFlow::ReturnToMenu
    void FakeStartMission(const std::string& title);

    // Game events, forwarded to the current stage. The registry hears them from GameEvents while
    // it is the world's instance.
    void OnDock();
    void OnWarp();
    void OnHyper(HyperDrive* drive);
    void OnPlayerKilled();
    virtual void OnEnemyKilled(Enemy* enemy, Team byTeam);  // a friend or enemy died; side of most damage
    virtual void OnFriendDamaged(Enemy* enemy);             // the player's shot hit a friend
    void OnNavCompClosed();
    void OnNavCompOpened();
    void OnLocationTrigger(Enemy* e, LocationTrigger* lt);
    void OnPlayerSees(int id);
    void OnShipFacing(ShipFacingMe* target);
    void OnTargetSelected(radarTracked* target);
    void OnChatterFinished(Chatter* chatter);
    virtual void OnOutOfAmmo(Weapon* w);  // a shot spent a weapon's last round
    void OnTimedEvent(int id);

private:
    std::vector<plat::Subscription> gameEventSubs;
    void ListenToGameEvents();
    void LeftForMenu();  // the menu is loading: the mission and any pending load are dropped
    Mission* Find(const std::string& title) const;
    Load_t LoadStageScene(MissionStage& stage);
    void Register(std::unique_ptr<Mission> m, int campaignNum);
    int CurrentStageId() const;
    // The stage that game events reach: none while the flow is leaving its scene.
    MissionStage* ListeningStage() const;
};
