/*
 * Runs the attack on the shielded enemy station, where destroying the generator opens the way home
 * and running out of torpedoes can fail the mission. BuildStages lays out the stages on reset and
 * ties the field's events to one shared Run. Two coroutines handle what has to wait: Waves sends
 * fighters on a clock from the start of the field, and FailIfShieldUp checks the generator after
 * the player's launcher has run dry. BaseSeen adds a second group of fighters, and EnemyKilled
 * counts both groups towards the same goal.
 */
#include "missions/campaign/ShieldBreaker.h"

#include <string>
#include <vector>

#include "ai/EnemyBase.h"
#include "ai/EnemySpawner.h"
#include "core/Config.h"
#include "core/DifficultyLevel.h"
#include "flight/Enemy.h"
#include "flight/weapons/Weapon.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/Missions.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/math/Rng.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;

const char* const kBrief =
    "With the ion torpedoes fitted to the Korvane we're ready to go on the offensive. The torpedoes will bypass "
    "the shield completely and let me destroy the shield generator on the enemy station.\n\n"
    "The shield generator is the large spinning cylinder - Intel have marked it in a lighter red on my scanner.\n\n"
    "We don't have enough firepower to actually destroy the station, but there's a plan for that later.\n\n"
    "The plasma blasters have also been fitted to the Korvane which should give any enemy fighters a nasty "
    "surprise.";
const char* const kDebrief =
    "The shield is down but the station's armor and the asteroid provide too much protection against a fighter's "
    "weapons.\nThe destroyer Valiant is coming in shortly from another section of the front lines - its fusion "
    "beam will cut through that station like a hot knife through butter.";

// The objectives of the field stage and what the run has seen; rebuilt with the stages.
struct Run {
    Objective* killShield = nullptr;
    Objective* killAll = nullptr;
    Objective* warpHome = nullptr;
    int fightersKilled = 0;
    bool seen = false;
};

// Three waves of two, 60 s apart, from a spawner picked at random; the first 30 s in.
plat::Routine Waves(MissionStage* s) {
    co_await plat::Wait::Seconds(ShieldBreaker::kIncomingAt);
    MissionScript::QueueMission("incoming", 0);
    // Both constants count from the start of the field, so the time already waited is taken off;
    // kFirstWaveAt must not be smaller than kIncomingAt.
    co_await plat::Wait::Seconds(ShieldBreaker::kFirstWaveAt - ShieldBreaker::kIncomingAt);
    // Seeded from the world's generator, so a seeded world sends the same waves every run.
    plat::Rng rng(uint64_t(plat::Random::Range(1, 0x7fffffff)));
    // Collected once before the first wave and used again after the waits, so the spawners have to
    // last as long as the waves do. Tagged objects without an EnemySpawner are passed over.
    std::vector<EnemySpawner*> spawners;
    for (plat::GameObject* go : plat::GameObject::FindGameObjectsWithTag(ShieldBreaker::kWaveSpawners))
        if (auto* sp = go->GetComponent<EnemySpawner>()) spawners.push_back(sp);
    if (spawners.empty())
        plat::Log::ErrorFormat("{0}: no EnemySpawner tagged '{1}'", MissionScript::Where(*s),
                               ShieldBreaker::kWaveSpawners);
    for (int wave = 0; wave < ShieldBreaker::kWaves; ++wave) {
        if (!spawners.empty()) {
            EnemySpawner* from = spawners[size_t(rng.Range(0, int(spawners.size())))];
            // The type is drawn once for the whole wave, so its two fighters are of the same kind.
            from->Spawn(ShieldBreaker::WaveType(rng, Config::GetDifficultyLevel().delta),
                        EnemySpawner::SpawnPosition::onSphere, ShieldBreaker::kWaveRadius,
                        EnemySpawner::SpawnRotation::forward, ShieldBreaker::kWaveSize, 0, true);
        }
        // Waves come at 30, 90 and 150 s. The wait also follows the last wave, after which the
        // routine ends.
        co_await plat::Wait::Seconds(ShieldBreaker::kWaveInterval);
    }
}

// 10 s after the player's launcher fired its last torpedo: failed unless the generator is down
// by then. A launcher refilled meanwhile has torpedoes left to try with, so it does not fail;
// running dry again starts a new count.
plat::Routine FailIfShieldUp(std::shared_ptr<Run> run, plat::Ref<Weapon> launcher) {
    // The parameters are taken by value and so are kept across the wait: the shared_ptr holds Run
    // alive, and the Ref is asked for its weapon afresh afterwards.
    co_await plat::Wait::Seconds(ShieldBreaker::kFailDelay);
    if (run->killShield->State() == O::Complete) co_return;
    // A launcher that no longer exists counts as empty: w is null, the test does not hold and the
    // mission goes on to fail.
    if (Weapon* w = launcher.get(); w && w->ammo != 0) co_return;
    if (Missions::instance) Missions::instance->FailMission(ShieldBreaker::kFailure);
}

// Tells the player's weapons by their place under the ship in the transform hierarchy. With no
// player ship the answer is false, so no failure count is started.
bool OnPlayerShip(const Weapon& w) {
    const plat::GameObject* ship = PlayerSingleton::player.get().get();
    return ship && w.transform()->IsChildOf(ship->transform());
}

// The base has seen the player: six gunships from its hangar. Only the first report counts:
// each further one would schedule six more launches.
void BaseSeen(MissionStage* s, Run& run) {
    if (run.seen) return;
    run.seen = true;
    MissionScript::QueueMission("launching", 8);
    EnemyBase* base = EnemyBase::instance.get();
    EnemySpawner* hangar = base ? base->GetComponentInChildren<EnemySpawner>(true) : nullptr;
    // seen is already set, so a missing base or hangar is logged once and not looked for again on
    // later reports.
    if (!hangar) {
        plat::Log::Error(MissionScript::Where(*s) + (base ? ": the enemy base has no EnemySpawner" : ": no enemy base"));
        return;
    }
    // Invoke passes a method name and a delay but no fighter type, so the type has to be set on
    // the hangar before the launches fall due.
    hangar->hangerSpawn = EnemyType::Heavy;
    for (float delay : ShieldBreaker::kLaunchDelays) hangar->Invoke("SpawnEnemyFromHanger", delay);
}

void EnemyKilled(Mission* m, Run& run, Enemy* dead) {
    if (!dead) return;
    switch (dead->enemyType) {
        case EnemyType::Light:
        case EnemyType::Heavy:
        case EnemyType::Quick:
            // The old value is compared, so the goal is met at kill number kFighters and not
            // again. That constant has to match what is sent: three waves of two and six from the
            // hangar make 12, and the twelfth kill finds 11 here.
            if (run.fightersKilled++ == ShieldBreaker::kFighters - 1) {
                run.killAll->set_State(O::Complete);
                m->AddScore("Destroyed all enemy fighters", ShieldBreaker::kFighterPoints);
            }
            break;
        case EnemyType::IonShield:
            // A second report of the generator's loss stops here; otherwise it would put the warp
            // objective back in progress and queue the chatter again.
            if (run.killShield->State() == O::Complete) return;
            run.killShield->set_State(O::Complete);
            for (WarpRadarBlip* blip : plat::FindObjectsOfType<WarpRadarBlip>(true))
                if (blip->objective.get() == run.warpHome) blip->SetSpecificPosition(ShieldBreaker::kWarpHome);
            run.warpHome->set_State(O::InProgress);
            MissionScript::QueueMission("return", 4);
            break;
        default:
            break;
    }
}

void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();

    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    briefing->CreateImageSlide(2)->resourceName = "Korvane for shield breaker";
    BriefingImage* base = briefing->CreateImageSlide(3);
    base->resourceName = "Enemy base with shield";
    base->highlight = plat::Vector3{-0.26f, -0.175f, 1.5f};
    BriefingSlide* map = briefing->CreateSlide(5);
    map->location.mapName = "Juniper Map";
    map->location.hardCodedLocationName = "Asteroid Field XD239";
    map->location.showPlayerLocation = true;
    briefing->needs.Map("Juniper Map");
    for (const char* key : {"briefing1", "briefing2", "briefing3", "briefing4", "briefing5"})
        briefing->needs.Chatter(ChatterCategory::Mission, key);

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to asteroid field XD239", true, O::InProgress, "ToAsteroidField");

    MissionUtils::AddWarpStage(m);

    MissionStage* field = MissionScript::AddStage(m, PSL::Warp, PSL::Space, ShieldBreaker::kField);
    run->killShield = MissionScript::AddObjective(field, "Use an ion torpedo to destroy the enemy shield generator",
                                                  true, O::InProgress);
    run->killAll = MissionScript::AddObjective(field, "Destroy all enemy fighters", false, O::InProgress);
    run->warpHome = MissionUtils::AddWarpToObjective(field, "Warp back to Brinthorn", true, O::Pending, "");
    field->needs.Tag(ShieldBreaker::kWaveSpawners).WarpDestination(ShieldBreaker::kWarpHome);
    for (const char* key : {"incoming", "launching", "return"}) field->needs.Chatter(ChatterCategory::Mission, key);
    // After the blip placement.
    field->onStart.AddPermanent([](MissionStage* s) {
        if (MissionSceneManager* sm = MissionSceneManager::instance.get().get()) sm->StartCoroutine(Waves(s));
    });
    field->onPlayerSees.AddPermanent([run](MissionStage* s, int) { BaseSeen(s, *run); });
    field->onEnemyKilled.AddPermanent([m, run](Enemy* dead, Team) { EnemyKilled(m, *run, dead); });
    field->onOutOfAmmo.AddPermanent([run](Weapon* w) {
        // The player's own torpedoes only: an enemy's launcher running dry is no concern of the
        // mission's.
        if (!w || w->type != Weapon::Type::IonTorpedo || !OnPlayerShip(*w)) return;
        // Handed over as a Ref because the weapon may be destroyed during the wait, and a bare
        // pointer could not show that.
        if (MissionSceneManager* sm = MissionSceneManager::instance.get().get())
            sm->StartCoroutine(FailIfShieldUp(run, plat::Ref<Weapon>(w)));
    });

    MissionUtils::AddWarpStage(m);

    MissionUtils::AddDockingStage(m, true);
}

}  // namespace

std::unique_ptr<Mission> ShieldBreaker::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "shieldbreaker";
    m->primaryWeaponIndex = kPrimaryWeapon;
    m->secondaryWeaponIndex = kSecondaryWeapon;
    m->forceMissionWeaponChoice = true;
    // IonTorpedo has to stay in this list: the generator objective asks for one, and the
    // out-of-ammo handler watches its launcher.
    m->allowedWeapons = {Weapon::Type::AutoCannon, Weapon::Type::FlakGun, Weapon::Type::IonTorpedo,
                         Weapon::Type::PlasmaBlaster, Weapon::Type::Laser, Weapon::Type::KineticLance};
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

// Quick is one value out of 4 - delta. Delta 0 draws from 0 to 3, a chance of 1 in 4; delta 2
// draws 0 or 1, a chance of 1 in 2; delta -1 makes it 1 in 5. At delta 3 the draw can give nothing
// but 0, so the wave is Light.
EnemyType ShieldBreaker::WaveType(plat::Rng& rng, int delta) {
    // The generator's upper bound is exclusive; the draw includes 3 - delta.
    return rng.Range(0, 3 - delta + 1) == 1 ? EnemyType::Quick : EnemyType::Light;
}
