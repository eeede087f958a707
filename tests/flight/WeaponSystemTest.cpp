// Which weapons a ship starts with, firing the sets and changing them.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "ai/AI_Target.h"
#include "core/PlayerSaveState.h"
#include "flight/weapons/WeaponSystem.h"
#include "missions/Mission.h"

using namespace plat;

namespace {

// Puts a WeaponSystem on a ship, lets it fit its weapons, and checks which ones it chose and what
// still works while a set is being changed. Fitting happens in the first frame, so hardpoints,
// available templates, mission and save state have to be in place before it, and the getters are
// read only after it. Mission and save state are shared between ships, and fitting also writes the
// save state.
class WeaponSystemTest : public test::CombatTest {
protected:
    using T = Weapon::Type;
    // The player's ship with two gun hardpoints and a launcher; it fits its weapons next frame.
    static WeaponSystem* PlayerShip() {
        GameObject* go = GameObject::Create("Player Ship");
        go->AddComponent<Enemy>()->team = Team::Player;
        auto* ws = go->AddComponent<WeaponSystem>();
        for (const char* n : {"Gun L", "Gun R", "Launcher"}) {
            GameObject* hp = GameObject::Create(n);
            hp->transform()->SetParent(go->transform(), false);
            // The fifth character picks the side: "Gun L" goes to x = -2, while "Gun R" and
            // "Launcher" (a 'c' there) both go to x = 2.
            hp->transform()->set_localPosition({n[4] == 'L' ? -2.0f : 2.0f, 0, 3});
            (n[0] == 'G' ? ws->hardPoint1 : ws->hardPoint2).push_back(hp);
        }
        // The order matters: the mission's and the save state's weapon indexes count from zero in
        // this list, so 0 is AutoCannon and 3 is FlakGun.
        for (const char* t : {"AutoCannon", "KineticLance", "PlasmaBlaster", "FlakGun"})
            ws->availableWeapons.push_back(TemplateRef{t});
        return ws;
    }
};

// The AI's lead follows the weapon system's fitting, whichever of the two the ship got first.
TEST_F(WeaponSystemTest, TheAiLeadTakesTheSpeedOfTheFittedPrimary) {
    for (bool aiFirst : {false, true}) {
        SCOPED_TRACE(aiFirst ? "the AI's target first" : "the weapon system first");
        GameObject* go = GameObject::Create("AI Ship");
        AI_Target* ai = aiFirst ? go->AddComponent<AI_Target>() : nullptr;
        auto* ws = go->AddComponent<WeaponSystem>();
        if (!aiFirst) ai = go->AddComponent<AI_Target>();
        GameObject* hp = GameObject::Create("Gun");
        hp->transform()->SetParent(go->transform(), false);
        // Hardpoint and template may follow the components, because nothing is fitted until the
        // frame below.
        ws->hardPoint1.push_back(hp);
        ws->availableWeapons.push_back(TemplateRef{"PlasmaBlaster"});
        Frames(1);
        ASSERT_NE(ws->GetPrimary(), nullptr);
        EXPECT_NE(ws->GetPrimary()->projectileSpeed, 1.0f);  // not the lead's default
        EXPECT_EQ(ai->projectileSpeed, ws->GetPrimary()->projectileSpeed);
        plat::Destroy(go);
        Frames(1);
    }
}

TEST_F(WeaponSystemTest, TheSaveStateBeatsThePreferenceWhichBeatsTheMission) {
    const std::vector<T> all{T::AutoCannon, T::PlasmaBlaster, T::FlakGun, T::KineticLance};
    const std::vector<T> noPlasma{T::AutoCannon, T::FlakGun, T::KineticLance};
    // A saved index of -1 means no choice was carried over. Without a mission, the index set on m
    // plays no part.
    struct Row {
        const char* what;
        bool mission, force;
        const std::vector<T>* allowed;
        T preferred;
        int saved;
        T fitted;
    };
    // Traced for a PlasmaBlaster preference: allowed by the mission, it is fitted; missing from
    // noPlasma, it gives way to the mission's index 3, FlakGun; with force set it loses even
    // though it is allowed. A saved 0 then beats the forced choice and gives AutoCannon.
    const Row rows[] = {
        {"the ship's own default", false, false, nullptr, T::None, -1, T::AutoCannon},
        {"a match: the preference", false, false, nullptr, T::PlasmaBlaster, -1, T::PlasmaBlaster},
        {"the mission's choice", true, false, &all, T::None, -1, T::FlakGun},
        {"the preference over the mission", true, false, &all, T::PlasmaBlaster, -1, T::PlasmaBlaster},
        {"a preference the mission forbids", true, false, &noPlasma, T::PlasmaBlaster, -1, T::FlakGun},
        {"a preference the ship lacks", true, false, &all, T::Laser, -1, T::FlakGun},
        {"a mission that forces its choice", true, true, &all, T::PlasmaBlaster, -1, T::FlakGun},
        {"the stage before wins over everything", true, true, &all, T::PlasmaBlaster, 0, T::AutoCannon},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Mission m;
        m.primaryWeaponIndex = 3;
        m.forceMissionWeaponChoice = r.force;
        if (r.allowed) m.allowedWeapons = *r.allowed;
        missions.currentMission = r.mission ? &m : nullptr;
        PlayerSaveState::primaryWeaponPreferred = r.preferred;
        // Has to be set again for each row: fitting records its index here, and the last row's
        // result would otherwise outrank everything in the next one.
        PlayerSaveState::current->primaryWeaponIndex = r.saved;
        WeaponSystem* ws = PlayerShip();
        Frames(1);
        ASSERT_NE(ws->GetPrimary(), nullptr);
        EXPECT_EQ(ws->GetPrimary()->type, r.fitted);
        EXPECT_EQ(ws->hardPoint1weapons.size(), 2u);  // one per hardpoint
        // With several hardpoints, the single pointer refers to the weapon on the last of them.
        EXPECT_EQ(ws->instantiatedPrimaryWeapon.get(), ws->hardPoint1weapons[1].get());
        EXPECT_EQ(ws->GetSecondary()->type, T::KineticLance);
        EXPECT_EQ(PlayerSaveState::current->primaryWeaponIndex, ws->primaryWeaponIndex);  // recorded
        plat::Destroy(ws->gameObject());
        // m ends with this pass of the loop, so the shared pointer to it must not outlive it.
        missions.currentMission = nullptr;
    }
}

TEST_F(WeaponSystemTest, EachSetFiresWhileTheOtherChanges) {
    WeaponSystem* ws = PlayerShip();
    Frames(1);
    Weapon* lance = ws->GetSecondary();
    const int rounds = lance->ammo;
    Transform* gun = ws->hardPoint1[0]->transform();
    const Vector3 home = gun->localPosition();

    ASSERT_TRUE(ws->StartChangePrimary("Plasma Blaster"));
    EXPECT_FALSE(ws->StartChangePrimary("Flak Gun"));  // one change of a set at a time
    Seconds(0.1f);
    ws->FireSecondary(false);
    EXPECT_EQ(lance->ammo, rounds - 1);
    Weapon* oldGun = ws->GetPrimary();
    const int before = int(Flying());
    ws->FirePrimary(false);
    EXPECT_EQ(int(Flying()), before);  // the changing set is blocked
    // 1.55 s into the change the gun is almost fully drawn in. The swap is seen at 1.65 s, and by
    // 3.75 s the gun is back out.
    Seconds(1.45f);
    EXPECT_NEAR(gun->localPosition().z, home.z - WeaponSystem::RETRACT_DISTANCE, 0.1f);
    Seconds(0.1f);
    EXPECT_NE(ws->GetPrimary(), oldGun);
    EXPECT_EQ(ws->GetPrimary()->type, T::PlasmaBlaster);
    EXPECT_EQ(PlayerSaveState::primaryWeaponPreferred.get(), T::PlasmaBlaster);
    // The new gun is already fitted, but the change lasts until it has slid back.
    EXPECT_TRUE(ws->changingPrimary);
    Seconds(2.1f);  // the pause and the slide back
    EXPECT_FALSE(ws->changingPrimary);
    EXPECT_EQ(gun->localPosition(), home);

    // A name the ship does not carry empties the set; the primary fires meanwhile.
    ASSERT_TRUE(ws->StartChangeSecondary("Photon Torpedo"));
    // Unlike the primary, which is swapped only once retracted, this set reads null at once,
    // before a frame has run.
    EXPECT_EQ(ws->GetSecondary(), nullptr);
    Frames(1);
    const int flying = int(Flying());
    ws->FirePrimary(false);
    EXPECT_EQ(int(Flying()), flying + 2);  // both guns
    Seconds(1.1f);
    EXPECT_FALSE(ws->changingSecondary);
    EXPECT_EQ(ws->GetSecondary(), nullptr);
    // An empty set stores the marker for "no count saved", so the lance's reduced count is not
    // left behind for another weapon.
    EXPECT_EQ(PlayerSaveState::current->secondaryAmmo, Weapon::NO_SAVE_AMMO_QTY);
    // No check follows: the call passes by returning with a null secondary.
    ws->FireSecondary(false);  // nothing to fire
}

}  // namespace
