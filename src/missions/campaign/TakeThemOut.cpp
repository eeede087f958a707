/*
 * Builds a mission in which bombers and their escorts try to leave through a hyper gate, and runs
 * their waves. BuildStages makes the stages and a fresh Run at each mission reset, and the gate
 * stage's start handler launches Script on the scene manager. Script only brings ships in; the
 * kill handler counts them against fixed totals, scoring the fighters and opening the way home for
 * the bombers. A ship that gets through the gate fails the mission, and a bomber setting off the
 * location trigger prompts a warning. Run links these parts through its objectives, counts and
 * flags.
 */
#include "missions/campaign/TakeThemOut.h"

#include <string>
#include <tuple>

#include "ai/AI_Firing.h"
#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/Missions.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using Ref = SolarSystemLocation::InSystemReference;
using Pos = EnemySpawner::SpawnPosition;
using Rot = EnemySpawner::SpawnRotation;

const char* const kBrief =
    "A group of enemy fighters and bombers are heading for the hyper gate to Vespera. If they get through they "
    "can carry on to the core systems.\n\n"
    "We need to stop the bombers before they leave this system or we'll be forced to send ships after them, "
    "leaving us exposed here on the front lines and unable to deal with the enemy base.";
const char* const kDebrief = "There were enough of them that they were definitely planning some mischief. Not any more.";
const char* const kJuniperMap = "Juniper Map";
const char* const kField = "Asteroid Field XD239";
const char* const kVespera = "Hyper Gate to Vespera";
const char* const kSenria = "Hyper Gate to Senria Nebula";
const char* const kFightersLine = "Destroyed all the fighters";

// One run's objectives and counts, made afresh by every rebuild. Whether a radio line has ended
// since the opening asked for the gate line is kept here too, not in the class: one world is one
// peer.
struct Run {
    Objective* warp = nullptr;
    Objective* killBombers = nullptr;
    Objective* killFighters = nullptr;
    int bomberKills = 0;
    int fighterKills = 0;
    // So the first bomber in is warned of however soon after the game's start the stage runs.
    double lastWarnTime = -TakeThemOut::kNearInterval;
    bool finishedGateChatter = false;
    bool failed = false;
};

// The waves: the gate's proximity check switched on, the gate line and then "first", and three
// waves of bombers and escorts, each brought on early when the one before is wiped out. Runs on
// the stage's scene manager, so it ends with the scene; the line-done subscription is the
// routine's own and goes with it.
plat::Routine Script(std::shared_ptr<Run> run, const MissionStage* s) {
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    // Stays null when the scene has no gate. The waves still come, but their bombers are then
    // given no target.
    plat::GameObject* target = gate ? gate->gameObject() : nullptr;
    if (!gate)
        plat::Log::Error(MissionScript::Where(*s) + ": no hyper gate for the bombers to fly at");
    else if (plat::GameObject* check = gate->promixityCheck.get())
        check->SetActive(true);
    else
        plat::Log::Error(MissionScript::Where(*s) + ": the hyper gate has no proximity check");

    plat::Subscription lineDone;
    // Subscribed before the gate line is queued, so its end cannot be missed. Without a chatter
    // manager the flag stays false and the loop below runs until it gives up.
    if (ChatterManager* c = ChatterManager::instance.get().get())
        lineDone = c->onChatterDone.Add([run](Chatter*) { run->finishedGateChatter = true; });
    MissionScript::QueueMission("gate", 2);
    // Any line ending will do, as the gate line is the stage's first; without one the wait gives
    // up, so a missing line cannot hold the waves back for good.
    const double giveUp = plat::Time::time + TakeThemOut::kGateLineWait;
    while (!run->finishedGateChatter && plat::Time::time < giveUp) co_await plat::Wait::NextFrame();
    // The flag has done its work, so later lines need not call back into it.
    lineDone.Reset();
    // Queued with a delay of 4 while the routine waits 8 s, which gives the line a head start of
    // about four seconds on the first bomber.
    MissionScript::QueueMission("first", 4);
    co_await plat::Wait::Seconds(8);

    // Both were hidden until now, so the pilot's list shows the targets just as the first wave
    // comes in.
    run->killBombers->set_State(O::InProgress);
    run->killFighters->set_State(O::InProgress);
    EnemySpawner* spawner = MissionScript::Spawner(*s, TakeThemOut::kSpawner);
    if (!spawner) co_return;
    // Across the three waves the script brings in 1 + 2 + 3 = 6 bombers and 1 + 2 + 2 = 5
    // fighters. The kill handler waits for totalBombers and totalFighters, so a change to a wave
    // has to be matched there.
    TakeThemOut::SpawnBomber(*spawner, target, 500);
    co_await plat::Wait::Seconds(1);
    spawner->SpawnOne(EnemyType::Light, Pos::onCircle, 500, Rot::forward, 0, true);
    // Called after the wave is in, as it returns at once when no enemy is alive. If the wave
    // survives, the next bomber follows about 49 s after this one: 1 + 40 + 3 + 5. If it is wiped
    // out, the gap after the wipe is 8 s plus up to a second of polling.
    co_await TakeThemOut::WaitForSecondsOrNoEnemies(40);
    co_await plat::Wait::Seconds(3);

    MissionScript::QueueMission("second", 0);
    co_await plat::Wait::Seconds(5);
    // The bombers come a second apart and from further out than the first, at 750 instead of 500,
    // while the two escorts keep to 500.
    for (int i = 0; i < 2; ++i) {
        TakeThemOut::SpawnBomber(*spawner, target, 750);
        co_await plat::Wait::Seconds(1);
    }
    spawner->Spawn(EnemyType::Light, Pos::onCircle, 500, Rot::forward, 2, 0, true);
    // With survivors, wave three starts about 55 s after wave two's first bomber: 2 + 45 + 3 + 5.
    // Survivors of wave one hold it back too, since the wait looks at the whole enemy team.
    co_await TakeThemOut::WaitForSecondsOrNoEnemies(45);
    co_await plat::Wait::Seconds(3);

    MissionScript::QueueMission("third", 0);
    co_await plat::Wait::Seconds(5);
    for (int i = 0; i < 3; ++i) {
        TakeThemOut::SpawnBomber(*spawner, target, 1000);
        co_await plat::Wait::Seconds(1);
    }
    // The routine ends here without waiting for the last wave. From now on the kill and hyper
    // handlers alone decide the outcome.
    spawner->Spawn(EnemyType::Quick, Pos::onCircle, 1500, Rot::forward, 2, 0, true);
}

void AddSlides(MissionStage* briefing) {
    briefing->needs.Map(kJuniperMap);
    for (int n = 1; n <= 5; ++n) briefing->needs.Chatter(ChatterCategory::Mission, "briefing" + std::to_string(n));
    // Makes a slide of the Juniper map for a spoken line and hands it back, so that the caller can
    // add a place or a route to it.
    auto map = [briefing](int line, bool click, float delay) {
        BriefingSlide* slide = briefing->CreateSlide(line);
        slide->location.mapName = kJuniperMap;
        slide->playClickSound = click;
        slide->delay = delay;
        return slide;
    };
    BriefingSlide* field = map(1, true, 0);
    field->location.hardCodedLocationName = kField;
    field->location.showPlayerLocation = true;
    map(2, false, 0)->route = {Ref(kField), Ref(kVespera)};
    map(2, false, 5)->route = {Ref(kField), Ref(kSenria)};
    briefing->CreateImageSlide(3)->resourceName = "Bomber";
    for (auto [gate, click, delay] : {std::tuple{kVespera, true, 0.0f}, std::tuple{kSenria, false, 6.0f}}) {
        BriefingSlide* slide = map(4, click, delay);
        slide->location.hardCodedLocationName = gate;
        slide->location.showPlayerLocation = true;
    }
    map(5, false, 0);
}

void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();

    AddSlides(MissionUtils::AddBriefingStage(m));

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to the hyper gate", true, O::InProgress, "");

    MissionUtils::AddWarpStage(m);

    MissionStage* gate = MissionScript::AddStage(m, PSL::Warp, PSL::Space, "Hyper Gate");
    gate->location.hardCodedLocationName = kVespera;
    gate->location.mapName = kJuniperMap;
    // Covers the three ship types Script spawns. A new type in a wave has to be added here as
    // well.
    gate->needs.HyperGates(1).SpawnerWith(TakeThemOut::kSpawner,
                                          {EnemyType::Bomber, EnemyType::Light, EnemyType::Quick});
    for (const char* key : {"gate", "first", "second", "third", "all", "near"})
        gate->needs.Chatter(ChatterCategory::Mission, key);
    // Starts Pending and is opened by the last bomber's death. The fighters have no say in it, as
    // their objective is not primary.
    run->warp = MissionUtils::AddWarpToObjective(gate, "Warp back to the station", true, O::Pending, "");
    run->killBombers = MissionScript::AddObjective(gate, "Destroy all the enemy bombers", true, O::Hidden);
    run->killFighters = MissionScript::AddObjective(gate, "Destroy all the enemy fighters", false, O::Hidden);
    // After the warp objective's handler, which places the blip.
    gate->onStart.AddPermanent([run](MissionStage* s) {
        if (MissionSceneManager* msm = s->sceneManager.get())
            msm->StartCoroutine(Script(run, s));
        else
            plat::Log::Error(MissionScript::Where(*s) + ": no mission scene manager for the waves");
    });
    // Whoever downs them, and whoever they were escorting: only the type counts.
    gate->onEnemyKilled.AddPermanent([m, run](Enemy* dead, Team) {
        if (!dead) return;
        if (dead->enemyType == EnemyType::Light || dead->enemyType == EnemyType::Quick) {
            // Passes only on the kill that lands exactly on the total, so points and completion
            // come once. Light and Quick share the count because the waves use both as escorts.
            if (++run->fighterKills != TakeThemOut::totalFighters) return;
            m->AddScore(kFightersLine, TakeThemOut::kFightersPoints);
            run->killFighters->set_State(O::Complete);
        } else if (dead->enemyType == EnemyType::Bomber) {
            // The same test for bombers. Their total opens the way home even with fighters still
            // alive, and those can still be shot for the points.
            if (++run->bomberKills != TakeThemOut::totalBombers) return;
            MissionScript::QueueMission("all", 1);
            run->warp->set_State(O::InProgress);
            run->killBombers->set_State(O::Complete);
        }
    });
    // Through the gate is out of reach: the mission fails once, whoever went, and the player's
    // engine dies where it is.
    gate->onHyper.AddPermanent([run](HyperDrive* drive) {
        // Several ships may go through one after another. The flag lets the first decide the
        // reason, so a bomber's escape is not overwritten by a second one.
        if (run->failed || !drive) return;
        run->failed = true;
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        // The drive may sit below the ship's top object, so its root is compared. The player is
        // tested first, then a bomber, and whatever else is left counts as an enemy ship.
        const bool player = ship && drive->transform()->root() == ship->transform();
        const Enemy* who = drive->GetComponent<Enemy>();
        const char* reason = player ? "You left the mission area"
                             : who && who->enemyType == EnemyType::Bomber ? "A bomber escaped"
                                                                          : "An enemy ship escaped";
        if (Missions* r = Missions::instance) r->FailMission(reason);
        if (Engine* engine = MissionScript::OnPlayer<Engine>()) engine->set_State(EngineState::Offline);
    });
    gate->onLocationTrigger.AddPermanent([run](Enemy* e, LocationTrigger*) {
        if (!e || e->enemyType != EnemyType::Bomber) return;
        // One time is kept for all bombers, so a group arriving together causes a single warning.
        // On the first trigger the sum is zero: at a game time of 5 s the test is 5 > 0 and the
        // line plays.
        if (!(plat::Time::time > run->lastWarnTime + TakeThemOut::kNearInterval)) return;
        run->lastWarnTime = plat::Time::time;
        MissionScript::QueueMission("near", 0);
    });

    MissionUtils::AddWarpStage(m);
    MissionUtils::AddDockingStage(m, true);
}

}  // namespace

// Holds the mission's fixed data only. BuildStages is hooked to the reset, so each attempt begins
// with new stages and zeroed counts.
std::unique_ptr<Mission> TakeThemOut::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "takethemout";
    m->allowedWeapons = Mission::allowedWeaponsAfterMining;
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

// Spawns a bomber on a circle round the spawner and sets it to make for the gate instead of
// fighting. Returns null when nothing spawned, and gate itself may be null. Each component is
// looked up and tested separately, so a bomber lacking one still gets the other settings.
Enemy* TakeThemOut::SpawnBomber(EnemySpawner& spawner, plat::GameObject* gate, float radius) {
    Enemy* bomber = spawner.SpawnOne(EnemyType::Bomber, Pos::onCircle, radius, Rot::forward, 0, true);
    if (!bomber) return nullptr;
    if (auto* target = bomber->GetComponent<AI_Target>()) target->set_Target(gate);
    if (auto* anim = bomber->GetComponent<plat::Animator>()) anim->SetBool("AllowRetreat", false);
    // The firing component is switched off on this one ship, so its escorts do all the shooting.
    if (auto* firing = bomber->GetComponent<AI_Firing>()) firing->set_enabled(false);
    if (auto* steering = bomber->GetComponent<AI_Steering>()) steering->bigAvoidDistance = 0;
    return bomber;
}

// Ends when no ship of the enemy team is left or the time is up, whichever comes first. It looks
// once a second, so it can end up to about a second late: 40 may become nearly 41. With no enemy
// alive at the call it does not wait at all.
plat::Routine TakeThemOut::WaitForSecondsOrNoEnemies(int seconds) {
    const double end = plat::Time::time + seconds;
    while (Enemy::AnyOfTeam(Team::Enemy) && plat::Time::time < end) co_await plat::Wait::Seconds(1);
}
