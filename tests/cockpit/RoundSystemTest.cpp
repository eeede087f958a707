// The wave-round mode on its own scene: what each wave brings in Combat and in Practice, where
// it puts it and what the HUD says meanwhile; the last kill of a wave moving the rounds on once;
// the player's death ending the run; and the Load type going on as Combat without a ship.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/displays/HudScript.h"
#include "cockpit/rounds/RoundSystem.h"
#include "core/GameSettings.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "platform/animation/Animator.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/Random.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "support/StartupFixture.h"

using plat::GameObject;
using GameType = GameSettings::GameType;

namespace {

const char* const kScene = "Round System";

class RoundSystemTest : public test::StartupTest {
protected:
    RoundSystemTest() { plat::Random::InitState(9); }

    bool Load(GameType type) {
        GameSettings::gameType.get() = type;
        if (!LoadScene(kScene, 200)) return false;
        Frames(2);
        rs = RoundSystem::instance.get().get();
        return rs != nullptr;
    }
    std::string State() const {
        return std::string(rs->anim->GetCurrentAnimatorStateInfo(0).name());
    }
    // What the text HUD shows now.
    std::string Hud() const {
        const HudScript* h = rs->hud.get();
        return h && h->textDisplay ? h->textDisplay->text() : "<no hud>";
    }
    // Steps until the animator is in `state`, 20 s at the most, and one frame more: the HUD
    // and the new ships catch up in the frame after.
    bool StepTo(const std::string& state) {
        for (int i = 0; i < 72 * 20 && State() != state; ++i) Frames(1);
        Frames(1);
        return State() == state;
    }
    static std::vector<Enemy*> Live(const std::string& name) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies()) {
            const Health* h = e ? e->GetComponent<Health>() : nullptr;
            if (h && h->isAlive() && e->gameObject()->name().rfind(name, 0) == 0) out.push_back(e.get());
        }
        return out;
    }
    static std::vector<GameObject*> Rocks() {
        std::vector<GameObject*> out;
        for (auto* c : plat::FindObjectsOfType<plat::SphereCollider>())
            if (c->gameObject()->name().rfind("RoundRock", 0) == 0) out.push_back(c->gameObject());
        return out;
    }
    static void KillAll(const std::vector<Enemy*>& ships) {
        for (Enemy* e : ships) e->GetComponent<Health>()->OnDamage(100000, Team::Player, 0);
    }

    RoundSystem* rs = nullptr;
};

// Combat: wave n is announced as n incoming for as long as BeforeRound lasts, then brings n
// fighters on the sphere of 500; its last kill reports it defeated and the next is announced.
TEST_F(RoundSystemTest, CombatWaveNBringsNFightersOnTheSphereOf500AnnouncedAsWaveN) {
    ASSERT_TRUE(Load(GameType::Combat));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(State(), "BeforeRound");
        EXPECT_EQ(Hud(), "Wave " + std::to_string(n) + " incoming!");
        ASSERT_TRUE(StepTo("DuringRound"));
        const std::vector<Enemy*> wave = Live("Fighter");
        ASSERT_EQ(int(wave.size()), n);
        for (Enemy* e : wave) EXPECT_NEAR(e->transform()->position().magnitude(), 500, 5);
        EXPECT_EQ(rs->remainingEnemies, n);
        Frames(2);
        // The override gone, the HUD's own lines count the wave.
        EXPECT_NE(Hud().find("\nEnemies: " + std::to_string(n) + "\n"), std::string::npos) << Hud();
        KillAll(wave);
        Frames(2);
        EXPECT_EQ(State(), "WonRound");
        EXPECT_EQ(Hud(), "Wave " + std::to_string(n) + " defeated!");
        EXPECT_EQ(rs->currentRound, n + 1);
        ASSERT_TRUE(StepTo("BeforeRound"));
    }
    EXPECT_EQ(rs->score, 6);
}

// Practice: the first wave scatters 200 rocks, none within 200 of the middle, and 10 decoys in
// it (none within 40, where the ship is); the second 20 decoys and no more rocks. No wave is
// announced.
TEST_F(RoundSystemTest, PracticeWaveOneScatters200RocksAnd10DecoysWaveTwo20DecoysAndNoText) {
    ASSERT_TRUE(Load(GameType::Practice));
    const struct {
        int decoys;
    } waves[] = {{10}, {20}};
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w + 1);
        ASSERT_EQ(State(), "BeforeRound");
        EXPECT_EQ(Hud().find("incoming"), std::string::npos) << Hud();
        ASSERT_TRUE(StepTo("DuringRound"));
        const std::vector<GameObject*> rocks = Rocks();
        ASSERT_EQ(rocks.size(), 200u);
        for (GameObject* r : rocks) {
            const float d = r->transform()->position().magnitude();
            EXPECT_GE(d, 200);
            EXPECT_LE(d, 1200 + 400);  // an x moved to 400 may take a point a little out
        }
        const std::vector<Enemy*> decoys = Live("Decoy");
        ASSERT_EQ(int(decoys.size()), waves[w].decoys);
        for (Enemy* e : decoys) {
            const float d = e->transform()->position().magnitude();
            EXPECT_GE(d, RoundSystem::kDecoyClear - 0.01f);
            EXPECT_LE(d, 200.01f);
        }
        EXPECT_EQ(rs->remainingEnemies, waves[w].decoys);
        KillAll(decoys);
        Frames(2);
        EXPECT_EQ(State(), "WonRound");
        ASSERT_TRUE(StepTo("BeforeRound"));
    }
    EXPECT_EQ(rs->score, 30);
}

// The last kill sets "Succeeded" once: a death after it (the count below 0) sets nothing, so
// the wave number rises by one and the next wave is the next one.
TEST_F(RoundSystemTest, OnlyTheLastKillOfAWaveMovesTheRoundsOn) {
    ASSERT_TRUE(Load(GameType::Combat));
    ASSERT_TRUE(StepTo("DuringRound"));
    rs->OnEnemyKilled(nullptr);
    EXPECT_EQ(rs->remainingEnemies, 0);
    ASSERT_TRUE(StepTo("WonRound"));
    // A trigger set now would wait for the next wave and end it as soon as it began.
    rs->OnEnemyKilled(nullptr);
    EXPECT_EQ(rs->remainingEnemies, -1);
    EXPECT_EQ(rs->score, 2);
    ASSERT_TRUE(StepTo("BeforeRound"));
    EXPECT_EQ(rs->currentRound, 2);
    EXPECT_EQ(Hud(), "Wave 2 incoming!");
    // Through the next wave's spawn with no trigger left over: it stays to be fought.
    ASSERT_TRUE(StepTo("DuringRound"));
    Frames(72 * 2);
    EXPECT_EQ(State(), "DuringRound");
    EXPECT_EQ(rs->remainingEnemies, 2);
}

// The ship lost in wave 2: the HUD says so at once and the final score follows; the menu is
// reached through "Intro" (there is no scene "Menu").
TEST_F(RoundSystemTest, ThePlayersDeathShowsFailedUntilTheFinalScoreReplacesItAndTheWayBackRunsThroughIntro) {
    ASSERT_TRUE(Load(GameType::Combat));
    ASSERT_TRUE(StepTo("DuringRound"));
    KillAll(Live("Fighter"));
    ASSERT_TRUE(StepTo("WonRound"));
    ASSERT_TRUE(StepTo("DuringRound"));
    ASSERT_EQ(rs->currentRound, 2);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    ship->GetComponent<Health>()->OnDamage(100000, Team::Enemy, 0);
    ASSERT_EQ(State(), "DuringRound");
    ASSERT_TRUE(rs->anim->GetBool("Failed"));
    Frames(1, 0);  // the HUD's frame, with no animator time passing
    EXPECT_EQ(Hud(), "Failed\nReturn to menu to try again");
    ASSERT_TRUE(StepTo("LostRound"));
    EXPECT_EQ(Hud(), "Lost fighting off wave 2\nFinal score 1");
    Frames(72 * 3);
    EXPECT_EQ(State(), "LostRound");

    // Back to the menu the way every flight scene goes: through "Intro".
    std::vector<std::string> loaded;
    plat::Subscription sub =
        plat::SceneManager::sceneLoaded().Add([&](plat::Scene* sc) { loaded.push_back(sc->name()); });
    rs->ReturnToMenu();
    for (int i = 0; i < 72 * 20 && (loaded.empty() || loaded.back() != "Menu2021"); ++i) Frames(1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Intro", "Menu2021"}));
}

// Load: the ship removed at the start, the rounds go on as Combat with nothing to move or heal.
TEST_F(RoundSystemTest, TheLoadTypeRemovesTheShipAndGoesOnAsCombat) {
    ASSERT_TRUE(Load(GameType::Load));
    EXPECT_EQ(*GameSettings::gameType, GameType::Combat);
    EXPECT_EQ(PlayerSingleton::player.get().get(), nullptr);
    EXPECT_EQ(rs->player.get(), nullptr);
    ASSERT_TRUE(StepTo("DuringRound"));
    EXPECT_EQ(Live("Fighter").size(), 1u);
    EXPECT_EQ(rs->remainingEnemies, 1);
    KillAll(Live("Fighter"));
    ASSERT_TRUE(StepTo("BeforeRound"));
    ASSERT_TRUE(StepTo("DuringRound"));
    EXPECT_EQ(Live("Fighter").size(), 2u);
    for (const auto& line : log.lines()) EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

}  // namespace
