#include <gtest/gtest.h>

#include "cockpit/camera/FlashScreen.h"
#include "cockpit/camera/ScreenFader.h"
#include "flight/pool/PoolObjects.h"
#include "flight/PlayerSingleton.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

constexpr float kDt = 0.02f;

class ScreenFaderTest : public test::WorldTest {
protected:
    ScreenFaderTest() {
        ship = GameObject::Create("Ship");
        auto* cam = GameObject::Create("Camera");
        cam->transform()->SetParent(ship->transform(), false);
        cam->AddComponent<Camera>();
        fader = cam->AddComponent<ScreenFader>();
        PlayerSingleton::player = Ref<GameObject>(ship);
        Frames(1, kDt);
    }
    float Alpha() const { return fader->fadeMaterial.color().a; }
    GameObject* ship;
    ScreenFader* fader;
};

TEST_F(ScreenFaderTest, FadeFromStartsJustUnderFullAndClearsAfterItsTime) {
    fader->StartFadeFromColour(2);
    EXPECT_TRUE(fader->isFading);
    EXPECT_LT(Alpha(), 1);
    EXPECT_GT(Alpha(), 0.98f);
    Seconds(1, kDt);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
    Seconds(1.05f, kDt);
    EXPECT_FALSE(fader->isFading);
    const long long drawn = fader->drawnFrames;
    Frames(5, kDt);
    EXPECT_EQ(fader->drawnFrames, drawn);  // nothing drawn once clear
    EXPECT_TRUE(world().System<RenderSystem>().screenQuads().empty());
}

TEST_F(ScreenFaderTest, FadeToStaysCoveringUntilAFadeFrom) {
    fader->StartFadeToColour(Color::black(), 1);
    Seconds(0.5f, kDt);
    EXPECT_NEAR(Alpha(), 0.5f, 0.03f);
    Seconds(3, kDt);
    EXPECT_TRUE(fader->isFading);
    EXPECT_EQ(Alpha(), 1);
    const long long drawn = fader->drawnFrames;
    Frames(5, kDt);
    EXPECT_EQ(fader->drawnFrames, drawn + 5);
    EXPECT_EQ(fader->lastDrawn, Color::black());
    // What the renderer is asked to draw over the view: the cover, once a frame.
    const auto& quads = world().System<RenderSystem>().screenQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0], Color::black());
    fader->StartFadeFromColour(0.5f);
    Seconds(0.6f, kDt);
    EXPECT_FALSE(fader->isFading);
}

TEST_F(ScreenFaderTest, ZeroDurationsCoverOrClearAtOnce) {
    fader->StartFadeToColour(Color::white(), 0);
    EXPECT_TRUE(fader->isFading);  // a zero-length fade-to covers the view
    EXPECT_EQ(fader->fadeMaterial.color(), Color::white());
    Frames(3, kDt);
    EXPECT_TRUE(fader->isFading);
    fader->StartFadeFromColour(-1);
    EXPECT_FALSE(fader->isFading);
}

TEST_F(ScreenFaderTest, LaterFadeReplacesARunningOne) {
    fader->StartFadeFromColour(Color::black(), 2);  // a mission opening
    Seconds(0.5f, kDt);
    fader->StartFadeToColour(Color::black(), 1);  // the player dies meanwhile
    Seconds(3, kDt);
    EXPECT_TRUE(fader->isFading);  // the earlier fade-from does not clear the death fade
    EXPECT_EQ(Alpha(), 1);
}

TEST_F(ScreenFaderTest, FaderOffTheCameraDrawsThroughTheCameraFader) {
    auto* flash = GameObject::Create("Flash")->AddComponent<ScreenFader>();
    flash->StartFadeToColour(Color::red(), 0.2f);
    Seconds(0.1f, kDt);
    EXPECT_GT(flash->drawnFrames, 0);
    EXPECT_EQ(fader->drawnFrames, 0);  // the camera fader itself is clear
    Seconds(0.2f, kDt);
    const long long drawn = flash->drawnFrames;
    Frames(3, kDt);
    EXPECT_EQ(flash->drawnFrames, drawn);  // unregistered at its end: no longer drawn
}

TEST_F(ScreenFaderTest, PooledFlashWaitsCoversAndClearsEachTimeItIsHandedOut) {
    auto* go = GameObject::Create("Flash");
    auto* flash = go->AddComponent<FlashScreen>();
    flash->fadeColor = Color::white();
    flash->fadeOutTime = 0.1f;
    flash->fadeInTime = 0.3f;
    for (float delay : {0.0f, 0.2f}) {
        SCOPED_TRACE(delay);
        flash->startDelay = delay;
        const long long drawnBefore = flash->drawnFrames;
        SendPoolMessage(go, "OnSpawned");  // as the pool tells what it hands out
        if (delay > 0) {
            Seconds(delay - kDt, kDt);
            EXPECT_FALSE(flash->isFading);  // still waiting
            Frames(1, kDt);
        }
        Seconds(0.1f, kDt);
        EXPECT_TRUE(flash->isFading);
        EXPECT_GT(flash->fadeMaterial.color().a, 0.8f);  // covered over the first 0.1 s
        Seconds(0.15f, kDt);
        EXPECT_TRUE(flash->isFading);
        EXPECT_NEAR(flash->fadeMaterial.color().a, 0.5f, 0.1f);  // halfway back
        Seconds(0.2f, kDt);
        EXPECT_FALSE(flash->isFading);  // clear 0.4 s after it began
        EXPECT_GT(flash->drawnFrames, drawnBefore);  // drawn through the camera fader meanwhile
        EXPECT_EQ(flash->lastDrawn.r, 1);
        EXPECT_EQ(fader->drawnFrames, 0);
        const long long drawn = flash->drawnFrames;
        Frames(3, kDt);
        EXPECT_EQ(flash->drawnFrames, drawn);
    }
    // Without a fade-out time the flash only fades back from its colour.
    flash->startDelay = 0;
    flash->fadeOutTime = 0;
    SendPoolMessage(go, "OnSpawned");
    Frames(1, kDt);
    EXPECT_TRUE(flash->isFading);
    EXPECT_GT(flash->fadeMaterial.color().a, 0.85f);
}

}  // namespace
