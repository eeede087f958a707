// The camera rig's set-up pieces: which camera set-up runs, the far camera, and the head turn
// carried between stages.
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/camera/CamSelector.h"
#include "cockpit/camera/FarObjectRender.h"
#include "cockpit/camera/GazeRotationPersist.h"
#include "cockpit/camera/RecenterView.h"
#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using CameraRigTest = test::StartupTest;

TEST_F(CameraRigTest, CamSelectorRunsTheFlatScreenBrainOrTheVrRig) {
    for (bool vr : {false, true}) {
        Headset::Get().SimulateHeadset(vr);
        NextFrame();
        auto* rig = GameObject::Create("Rig");
        rig->SetActive(false);  // fields first, then it wakes, as a scene load does
        auto* brain = GameObject::Create("Brain")->AddComponent<Camera>();
        auto* vrRig = GameObject::Create("VrRig")->AddComponent<Camera>();
        auto* selector = rig->AddComponent<CamSelector>();
        selector->flatScreenBrain = brain;
        selector->vrRig = vrRig;
        rig->SetActive(true);
        EXPECT_EQ(brain->enabled(), !vr) << vr;
        EXPECT_EQ(vrRig->enabled(), vr) << vr;
    }
}

TEST_F(CameraRigTest, FarCameraTakesTheNearViewAndPlacesItsQuadNearTheEndOfIt) {
    auto* head = GameObject::Create("Head");
    head->transform()->set_position({5, 0, 0});
    head->transform()->set_eulerAngles({0, 90, 0});
    auto* near = head->AddComponent<Camera>();
    near->fieldOfView = 75;
    near->farClipPlane = 2000;
    auto* farObject = GameObject::Create("Far");
    farObject->transform()->SetParent(head->transform(), false);
    auto* far = farObject->AddComponent<Camera>();
    far->farClipPlane = 100000;
    auto* render = farObject->AddComponent<FarObjectRender>();
    auto* quad = GameObject::Create("Quad");
    quad->transform()->SetParent(farObject->transform(), false);
    Frames(1);

    EXPECT_EQ(render->nearCam.get(), near);
    EXPECT_EQ(render->nearCamToUse.get(), near);
    EXPECT_EQ(far->fieldOfView, 75);
    EXPECT_EQ(far->nearClipPlane, 1000);
    EXPECT_EQ(render->quad.get(), quad);
    EXPECT_EQ(quad->transform()->localPosition(), (Vector3{0, 0, 1900}));
    // Twice the view's corner at that depth: the quad fills the view however the head is turned.
    const float halfHeight = std::tan(37.5f * 3.14159265f / 180) * 1900;
    const Vector3 s = quad->transform()->localScale();
    EXPECT_NEAR(s.y, 2 * halfHeight, 0.5f);
    EXPECT_NEAR(s.x, 2 * halfHeight * near->aspect(), 0.5f);

    // The cameras under the root are logged at once, then checked every 5 s and logged again only
    // when a view changed (a deliberate change: the same lines every 5 s flooded the log).
    EXPECT_EQ(log.Count("Head: FOV 75 near 0.3 far 2000"), 1);
    EXPECT_EQ(log.Count("Far: FOV 75 near 1000 far 100000"), 1);
    Seconds(5.1f);
    EXPECT_EQ(log.Count("Head: FOV 75 near 0.3 far 2000"), 1);
    near->fieldOfView = 60;
    Seconds(5.1f);
    EXPECT_EQ(log.Count("Head: FOV 60 near 0.3 far 2000"), 1);
    EXPECT_EQ(log.Count("Far: FOV 75 near 1000 far 100000"), 1) << "an unchanged camera is not repeated";
}

TEST_F(CameraRigTest, GazeTurnIsSavedWithinAWholeTurnAndAppliedAtTheNextStart) {
    struct Row {
        float rig, head, saved;
    } rows[] = {{0, 0, 0}, {100, 50, 150}, {200, 250, 90}, {350, 350, 340}};
    auto* rig = GameObject::Create("Rig");
    auto* headObject = GameObject::Create("Head");
    headObject->transform()->SetParent(rig->transform(), false);
    auto* persist = rig->AddComponent<GazeRotationPersist>();
    persist->camNear = headObject;
    Frames(1);
    for (const Row& r : rows) {
        rig->transform()->set_localEulerAngles({0, r.rig, 0});
        headObject->transform()->set_localEulerAngles({0, r.head, 0});
        persist->Save();
        EXPECT_NEAR(PlayerSaveState::current->gazeRotationAboutY, r.saved, 1e-3f) << r.rig << " + " << r.head;
    }
    // Nothing is recorded while the save state does not persist, or without a head.
    PlayerSaveState::persist = false;
    headObject->transform()->set_localEulerAngles({0, 10, 0});
    persist->Save();
    EXPECT_NEAR(PlayerSaveState::current->gazeRotationAboutY, 340, 1e-3f);
    PlayerSaveState::persist = true;
    persist->camNear = nullptr;
    persist->Save();
    EXPECT_NEAR(PlayerSaveState::current->gazeRotationAboutY, 340, 1e-3f);

    // The next stage's rig starts turned by the saved angle.
    PlayerSaveState::current->gazeRotationAboutY = 30;
    auto* next = GameObject::Create("NextRig");
    next->transform()->set_localEulerAngles({0, 20, 0});
    next->AddComponent<GazeRotationPersist>();
    Frames(1);
    EXPECT_NEAR(next->transform()->localEulerAngles().y, 50, 1e-3f);
}

TEST_F(CameraRigTest, RecenterViewNeverActsSinceNoSchemeBindsRecentre) {
    // Every button of the pad held and released again: none of them is the recentre control.
    Headset::Get().SimulateHeadset(true);
    InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
    NextFrame();
    Config::Init();
    GameObject::Create("Rig")->AddComponent<RecenterView>();
    for (int held : {1, 0, 1})
        for (int b = 0; b < 20; ++b) {
            InputState::SetKey(Config::JoystickButton(0, b), held != 0);
            Frames(1);
        }
    InputState::ReleaseAll();
    EXPECT_EQ(Headset::Get().recenterCount(), 0);
}

}  // namespace
