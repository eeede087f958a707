/*
 * Keeps a mission's stages, its score lines and its best star level per difficulty. Stages and
 * scores live in memory, and ResetMission clears the scores, while star levels go through the
 * preference store and survive a reset.
 */
#include "missions/Mission.h"

#include "core/Config.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefStore.h"

// StoreStarLevel uses Config's difficulty index on an array checked against kDifficulties, so the
// two counts must agree.
static_assert(Mission::kDifficulties == Config::kDifficultyCount);

const std::vector<Weapon::Type> Mission::allowedWeaponsAfterMining{
    Weapon::Type::AutoCannon,   Weapon::Type::FlakGun, Weapon::Type::ImageRecMissile,
    Weapon::Type::SwarmMissile, Weapon::Type::Mine,    Weapon::Type::KineticLance};
const std::vector<Weapon::Type> Mission::allowedWeaponsAfterCargo{
    Weapon::Type::AutoCannon,   Weapon::Type::FlakGun,       Weapon::Type::ImageRecMissile,
    Weapon::Type::SwarmMissile, Weapon::Type::Mine,          Weapon::Type::KineticLance,
    Weapon::Type::IonTorpedo,   Weapon::Type::PlasmaBlaster, Weapon::Type::Laser};

// Ids follow the order of adding, from 0. The mission owns the stage; the returned pointer is
// taken before the move empties s.
MissionStage* Mission::AddNextStage(std::unique_ptr<MissionStage> s) {
    const int id = int(stages.size());
    s->id = id;
    s->mission = this;
    MissionStage* raw = s.get();
    stages.insert_or_assign(id, std::move(s));
    return raw;
}

MissionStage* Mission::currentStage() {
    auto it = stages.find(stageID);
    return it == stages.end() ? nullptr : it->second.get();
}

// Number 0 marks a mission outside the campaign, which has no stars to read. Campaign 3 at
// difficulty 1 reads missionStar3_1.
void Mission::set_CampaignNum(int value) {
    campaignNum = value;
    if (value == 0) return;
    auto& prefs = plat::PrefStore::Current();
    for (int d = 0; d < kDifficulties; ++d)
        highestStarLevel[size_t(d)] = prefs.GetInt(GetMissionStarKey(d), 0);
}

std::string Mission::GetMissionStarKey(int difficulty) const {
    return "missionStar" + std::to_string(campaignNum) + "_" + std::to_string(difficulty);
}

void Mission::ResetMission(bool isContinue) {
    // A continued mission keeps its original start time.
    if (!isContinue) startTime = plat::Time::time;
    stageID = 0;
    isComplete = false;
    int_values.clear();
    scores.clear();
    onResetMission.Raise(this);
}

void Mission::StoreStarLevel(int newLevel) {
    // Missions outside the campaign earn no stars.
    if (campaignNum == 0) return;
    const int d = Config::difficultyIndex;
    // Only an improvement is written: with 2 stored, another 2 changes nothing.
    if (d < 0 || d >= kDifficulties || newLevel <= highestStarLevel[size_t(d)]) return;
    highestStarLevel[size_t(d)] = newLevel;
    plat::PrefStore::Current().SetInt(GetMissionStarKey(d), newLevel);
}

// The first entry for a reason stands, so scoring twice does not count twice.
void Mission::AddScore(const std::string& reason, int points) {
    for (const auto& line : scores) {
        if (line.first == reason) return;
    }
    scores.emplace_back(reason, points);
}

int Mission::TotalScore() const {
    int total = 0;
    for (const auto& line : scores) total += line.second;
    return total;
}

// At most 100 + 50 + 50 = 200 points; without a player ship only the first 100 are given.
void Mission::AddStandardScores() {
    AddScore("Completed the mission", 100);
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    if (!ship) return;
    if (auto* h = ship->GetComponentInChildren<Health>(); h && h->AtFullHealth())
        AddScore("Took no damage", 50);
    if (auto* ws = ship->GetComponentInChildren<WeaponSystem>()) {
        Weapon* w = ws->instantiatedSecondaryWeapon.get();
        if (w && w->FullAmmo()) AddScore("Used no consumable ordinance", 50);
    }
}
