// What applies the settings to the menu while they change: the music's volume, the camera rig's
// scale and height and the pilot's body, and the materials' quality variants.
#include <gtest/gtest.h>

#include <memory>

#include "core/Config.h"
#include "missions/menu/MaterialSwitcher.h"
#include "missions/menu/MenuConfigUpdater.h"
#include "missions/menu/MusicUpdater.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/StartupFixture.h"

namespace {

// Puts one menu component at a time on plain objects built in code, changes settings through
// Config and runs a few frames before reading the result. The cases don't call the components
// themselves, so a setting counts as applied only once Frames has passed. Config::Init comes first
// in each case, because the settings are static and the components read them as they run.
class MenuCompanionsTest : public test::StartupTest {};

TEST_F(MenuCompanionsTest, TheMenuMusicPausesBelowTheAudibleMinimumAndPlaysFromIt) {
    Config::Init();
    plat::GameObject* go = plat::GameObject::Create("Music");
    auto* source = go->AddComponent<plat::AudioSource>();
    source->clip = plat::AudioClip::Create("loop", 10);
    source->loop = true;
    go->AddComponent<MusicUpdater>();
    Config::SetMenuMusic(0.2f);
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
    // An exact comparison: the setting reaches the source unscaled.
    EXPECT_EQ(source->volume, 0.2f);
    // The two values only bracket the minimum: it lies above 0.005 and no higher than 0.2.
    Config::SetMenuMusic(0.005f);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    Config::SetMenuMusic(0.2f);
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MenuCompanionsTest, TheRigFollowsScaleAndHeightAndThePilotItsSwitchOnAChange) {
    Config::Init();
    plat::GameObject* rig = plat::GameObject::Create("Rig");
    rig->transform()->set_position({0, 1.6f, 0});
    plat::GameObject* far = plat::GameObject::Create("Far");
    plat::GameObject* pilot = plat::GameObject::Create("Pilot");
    auto* updater = plat::GameObject::Create("Updater")->AddComponent<MenuConfigUpdater>();
    updater->cam = rig->transform();
    updater->farCam = far->transform();
    updater->pilot = pilot;
    // The three references must be set before this frame, in which the updater first runs and
    // switches the pilot off.
    Frames(1);
    EXPECT_FALSE(pilot->activeSelf()) << "the pilot switch is off by default";
    Config::SetScale(1.5f);
    Config::SetHeight(0.3f);
    Frames(1);
    EXPECT_EQ(rig->transform()->localScale().x, 1.5f);
    EXPECT_EQ(far->transform()->localScale().y, 1.5f);
    EXPECT_NEAR(rig->transform()->position().y, 1.9f, 1e-5f);
    // Far was never given a height, yet it lands at the rig's 1.6 + 0.3 = 1.9.
    EXPECT_NEAR(far->transform()->position().y, 1.9f, 1e-5f);
    Config::SetHeight(0.1f);  // from where it was noted, not from the last height
    Frames(1);
    // 1.6 + 0.1 = 1.7; adding to the last height would give 2.0.
    EXPECT_NEAR(rig->transform()->position().y, 1.7f, 1e-5f);
    Config::TogglePilot();
    Frames(1);
    EXPECT_TRUE(pilot->activeSelf());
}

TEST_F(MenuCompanionsTest, AMaterialWithoutTheChosenVariantStaysAndTheShippedQualityChangesNothing) {
    Config::Init();
    auto rock = plat::Material::Load("Materials/Asteroid_Rock");
    ASSERT_NE(rock, nullptr);
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        // Set before the switcher exists, so it starts with this quality.
        Config::goodMaterials = quality;
        plat::GameObject* root = plat::GameObject::Create("Root");
        plat::GameObject* child = plat::GameObject::Create("Child");
        child->transform()->SetParent(root->transform());
        auto* r = child->AddComponent<plat::MeshRenderer>();
        r->set_sharedMaterials({rock});
        // Held by a Ref because the component may remove itself during the frames below; get() is
        // then null, as expected for quality 1.
        plat::Ref<MaterialSwitcher> switcher(root->AddComponent<MaterialSwitcher>());
        Frames(3);
        EXPECT_EQ(r->sharedMaterials().at(0), rock);
        EXPECT_EQ(bool(switcher.get()), quality != 1) << "it leaves at the shipped quality";
    }
}

}  // namespace
