/*
 * Steps the cockpit's aiming and display helpers inside the fixture's ship scene and measures
 * where they end up: reticle, gaze pointer, radar, guns and monitor screens. A test attaches the
 * component, sets its references, steps, and compares angles, positions or flags. In two places
 * the object is switched off while a component is added, so that its references are in place
 * before it starts.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "CockpitFixture.h"
#include "cockpit/pointer/GazeAiming.h"
#include "cockpit/pointer/GazePointerVisibility.h"
#include "cockpit/displays/MonitorFlicker.h"
#include "cockpit/radar/RadarRotator.h"
#include "cockpit/radar/reticle.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

using namespace plat;

namespace {

class AimingAidsTest : public test::CockpitTest {};

TEST_F(AimingAidsTest, TheReticleSitsOnWhatIsAheadButNoNearerThanAHundred) {
    GameObject* head = gazer->gameObject();
    auto* retObj = GameObject::Create("Reticle");
    retObj->transform()->SetParent(ship->transform(), false);
    retObj->transform()->set_localScale(Vector3{0.01f, 0.01f, 0.01f});
    // Kept inactive until CameraFacing is set, so the reticle does not start without its camera.
    retObj->SetActive(false);
    auto* ret = retObj->AddComponent<reticle>();
    ret->CameraFacing = head;
    retObj->SetActive(true);
    Step();
    EXPECT_NEAR(retObj->transform()->position().z, 999, 1e-2f);  // nothing ahead
    // The scale grows with the distance, 0.01 * 999 = 9.99, so the reticle keeps its apparent
    // size.
    EXPECT_NEAR(retObj->transform()->localScale().x, 9.99f, 1e-3f);

    auto* rock = GameObject::Create("Rock");
    rock->AddComponent<SphereCollider>()->set_radius(10);
    // The near face of the rock is what counts: 400 - 10 puts the reticle at 390, while 50 - 10 =
    // 40 is raised to the minimum of 100.
    for (float z : {400.0f, 50.0f}) {
        rock->transform()->set_position(Vector3{0, 0, z});
        Frames(2, 1.0f / 16);  // the physics scene sees the move
        EXPECT_NEAR(retObj->transform()->position().z, std::max(z - 10, 100.0f), 0.05f) << z;
    }
}

TEST_F(AimingAidsTest, TheGazePointerShowsWhilePickingExceptWithTheVirtualStick) {
    auto* pointer = GameObject::Create("Pointer");
    pointer->transform()->SetParent(ship->transform(), false);
    auto* dot = pointer->AddComponent<Image>();
    auto* vis = pointer->AddComponent<GazePointerVisibility>();
    vis->circle = dot;
    Step();
    EXPECT_TRUE(dot->enabled());  // as the scene left it until the first change

    // Select Target held and let go, on the generic pad's button 1.
    InputState::SetKey(Config::JoystickButton(0, 1), true);
    Step(2);
    EXPECT_TRUE(gazer->SelectingTarget());
    EXPECT_TRUE(vis->visible());
    EXPECT_TRUE(dot->enabled());
    InputState::SetKey(Config::JoystickButton(0, 1), false);
    Step(2);
    EXPECT_FALSE(vis->visible());
    EXPECT_FALSE(dot->enabled());
    // With this stick the gazer selects without any button held, so the pointer cannot follow
    // SelectingTarget alone or it would show all the time.
    Config::motionControllers = Config::ControllerType::Virtual;
    Step(2);  // picking all the time now
    EXPECT_TRUE(gazer->SelectingTarget());
    EXPECT_FALSE(vis->visible());
}

TEST_F(AimingAidsTest, TheRadarTurnsWithTheViewUpToEightyFiveDegrees) {
    auto* rot = rad->gameObject()->AddComponent<RadarRotator>();
    rot->cam = gazer->transform();
    // 40 degrees is followed in full, 120 is cut to 85.
    for (float yaw : {40.0f, 120.0f}) {
        gazer->transform()->set_localRotation(Quaternion::Euler(0, yaw, 0));
        Step();
        EXPECT_NEAR(Vector3::Angle(Vector3::forward(), rad->transform()->forward()), std::min(yaw, 85.0f),
                    0.05f);
    }
}

TEST_F(AimingAidsTest, TheGunsFollowTheGazeUpToThirtyDegrees) {
    auto* mount = GameObject::Create("Gun");
    mount->transform()->SetParent(ship->transform(), false);
    ws->hardPoint1 = {mount};
    auto* retObj = GameObject::Create("GunReticle");
    retObj->transform()->SetParent(ship->transform(), false);
    auto* ret = retObj->AddComponent<reticle>();
    // Off on a flat screen: it removes itself.
    Ref<GazeAiming> off = ship->AddComponent<GazeAiming>();
    Step();
    // The Ref reads false once its component is destroyed, where a plain pointer would be left
    // dangling.
    EXPECT_FALSE(off);
    Config::gazeAiming = true;  // as with a headset
    // Switched off so that the second component starts only when its gaze and reticle are set. The
    // setting above also has to be on by then, or this one would remove itself too.
    ship->SetActive(false);
    auto* aiming = ship->AddComponent<GazeAiming>();
    aiming->gaze = gazer->gameObject();
    aiming->reticule = ret;
    ship->SetActive(true);
    Step();
    // The reticle's own flags were not touched by the test: the aiming component hands it over
    // from the camera to the guns.
    EXPECT_FALSE(ret->rotateWithCamera);
    EXPECT_TRUE(ret->rotateWithGuns);
    for (float yaw : {20.0f, 45.0f}) {
        gazer->transform()->set_localRotation(Quaternion::Euler(0, yaw, 0));
        Step();
        EXPECT_NEAR(Vector3::Angle(Vector3::forward(), mount->transform()->forward()), std::min(yaw, 30.0f),
                    0.05f);
        // The reticle follows the gun and not the eye. With the gaze at 45 degrees both stop at
        // 30, so it still marks where the gun points.
        EXPECT_NEAR(Vector3::Angle(mount->transform()->forward(), retObj->transform()->forward()), 0, 0.05f);
    }
}

TEST_F(AimingAidsTest, MonitorScreensFlickerThroughOneSharedMaterial) {
    auto* a = GameObject::Create("ScreenA")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("ScreenB")->AddComponent<MeshRenderer>();
    auto* flicker = GameObject::Create("Flicker")->AddComponent<MonitorFlicker>();
    flicker->monitors = {a, b};
    flicker->monitorMaterial = std::make_shared<Material>();
    flicker->offsets = {Vector2{0, 0}, Vector2{0.5f, 0}, Vector2{0, 0.5f}};
    Step();
    ASSERT_NE(flicker->modifiedMaterial(), nullptr);
    EXPECT_EQ(a->sharedMaterial().get(), flicker->modifiedMaterial());
    EXPECT_EQ(b->sharedMaterial().get(), flicker->modifiedMaterial());
    // The flicker works on a copy of the material, so the screens share the moving offset while
    // the source material keeps its own, as the last check confirms.
    EXPECT_NE(flicker->modifiedMaterial(), flicker->monitorMaterial.get());
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 160; ++i) {  // ten seconds: some twenty steps
        Step();
        const Vector2 o = flicker->modifiedMaterial()->mainTextureOffset();
        seen.insert({o.x, o.y});
    }
    // All three offsets must come up and nothing else. The starting offset (0, 0) is one of them,
    // so it adds no fourth value.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(flicker->monitorMaterial->mainTextureOffset(), (Vector2{0, 0}));
}

}  // namespace
