/*
 * Owns the missions and moves the player through them: starting one, advancing its stages,
 * completing or failing it, and leaving for the menu. Init creates one registry per world, whose
 * constructor subscribes to the game events; these are passed on to the current stage's own
 * events, where the mission scripts' handlers sit. Docking and warping also advance the stage. The
 * pending load and the loadingNewScene flag guard this flow: the first silences events while a
 * scene loads, the second stops one stage from being left twice.
 */
#include "missions/Missions.h"

#include "core/Analytics.h"
#include "core/Config.h"
#include "core/CurrentMission.h"
#include "core/GameEvents.h"
#include "core/GameFlow.h"
#include "core/IsSceneLoading.h"
#include "core/PlayerSaveState.h"
#include "flight/damage/Health.h"
#include "flight/pool/Pool.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/Team.h"
#include "missions/survival/Endless.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionWin.h"
#include "missions/Practice.h"
#include "missions/Tutorial.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/campaign/ArrivingAtBrinthorn.h"
#include "missions/campaign/EscortDuty.h"
#include "missions/campaign/Harvesting.h"
#include "missions/campaign/LoneFighter.h"
#include "missions/campaign/LostPatrol.h"
#include "missions/campaign/MiningOperations.h"
#include "missions/campaign/ScoutAsteroidField.h"
#include "missions/campaign/ShieldBreaker.h"
#include "missions/campaign/SupplyLines.h"
#include "missions/campaign/SystemPatrol.h"
#include "missions/campaign/TakeThemOut.h"
#include "missions/campaign/UnbuiltMission.h"
#include "missions/campaign/Incoming.h"
#include "missions/campaign/ClearingTheWay.h"
#include "missions/campaign/FinalAssault.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/scene/AsyncOperation.h"
#include "platform/engine/scene/SceneManager.h"

namespace {

// The registry lives as long as its world, across every scene.
const plat::PerWorld<std::unique_ptr<Missions>> registry;

// The ship is looked up on each call and not stored, because scene changes can replace it. The
// result is null without a ship or without the component, and callers check for that.
PlayerMovement* PlayerShipMovement() {
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    return ship ? ship->GetComponentInChildren<PlayerMovement>(true) : nullptr;
}

MissionWin* PlayerWinDialog() {
    PlayerMovement* pm = PlayerShipMovement();
    return pm ? plat::RefCast<MissionWin>(pm->winDialog).get() : nullptr;
}

NavCompController* PlayerNavComp() {
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    return ship ? ship->GetComponentInChildren<NavCompController>(true) : nullptr;
}

// Adds to a report's values in place. The mission's values need a current mission and the ship's
// need a player ship outside the menu, so a report may carry either set, both or neither.
void AddAnalyticsContext(Analytics::Values& values) {
    if (Missions::instance && Missions::instance->currentMission) {
        const Mission& m = *Missions::instance->currentMission;
        values["CampaignNum"] = "Mission" + std::to_string(m.campaignNum);
        values["Title"] = m.title;
        values["Time"] = float(plat::Time::time - m.startTime);
    }
    plat::GameObject* ship = PlayerSingleton::player.get();
    if (ship && !Config::isInMenu) {
        if (auto* ws = ship->GetComponentInChildren<WeaponSystem>()) {
            if (Weapon* w = ws->instantiatedSecondaryWeapon.get()) {
                // The share left, from 0 to 1: 3 rounds of 12 give 0.25. A weapon with no maximum
                // reports 0 and avoids dividing by zero.
                values["SecAmmoPercent"] = w->maxAmmo > 0 ? float(w->ammo) / float(w->maxAmmo) : 0.0f;
            }
        }
        if (auto* h = ship->GetComponentInChildren<Health>())
            values["HealthPercent"] = h->GetHealthPercentage();
        values["Difficulty"] = "D" + std::to_string(Config::difficultyIndex);
    }
}

}  // namespace

Missions::Missions() {
    ListenToGameEvents();
    // Lets code outside the missions read facts about the current one. The title and the allowed
    // weapons are passed as pointers into the mission, so they are valid only as long as the
    // registry that owns it. A missing stage is reported as -1, while CurrentStageId gives 0.
    CurrentMission::source = [] {
        const Mission* m = instance ? instance->currentMission : nullptr;
        if (!m) return std::optional<MissionFacts>();
        MissionStage* stage = instance->CurrentStage();
        return std::optional<MissionFacts>(MissionFacts{
            &m->title, m->campaignNum, stage ? stage->id : -1, m->showTooltips, m->primaryWeaponIndex,
            m->secondaryWeaponIndex, m->forceMissionWeaponChoice, &m->allowedWeapons});
    };
}
// Defined here, where Mission is a complete type, as destroying the owned missions requires.
Missions::~Missions() = default;

// Further calls do nothing. The order counts: Config comes first because the registry uses it, and
// instance is set before Load so that the registry can be reached while the missions are created.
// The constructor's subscriptions stay idle until instance is set, since they compare it with
// their own object.
void Missions::Init() {
    if (instance) return;
    Config::Init();
    registry.get() = std::make_unique<Missions>();
    instance = registry.get().get();
    instance->Load();
}

void Missions::Load() {
    // Refers to instance and captures nothing, so the permanent handler holds no pointer to a
    // registry that may be gone.
    Config::onDifficultyChanged->AddPermanent([] {
        if (instance) instance->ClearCurrentMission();
    });
    // The registration table, in campaign order after survival, practice and the tutorial
    // (number 0). Each script is a class of its own under src/missions/campaign (survival's is
    // Endless); a mission whose script is not written yet registers with its title and chatter
    // key and says so when started.
    struct Entry {
        const char* title;
        int campaignNum;
        const char* chatterKey;
        std::unique_ptr<Mission> (*create)();  // the script's CreateMission; none when unbuilt
    };
    // Order matters for number 0, which three entries share: a start by number takes the first
    // match, so 0 means Survival. Practice and the tutorial have to be started by title.
    static constexpr Entry kMissions[] = {
        {"Survival", 0, "", &Endless::CreateMission},
        {"Practice", 0, "", &Practice::CreateMission},
        {"Tutorial", 0, "", &Tutorial::CreateMission},
        {"Arriving at Brinthorn", 1, "arriving", &ArrivingAtBrinthorn::CreateMission},
        {"System Patrol", 2, "systempatrol", &SystemPatrol::CreateMission},
        {"Lone Fighter", 3, "lonefighter", &LoneFighter::CreateMission},
        {"Scout Asteroid Field", 4, "scoutasteroidfield", &ScoutAsteroidField::CreateMission},
        {"Harvesting", 5, "harvesting", &Harvesting::CreateMission},
        {"Take Them Out", 6, "takethemout", &TakeThemOut::CreateMission},
        {"Lost Patrol", 7, "lostpatrol", &LostPatrol::CreateMission},
        {"Mining Operations", 8, "mining", &MiningOperations::CreateMission},
        {"Escort Duty", 9, "escortduty", &EscortDuty::CreateMission},
        {"Shield Breaker", 10, "shieldbreaker", &ShieldBreaker::CreateMission},
        {"Supply Lines", 11, "supplylines", &SupplyLines::CreateMission},
        {"Clearing The Way", 12, "clearingtheway", &ClearingTheWay::CreateMission},
        {"Incoming!", 13, "incoming", &Incoming::CreateMission},
        {"Final Assault", 14, "finalassault", &FinalAssault::CreateMission},
    };
    for (const Entry& e : kMissions)
        Register(e.create ? e.create() : UnbuiltMission::CreateMission(e.title, e.chatterKey), e.campaignNum);
}

// The registry takes ownership. Since the list holds pointers, a mission stays at the same address
// as the list grows, and currentMission can be a plain pointer to it.
void Missions::Register(std::unique_ptr<Mission> m, int campaignNum) {
    m->set_CampaignNum(campaignNum);
    missions.push_back(std::move(m));
}

void Missions::EnteredMenu() {
    Config::isInMenu = true;
    // Starting, continuing or fake-starting a mission turns this on again.
    PlayerSaveState::persist = false;
    // The flight services a mission kept across its scenes (the pool, the cached random tables)
    // go with it: the next mission makes them afresh, as the first one flown did, so it plays
    // the same whatever was flown before it.
    if (Pool::Instance) plat::Destroy(Pool::Instance->gameObject());
}

bool Missions::ShowToolTips() {
    return instance && instance->currentMission && instance->currentMission->showTooltips;
}

MissionStage* Missions::CurrentStage() const {
    return currentMission ? currentMission->currentStage() : nullptr;
}

MissionStage* Missions::ListeningStage() const {
    // While the flow loads the next stage's scene, the scene being left still runs: its timed
    // events, kills and triggers belong to a stage that has ended.
    return loadingScene() ? nullptr : CurrentStage();
}

// Gives 0 when there is no stage, so the result alone does not prove that a mission is running.
int Missions::CurrentStageId() const {
    MissionStage* s = CurrentStage();
    return s ? s->id : 0;
}

// Compares whole titles, including case and punctuation, as in "Incoming!". Returns null when
// nothing matches.
Mission* Missions::Find(const std::string& title) const {
    for (const auto& m : missions) {
        if (m->title == title) return m.get();
    }
    return nullptr;
}

// A finished load stays in loadop, so a non-null loadop does not mean that a load is pending; its
// isDone has to be checked too.
bool Missions::loadingScene() const {
    return loadop && !loadop->isDone;
}

// A failed load is dropped and null returned. Kept, it could count as pending and so block later
// starts and silence the stage's events.
Missions::Load_t Missions::LoadStageScene(MissionStage& stage) {
    IsSceneLoading::OnLoading();
    loadop = plat::SceneManager::LoadSceneAsync(stage.sceneName);
    if (loadop->failed) loadop.reset();  // the loader has said why
    return loadop;
}

Missions::Load_t Missions::StartMission(const std::string& title) {
    Mission* m = Find(title);
    if (!m) return nullptr;
    if (title == "Tutorial") plat::AnalyticsSink::TutorialStart();
    return StartMission(m);
}

Missions::Load_t Missions::StartMission(int aCampaignNum) {
    for (const auto& m : missions) {
        if (m->campaignNum == aCampaignNum) return StartMission(m.get());
    }
    return nullptr;
}

// While a scene is loading, a new request changes nothing and gets the pending load back, even if
// it asked for another mission. Null means that nothing was started.
Missions::Load_t Missions::StartMission(Mission* m) {
    if (loadingScene()) return loadop;
    if (!m) return nullptr;
    // The stages are built first so that a mission without any is refused before it becomes
    // current: its script has already said why.
    m->ResetMission(false);
    MissionStage* first = m->currentStage();
    if (!first) return nullptr;
    // A new mission begins from the default player state and replaces what the last one left. This
    // comes before the load, so the first scene starts with it.
    PlayerSaveState::ResetToDefaults();
    PlayerSaveState::persist = true;
    currentMission = m;
    plat::AnalyticsSink::LevelStart(m->title, m->campaignNum);
    return LoadStageScene(*first);
}

// Restarts the stage the player was in. Unlike StartMission it returns null while a scene is
// loading, not the pending load.
Missions::Load_t Missions::ContinueMission() {
    if (!currentMission || loadingScene()) return nullptr;
    PlayerSaveState::persist = true;
    // Goes back to the state that NextStage saved on the way into this stage, undoing what was
    // used up since.
    PlayerSaveState::RestoreToLastSaved();
    // Kept aside because the stages are reset below: a player who failed in stage 2 resumes at 2,
    // whatever the reset does to the number.
    const int stageID = currentMission->stageID;
    currentMission->ResetMission(true);
    currentMission->stageID = stageID;
    MissionStage* stage = currentMission->currentStage();
    if (!stage) return nullptr;
    return LoadStageScene(*stage);
}

// Leaves the current stage in one of three ways: a final stage completes the mission, a next stage
// without a scene name starts at once in the running scene, and any other has its scene loaded.
// Handlers that complete objectives must have run before this call.
Missions::Load_t Missions::NextStage() {
    // This is the snapshot that ContinueMission restores, so it has to be taken before the next
    // stage can change anything.
    PlayerSaveState::Save();
    Mission* m = currentMission;
    MissionStage* stage = CurrentStage();
    if (!m || !stage) return nullptr;
    if (m->title == "Tutorial") plat::AnalyticsSink::TutorialStep(stage->id);
    // The stage number stays put and no scene is loaded. After docking, loadingNewScene also stays
    // set, so docking again cannot complete the mission twice.
    if (stage->isFinalStage) {
        CompleteMission();
        return loadop;
    }
    stage->FailIncompleteObjectives();
    // Fetched before the stage number moves on, because a next stage that plays in the same scene
    // takes over this manager.
    MissionSceneManager* manager = stage->sceneManager.get();
    // Its ids are reused by the next stage, in place or in the scene that is loading.
    if (manager) manager->ClearTimedEvents();
    ++m->stageID;
    MissionStage* next = m->currentStage();
    if (!next) {
        plat::Log::ErrorFormat("Mission '{0}' has no stage {1} after stage {2}", m->title, m->stageID,
                               stage->id);
        return nullptr;
    }
    if (next->sceneName.empty()) {
        // No scene will wake to clear the guard, so this stage must, or its dock and warp
        // events would be ignored. Its scene's pending timed events belonged to the old stage.
        loadingNewScene = false;
        // The manager is set first so that the handlers can already use it. Then awake is raised
        // before start, with no scene load between them.
        next->sceneManager = manager;
        next->onAwake.Raise();
        next->onStart.Raise(next);
        // Nothing new was loaded: this is the last load, already finished, or null.
        return loadop;
    }
    // On this path loadingNewScene is left as it is, so docking and warping stay blocked until the
    // new scene wakes.
    return LoadStageScene(*next);
}

// Only the furthest mission opened so far unlocks the next, within the two limits. With 4 as the
// highest, completing 4 saves 5, while replaying 2 changes nothing.
Missions::Load_t Missions::CompleteMission() {
    Mission* m = currentMission;
    if (!m) return nullptr;
    m->isComplete = true;
    // By number alone: the tutorial, practice and survival (all 0) each open mission 1.
    if (m->campaignNum == Config::highestMission &&
        Config::highestMission < int(missions.size()) && m->campaignNum <= MAX_ALLOWED_MISSION - 1)
        Config::SaveHighestMission(m->campaignNum + 1);
    // Missions numbered 0 skip the win dialog and tell the nav computer at once that no next
    // mission is on offer. For campaign missions that message waits until the dialog calls
    // OnWinSequenceDone.
    if (m->campaignNum <= 0) {
        if (NavCompController* nav = PlayerNavComp()) nav->OnMissionComplete(false);
    } else if (MissionWin* win = PlayerWinDialog()) {
        win->Begin();
    } else {
        plat::Log::Warning("Missions.CompleteMission: no win dialog on the player ship");
    }
    plat::AnalyticsSink::LevelComplete(m->title, m->campaignNum);
    return loadop;
}

void Missions::OnWinSequenceDone() {
    if (!currentMission) return;
    // The flag says whether a next mission may be offered; it is false for the last allowed one.
    if (NavCompController* nav = PlayerNavComp())
        nav->OnMissionComplete(currentMission->campaignNum < MAX_ALLOWED_MISSION);
}

// Missions numbered 0 have no successor, and past the last allowed number nothing happens. The
// return to the menu covers a number that is allowed but has no registered mission.
void Missions::OnNextMission() {
    if (!currentMission || currentMission->campaignNum == 0) return;
    const int next = currentMission->campaignNum + 1;
    if (next > MAX_ALLOWED_MISSION) return;
    for (const auto& m : missions) {
        if (m->campaignNum == next) {
            StartMission(m.get());
            return;
        }
    }
    ReturnToMenu();
}

// The ship is told of the failure even without a current mission; only the analytics report needs
// one.
void Missions::FailMission(const std::string& reason) {
    if (currentMission)
        plat::AnalyticsSink::LevelFail(currentMission->title, currentMission->campaignNum,
                                       {{"reason", reason}, {"stage", CurrentStageId()}});
    if (PlayerMovement* pm = PlayerShipMovement()) pm->OnMissionFailed(reason);
}

// The registry's own tidying is not done here but in LeftForMenu, which runs on the
// returningToMenu event.
void Missions::ReturnToMenu() {
    GameFlow::ReturnToMenu();
}

void Missions::LeftForMenu() {
    // The menu load replaces whatever the flow was loading: a load left pending here would
    // otherwise be handed back by every later start.
    loadop.reset();
    loadingNewScene = false;
    // The mission stays current here; only the load and the guard are dropped. The tutorial is
    // reported twice, as skipped and as quit.
    if (Mission* m = currentMission) {
        if (m->title == "Tutorial") plat::AnalyticsSink::TutorialSkip({}, {{"stage", CurrentStageId()}});
        plat::AnalyticsSink::LevelQuit(m->title, m->campaignNum);
    }
}

// Makes a mission current as StartMission does, but loads no scene and reports no level start, so
// the scene already running can act as the mission's.
void Missions::FakeStartMission(const std::string& title) {
    Mission* m = Find(title);
    if (!m) {
        plat::Log::ErrorFormat("Can't find mission '{0}' so can't fake-start it", title);
        return;
    }
    PlayerSaveState::ResetToDefaults();
    PlayerSaveState::persist = true;
    currentMission = m;
    m->ResetMission(false);
}

// The subscriptions are kept in gameEventSubs, a member of the object they capture. Most handlers
// go through an On... method, which drops the event when no stage is listening.
void Missions::ListenToGameEvents() {
    GameEvents& ev = GameEvents::Get();
    // Only the world's registry forwards: a stand-in made beside it stays deaf.
    auto mine = [this] { return instance == this; };
    auto& subs = gameEventSubs;
    subs.push_back(ev.shipDied.mission.Add([this, mine](const ShipDeath& d) {
        if (!mine()) return;
        // A player-side death counts only if the ship had a pilot. Deaths of friends and enemies
        // both go to OnEnemyKilled, so a script's handler must check the victim's side itself.
        // Other sides are ignored.
        if (d.side == Team::Player) {
            if (d.pilot) OnPlayerKilled();
        } else if (d.side == Team::Friend || d.side == Team::Enemy) {
            OnEnemyKilled(d.victim, d.mostDamageBy);
        }
    }));
    subs.push_back(ev.friendDamaged.Add([this, mine](Enemy* e) {
        if (mine()) OnFriendDamaged(e);
    }));
    subs.push_back(ev.outOfAmmo.Add([this, mine](Weapon* w) {
        if (mine()) OnOutOfAmmo(w);
    }));
    subs.push_back(ev.locationTrigger.Add([this, mine](Enemy* e, LocationTrigger* lt) {
        if (mine()) OnLocationTrigger(e, lt);
    }));
    subs.push_back(ev.hyperEntered.Add([this, mine](HyperDrive* d) {
        if (mine()) OnHyper(d);
    }));
    subs.push_back(ev.docked.Add([this, mine] {
        if (mine()) OnDock();
    }));
    subs.push_back(ev.warpOrdered.Add([this, mine] {
        if (mine()) OnWarp();
    }));
    subs.push_back(ev.targetSelected.Add([this, mine](radarTracked* t) {
        if (mine()) OnTargetSelected(t);
    }));
    subs.push_back(ev.chatterFinished.Add([this, mine](Chatter* c) {
        if (mine()) OnChatterFinished(c);
    }));
    subs.push_back(ev.navCompOpened.Add([this, mine] {
        if (mine()) OnNavCompOpened();
    }));
    subs.push_back(ev.navCompClosed.Add([this, mine] {
        if (mine()) OnNavCompClosed();
    }));
    subs.push_back(ev.playerSees.Add([this, mine](int id) {
        if (mine()) OnPlayerSees(id);
    }));
    subs.push_back(ev.shipFacing.Add([this, mine](ShipFacingMe* f) {
        if (mine()) OnShipFacing(f);
    }));
    // The AI's reports have no registry handler of their own: straight to the stage.
    subs.push_back(ev.aiPathTravelled.Add([this, mine](AI_FollowPath* f) {
        if (MissionStage* s = mine() ? ListeningStage() : nullptr) s->onAiPathTravelled.Raise(f);
    }));
    subs.push_back(ev.aiPathComplete.Add([this, mine](AI_FollowPath* f) {
        if (MissionStage* s = mine() ? ListeningStage() : nullptr) s->onAiPathComplete.Raise(f);
    }));
    subs.push_back(ev.aiTurnComplete.Add([this, mine](AI_TurnTo* t) {
        if (MissionStage* s = mine() ? ListeningStage() : nullptr) s->onAiTurnComplete.Raise(t);
    }));
    subs.push_back(Analytics::addContext->Add([mine](Analytics::Values& v) {
        if (mine()) AddAnalyticsContext(v);
    }));
    subs.push_back(ev.returningToMenu.Add([this, mine] {
        if (mine()) LeftForMenu();
    }));
    subs.push_back(ev.matchEntered.Add([this, mine] {
        if (mine()) ClearCurrentMission();
    }));
}

// The flag is set before the handlers run, so a dock, warp or hyper event that they cause cannot
// advance the stage again. NextStage comes last because it fails objectives that the handlers have
// not completed.
void Missions::OnDock() {
    if (loadingNewScene) return;
    MissionStage* s = ListeningStage();
    if (!s) return;
    loadingNewScene = true;
    s->onDock.Raise(s);
    NextStage();
}

void Missions::OnWarp() {
    if (loadingNewScene) return;
    MissionStage* s = ListeningStage();
    if (!s) return;
    loadingNewScene = true;
    s->onWarp.Raise(s);
    NextStage();
}

// Unlike docking and warping, this does not advance the stage; a handler such as the one from
// AddHyperToObjective has to do it.
void Missions::OnHyper(HyperDrive* drive) {
    if (MissionStage* s = ListeningStage()) s->onHyper.Raise(drive);
}

void Missions::OnPlayerKilled() {
    MissionStage* s = ListeningStage();
    if (!s) return;
    // currentMission needs no check, because a listening stage can come only from a current
    // mission.
    plat::AnalyticsSink::LevelFail(currentMission->title, currentMission->campaignNum,
                                   {{"reason", std::string("died")}, {"stage", s->id}});
    s->onPlayerKilled.Raise(s);
}

void Missions::OnEnemyKilled(Enemy* enemy, Team byTeam) {
    if (MissionStage* s = ListeningStage()) s->onEnemyKilled.Raise(enemy, byTeam);
}

void Missions::OnFriendDamaged(Enemy* enemy) {
    if (MissionStage* s = ListeningStage()) s->onFriendDamaged.Raise(enemy);
}

void Missions::OnNavCompClosed() {
    if (MissionStage* s = ListeningStage()) s->onNavCompClosed.Raise(s);
}

void Missions::OnNavCompOpened() {
    if (MissionStage* s = ListeningStage()) s->onNavCompOpened.Raise();
}

void Missions::OnLocationTrigger(Enemy* e, LocationTrigger* lt) {
    if (MissionStage* s = ListeningStage()) s->onLocationTrigger.Raise(e, lt);
}

void Missions::OnPlayerSees(int id) {
    if (MissionStage* s = ListeningStage()) s->onPlayerSees.Raise(s, id);
}

void Missions::OnShipFacing(ShipFacingMe* target) {
    if (MissionStage* s = ListeningStage()) s->onShipFacing.Raise(target);
}

void Missions::OnTargetSelected(radarTracked* target) {
    if (MissionStage* s = ListeningStage()) s->onTargetSelected.Raise(target);
}

void Missions::OnChatterFinished(Chatter* chatter) {
    if (MissionStage* s = ListeningStage()) s->onChatterFinished.Raise(chatter);
}

void Missions::OnOutOfAmmo(Weapon* w) {
    if (MissionStage* s = ListeningStage()) s->onOutOfAmmo.Raise(w);
}

// Not subscribed to a game event, so it has to be called directly. The id has meaning only within
// its stage, which is why NextStage clears pending timed events before moving on.
void Missions::OnTimedEvent(int id) {
    if (MissionStage* s = ListeningStage()) s->onTimedEvent.Raise(s, id);
}
