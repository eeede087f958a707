// The flat-screen cursor and the choice of UI interaction mode: a 200 x 100 panel two metres ahead
// of the eye, the cursor and the selector in the eye's rig.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "alloc/AllocationCounter.h"
#include "cockpit/pointer/FingerTipPoke.h"
#include "cockpit/pointer/GazePointerVisibility.h"
#include "cockpit/pointer/LaserPointer.h"
#include "cockpit/pointer/ShowHideFakeHands.h"
#include "cockpit/pointer/InputSelector.h"
#include "cockpit/pointer/LockedMouseCursor.h"
#include "cockpit/camera/ViewpointManager.h"
#include "core/Config.h"
#include "core/IsSceneLoading.h"
#include "core/UserNotification.h"
#include "platform/input/InputState.h"
#include "platform/input/XRHands.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;
using Mode = Config::InteractionPreference;

namespace {

class InputSelectorTest : public test::StartupTest {
protected:
    ~InputSelectorTest() override { InputState::ReleaseAll(); }

    // The rig with its eye, a gaze pointer and (on a flat screen) the mouse cursor, built
    // inactive so their fields are in place when they wake.
    void Build(bool headset, float speed = 100, bool locked = true) {
        Headset::Get().SimulateHeadset(headset);
        NextFrame();
        Config::Init();
        if (headset) Config::cockpitInteractionPreference = headsetPreference;
        auto* ui = GameObject::Create("UI");
        ui->AddComponent<EventSystem>();
        module = ui->AddComponent<PointerInputModule>();

        auto* panelObj = GameObject::Create("Panel");
        panelObj->transform()->set_position({0, 0, 2});
        panelObj->transform()->set_localScale({0.01f, 0.01f, 0.01f});
        panel = RectTransform::Of(panelObj);
        panel->set_sizeDelta({200, 100});
        panelObj->AddComponent<Canvas>();
        panelObj->AddComponent<Image>();

        rig = GameObject::Create("Rig");
        rig->SetActive(false);
        auto* eye = GameObject::Create("Eye");
        eye->transform()->SetParent(rig->transform(), false);
        eye->AddComponent<Camera>();
        auto* gaze = GameObject::Create("GazePointer");
        gaze->transform()->SetParent(eye->transform(), false);
        gaze->AddComponent<Canvas>();
        pointer = gaze->AddComponent<GazePointerVisibility>();
        auto* mouse = rig->AddComponent<LockedMouseCursor>();
        cursor = mouse;
        mouse->bounds = panel;
        mouse->movementSpeed = speed;
        mouse->lockedToRect = locked;
        selector = rig->AddComponent<InputSelector>();
        rig->SetActive(true);
        NextFrame();
    }
    void Hold(std::initializer_list<KeyCode> keys, bool held) {
        for (KeyCode k : keys) InputState::SetKey(k, held);
    }
    // The cursor's offset on the panel after n frames of 0.1 s: 10 units a frame at speed 100.
    float StepX(int n) {
        Frames(n, 0.1f);
        return cursor->offsetFromCentre.x;
    }
    static std::string LastNotice() {
        return UserNotification::timedNotifications->empty() ? "" : UserNotification::timedNotifications->back().text;
    }

    Mode headsetPreference = Mode::Cursor;
    PointerInputModule* module = nullptr;
    RectTransform* panel = nullptr;
    GameObject* rig = nullptr;
    GazePointerVisibility* pointer = nullptr;
    Ref<LockedMouseCursor> cursor;  // gone with a headset
    InputSelector* selector = nullptr;
};

TEST_F(InputSelectorTest, TheCursorRayStandsBeforeThePanelAndMovesByKeysMouseAndPad) {
    Build(false);
    Transform* ray = cursor->ray();
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->gameObject()->name(), "Mouse Ray");
    EXPECT_EQ(ray->parent(), panel->transform());
    EXPECT_EQ(ray->localPosition(), (Vector3{0, 0, -1}));
    EXPECT_EQ(ray->forward(), panel->transform()->forward());

    // Opposite keys cancel, whichever pair gives them.
    Hold({KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::W, KeyCode::S}, true);
    EXPECT_FLOAT_EQ(StepX(5), 0);
    EXPECT_FLOAT_EQ(cursor->offsetFromCentre.y, 0);
    Hold({KeyCode::LeftArrow, KeyCode::W}, false);
    EXPECT_NEAR(StepX(3), 30, 1e-4f);
    EXPECT_NEAR(cursor->offsetFromCentre.y, -30, 1e-4f);
    Hold({KeyCode::RightArrow, KeyCode::S}, false);

    // Mouse motion counts for the frame it came in. It is a distance, so it is not scaled by the
    // frame time as the keys are: one unit moves the dot speed / 72 (at speed 100, 1.389), at 0.1 s
    // frames as at 1/144 s ones.
    const float perUnit = 100.0f / LockedMouseCursor::kMouseTuningFrameRate;
    for (float dt : {0.1f, 1.0f / 144}) {
        const float x0 = cursor->offsetFromCentre.x, y0 = cursor->offsetFromCentre.y;
        InputState::SetAxis("Mouse X", -2);
        InputState::SetAxis("Mouse Y", 1.5f);
        Frames(1, dt);
        EXPECT_NEAR(cursor->offsetFromCentre.x - x0, -2 * perUnit, 1e-4f) << dt;
        EXPECT_NEAR(cursor->offsetFromCentre.y - y0, 1.5f * perUnit, 1e-4f) << dt;
        Frames(1, dt);
        EXPECT_NEAR(cursor->offsetFromCentre.x - x0, -2 * perUnit, 1e-4f) << "no new motion, no move";
    }

    // The ray follows the offset, still standing back from the panel.
    EXPECT_NEAR(ray->localPosition().x, cursor->offsetFromCentre.x, 1e-4f);
    EXPECT_FLOAT_EQ(ray->localPosition().z, -1);
}

TEST_F(InputSelectorTest, LockedToItsRectTheCursorStopsAtTheEdge) {
    struct Row {
        bool locked;
        float x, y;
    };
    for (const Row& row : {Row{true, 100, 50}, Row{false, 200, 200}}) {
        SCOPED_TRACE(row.locked);
        Build(false, 100, row.locked);
        Hold({KeyCode::D, KeyCode::UpArrow}, true);
        EXPECT_NEAR(StepX(20), row.x, 1e-3f);
        EXPECT_NEAR(cursor->offsetFromCentre.y, row.y, 1e-3f);
        Hold({KeyCode::D, KeyCode::UpArrow}, false);
        if (row.locked) {
            // Straight back from the edge: nothing is owed for the frames spent against it.
            Hold({KeyCode::A}, true);
            EXPECT_NEAR(StepX(1), 90, 1e-3f);
            Hold({KeyCode::A}, false);
        }
        Destroy(rig);
        NextFrame();
    }
}

TEST_F(InputSelectorTest, OnAFlatScreenTheMouseRayDrivesThePanelAndTheGazePointerIsItsDot) {
    Build(false);
    EXPECT_EQ(InputSelector::GetIdealPreference(), Mode::Cursor);
    Hold({KeyCode::RightArrow}, true);
    Frames(5, 0.1f);  // 50 units right of the centre
    Hold({KeyCode::RightArrow}, false);
    NextFrame();
    const Vector3 expected = panel->LocalToWorld({50, 0});
    ASSERT_EQ(module->source().kind, PointerSource::Kind::Ray);
    EXPECT_NEAR((module->source().ray.origin - (expected - Vector3{0, 0, 0.01f})).magnitude(), 0, 1e-4f);
    EXPECT_EQ(module->pointer().hit.get(), panel->gameObject());
    // The dot stands on the hit point, a little towards the viewer, and shows.
    Transform* dot = pointer->transform();
    EXPECT_EQ(module->cursor.get(), dot);
    EXPECT_NEAR((dot->position() - (expected - Vector3{0, 0, module->cursorLift})).magnitude(), 0, 1e-4f);
    EXPECT_TRUE(dot->gameObject()->activeSelf());
    EXPECT_FALSE(pointer->hideByDefault());
    // No change of mode, nothing said.
    EXPECT_EQ(LastNotice(), "");

    // The left mouse button presses (the module acts on it as the next frame starts).
    InputState::SetMouseButton(0, true);
    Frames(2);
    EXPECT_TRUE(module->pointer().pressed);
    InputState::SetMouseButton(0, false);
    Frames(2);
    EXPECT_FALSE(module->pointer().pressed);
}

TEST_F(InputSelectorTest, MovingTheCursorOverThePanelAllocatesNothing) {
    Build(false, 20);
    Hold({KeyCode::RightArrow}, true);
    Frames(3);
    const long long before = alloc::Now();
    for (int i = 0; i < 50; ++i) {
        InputState::SetAxis("Mouse Y", (i % 2) ? 0.5f : -0.5f);
        Frames(1);
    }
    EXPECT_EQ(alloc::Now() - before, 0);
    EXPECT_EQ(module->pointer().hit.get(), panel->gameObject());
    EXPECT_GT(cursor->offsetFromCentre.x, 10);
}

TEST_F(InputSelectorTest, WithAHeadsetCursorIsNeverTheMode) {
    Build(true);
    EXPECT_FALSE(cursor) << "the mouse cursor goes with a headset";
    EXPECT_EQ(selector->previouslyActive, Mode::Gaze);
    EXPECT_EQ(module->source().ray.origin, Vector3());  // the eye
    EXPECT_EQ(LastNotice(), "Gaze interaction active (instead of preferred Cursor interaction)");
}

TEST_F(InputSelectorTest, TouchWithoutAFingerTipFallsBackToTheControllerNearerTheViewCentre) {
    headsetPreference = Mode::Touch;
    Build(true);
    auto anchor = [&](const char* name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(rig->transform(), false);
        go->transform()->set_localPosition(at);
        return go->transform();
    };
    selector->leftHandAnchor = anchor("LeftHandAnchor", {-0.3f, -0.3f, 0.5f});
    selector->rightHandAnchor = anchor("RightHandAnchor", {0.2f, -0.3f, 0.5f});
    NextFrame();
    EXPECT_EQ(selector->previouslyActive, Mode::Pointer);
    EXPECT_TRUE(selector->rightHandActive);
    EXPECT_EQ(module->source().ray.origin, selector->rightHandAnchor->position());
    EXPECT_EQ(LastNotice(), "Pointer interaction active (instead of preferred Touch interaction)");

    // Equal angles: the left one.
    selector->rightHandAnchor->set_localPosition({0.3f, -0.3f, 0.5f});
    NextFrame();
    EXPECT_FALSE(selector->rightHandActive);
    EXPECT_EQ(module->source().ray.origin, selector->leftHandAnchor->position());

    // Only the right controller in use.
    Headset::Get().SetActiveController(XRController::RTouch);
    NextFrame();
    EXPECT_TRUE(selector->rightHandActive);

    // Getting the preferred mode says so plainly, and the earlier notice goes.
    Config::cockpitInteractionPreference = Mode::Gaze;
    NextFrame();
    EXPECT_EQ(LastNotice(), "Gaze interaction active");
    auto mine = [&] {
        int n = 0;
        for (const auto& each : *UserNotification::timedNotifications) n += each.owner.get() == selector ? 1 : 0;
        return n;
    };
    EXPECT_EQ(mine(), 1);

    // While a scene loads a change is recorded, and said by no one.
    auto* loading = rig->AddComponent<IsSceneLoading>();
    loading->loadInProgress = true;
    selector->isSceneLoading = loading;
    Config::cockpitInteractionPreference = Mode::Touch;
    NextFrame();
    EXPECT_EQ(selector->previouslyActive, Mode::Pointer);
    EXPECT_EQ(mine(), 0);
}

// The right hand before the panel: its controller-holding model's finger tip 1 cm short of it,
// the tracked hand's index tip (once its bones are there) 5 cm to the right of that.
TEST_F(InputSelectorTest, ATrackedOrAControllerHandsFingerTipPokesAndTheBeamShowsOnlyOnRays) {
    headsetPreference = Mode::Touch;
    Build(true);
    Headset::Get().SetActiveController(XRController::RTouch);
    auto child = [](GameObject* parent, const char* name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->set_localPosition(at);
        return go;
    };
    GameObject* handObj = child(rig, "Right Hand", {0, 0, 1.9f});
    GameObject* fake = child(handObj, "Controller Hand", {});
    GameObject* fakeTip = child(fake, "Tip", {0, 0, 0.09f});
    auto* swap = rig->AddComponent<ShowHideFakeHands>();
    swap->controller = int(XRController::RTouch);
    swap->fakeHand = fake;
    auto* poke = handObj->AddComponent<FingerTipPoke>();
    poke->fakeFingerTipBone = fakeTip->transform();
    GameObject* laserObj = child(rig, "Laser", {});
    auto* line = laserObj->AddComponent<LineRenderer>();
    auto* laser = laserObj->AddComponent<LaserPointer>();
    selector->laserPointer = laser;
    Frames(2);

    ASSERT_NE(poke->fingerTip, nullptr);
    EXPECT_TRUE(fake->activeSelf()) << "the controller is in use and the hand not tracked";
    EXPECT_EQ(selector->previouslyActive, Mode::Touch);
    EXPECT_EQ(module->source().kind, PointerSource::Kind::Poke);
    EXPECT_EQ(LastNotice(), "Touch interaction active");
    // Pulled back 2 cm from the tip, looking away from the eye.
    const Vector3 tip = fakeTip->transform()->position();
    EXPECT_LT(Vector3::Distance(poke->fingerTip->position(), tip - Vector3::forward() * 0.02f), 1e-4f);
    EXPECT_GT(Vector3::Dot(poke->fingerTip->forward(), Vector3::forward()), 0.999f);
    EXPECT_FALSE(line->enabled()) << "a poke shows no beam";

    // Tracked, but its bones not found yet: the poke stays at the model's tip.
    XRHands::Pending(XRHandedness::Right).isTracked = true;
    Frames(2);
    EXPECT_FALSE(fake->activeSelf());
    EXPECT_EQ(poke->fingerTip->parent(), fakeTip->transform());
    GameObject* bone = child(child(handObj, "Bones", {}), "Hand_IndexTip", {0.05f, 0, 0.09f});
    Frames(2);
    EXPECT_EQ(poke->fingerTip->parent(), bone->transform());
    EXPECT_NEAR(poke->fingerTip->position().x, 0.05f, 0.01f);

    // A controller's ray at the panel: the beam runs from the controller to the hit.
    Config::cockpitInteractionPreference = Mode::Pointer;
    XRHands::Pending(XRHandedness::Right).isTracked = false;
    auto* anchorObj = child(rig, "RightHandAnchor", {0.1f, 0, 0.5f});
    selector->rightHandAnchor = anchorObj->transform();
    Frames(3);
    EXPECT_EQ(module->source().kind, PointerSource::Kind::Ray);
    ASSERT_TRUE(line->enabled());
    EXPECT_EQ(line->GetPosition(0), anchorObj->transform()->position());
    EXPECT_NEAR(line->GetPosition(1).z, 2, 0.01f) << "ends on the panel";
    // Aimed off the panel: the beam shows only on a target.
    anchorObj->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    Frames(3);
    EXPECT_FALSE(line->enabled());
}

TEST_F(InputSelectorTest, ASpectatorUsesTheMenuPreference) {
    Config::Init();
    Config::isInMenu = false;
    Config::menuInteractionPreference = Mode::Gaze;
    Config::cockpitInteractionPreference = Mode::Touch;
    struct Row {
        Viewpoint::Location at;
        Mode expected;
    };
    for (const Row& row : {Row{Viewpoint::Location::Pilot, Mode::Touch}, Row{Viewpoint::Location::Spectator, Mode::Gaze}}) {
        Viewpoint::Manager::startLocation = row.at;  // no manager in the scene: the requested one
        EXPECT_EQ(InputSelector::GetIdealPreference(), row.expected) << int(row.at);
    }
    Config::isInMenu = true;
    EXPECT_EQ(InputSelector::GetIdealPreference(), Mode::Gaze);
}

TEST_F(InputSelectorTest, PokersCannotRegisterBeforeTheListExists) {
    auto* go = GameObject::Create("Rig");
    go->SetActive(false);
    auto* s = go->AddComponent<InputSelector>();
    s->AddPoker(nullptr);
    EXPECT_TRUE(log.Contains("InputSelector hasn't created finger tip container, but a finger tip is trying to register: null"));
    s->RemovePoker(nullptr);
    EXPECT_TRUE(log.Contains("InputSelector hasn't created finger tip container, but a finger tip is trying to unregister: null"));
}

}  // namespace
