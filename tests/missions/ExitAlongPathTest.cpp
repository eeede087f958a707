// The exit from a transit scene: once no mission holds the scene its sound comes `soundTime`
// later, once only; the fade-out turns the pilot's view white over what is left of the exit.
#include <gtest/gtest.h>

#include "core/ScreenFade.h"
#include "flight/PlayerSingleton.h"
#include "missions/ExitAlongPath.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Essentials.h"
#include "support/TestWorld.h"

using namespace plat;

// Records the fades asked of it.
class ExitTestFade : public ScreenFade {
public:
    KORVANE_COMPONENT(ExitTestFade)
    void StartFadeToColour(Color c, float s) override {
        colour = c;
        seconds = s;
        ++fades;
    }
    Color colour{};
    float seconds = -1;
    int fades = 0;
};
void ExitTestFade::Register(TypeRegistry&) {}

namespace {


using ExitAlongPathTest = test::WorldTest;

TEST_F(ExitAlongPathTest, SoundAfterSoundTimeOnceAndAWhiteFadeOverTheRestOfTheExit) {
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<PlayerSingleton>();
    GameObject* cockpit = GameObject::Create("Cockpit");
    cockpit->transform()->SetParent(player->transform(), false);
    auto* fade = cockpit->AddComponent<ExitTestFade>();
    cockpit->SetActive(false);  // a fader switched off still fades

    GameObject* exit = GameObject::Create("Exit");
    auto* source = exit->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* e = exit->AddComponent<ExitAlongPath>();
    e->sound = AudioClip::Create("Whoosh", 0.5f);
    e->soundTime = 1.5f;
    Frames(1);
    EXPECT_TRUE(e->Exiting());  // no mission registry: the scene is already on its way out
    Seconds(1.4f);
    EXPECT_TRUE(source->oneShots().empty());
    Seconds(0.2f);
    EXPECT_EQ(source->oneShots().size(), 1u);
    Seconds(3);
    EXPECT_LE(source->oneShots().size(), 1u);  // not started again

    e->StartFadeOut();
    EXPECT_EQ(fade->fades, 1);
    EXPECT_EQ(fade->colour, Color::white());
    EXPECT_FLOAT_EQ(fade->seconds, 1);  // expectedTime 3 - fadeStartTime 2
}

}  // namespace
