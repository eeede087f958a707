/*
 * Checks how the manager moves the player's view between holders, and what has to move along with
 * it: the active anchor object, the canvases' camera and the gaze pointer. Holders register as
 * they wake, the manager acts on requests from its start onwards, and a request that cannot be met
 * yet is kept for later. The remaining tests cover the helpers around a viewpoint: the component
 * that frees children before their parent is destroyed, the one that applies the player's scale,
 * height and field of view, and the one that cancels a parent's scale.
 */
#include <gtest/gtest.h>

#include "cockpit/pointer/AssignEventSystemRay.h"
#include "cockpit/camera/ViewpointAdjuster.h"
#include "cockpit/camera/ViewpointHolder.h"
#include "cockpit/camera/ViewpointManager.h"
#include "core/Config.h"
#include "cockpit/radar/radar.h"
#include "flight/damage/DetachChildrenOnDestroy.h"
#include "flight/InvertParentScale.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;
using Viewpoint::Location;

namespace {

// Builds holders and a manager, and records each holder the manager announces in changes, so tests
// can check the order and number of switches.
class ViewpointTest : public test::StartupTest {
protected:
    Viewpoint::Holder* AddHolder(const char* name, Location where) {
        auto* go = GameObject::Create(name);
        auto* anchor = GameObject::Create(std::string(name) + "Anchor");
        anchor->transform()->SetParent(go->transform(), false);
        // The anchor starts inactive, so finding it active later proves that the manager switched
        // it on.
        anchor->SetActive(false);
        // Its fields are set before it wakes, as a scene load does.
        go->SetActive(false);
        auto* h = go->AddComponent<Viewpoint::Holder>();
        h->location = where;
        h->viewpoint = anchor;
        go->SetActive(true);
        return h;
    }
    Viewpoint::Manager* AddManager() {
        auto* m = GameObject::Create("Viewpoints")->AddComponent<Viewpoint::Manager>();
        // The handler is added before the first frame runs, so a switch made during the manager's
        // start is recorded too.
        listening = m->OnHolderChanged.Add([this](Viewpoint::Holder* h) { changes.push_back(h); });
        return m;
    }
    std::vector<Viewpoint::Holder*> changes;
    // Declared after changes and so destroyed before it, which means the vector outlives the
    // handle of the subscription that writes to it.
    Subscription listening;
};

// A request made while no manager exists is parked in startLocation and already reported as the
// current location. The manager takes it up at its start and resets startLocation to None, so it
// is carried out once.
TEST_F(ViewpointTest, RequestBeforeTheManagerWaitsForItsStart) {
    Viewpoint::Manager::SetViewpointLocation(Location::Pilot);
    EXPECT_EQ(Viewpoint::Manager::GetViewpointLocation(), Location::Pilot);
    auto* pilot = AddHolder("Pilot", Location::Pilot);
    auto* m = AddManager();
    NextFrame();
    EXPECT_EQ(m->current, Location::Pilot);
    EXPECT_EQ(m->CurrentHolder(), pilot);
    EXPECT_TRUE(pilot->viewpoint->activeSelf());
    EXPECT_EQ(Viewpoint::Manager::startLocation.get(), Location::None);
    EXPECT_EQ(changes, std::vector<Viewpoint::Holder*>{pilot});
}

// A request for a kind of holder that does not exist still leaves the old viewpoint: the pilot's
// anchor goes off and there is no current holder, though current keeps its old value. The request
// stays open and is met as soon as a fitting holder wakes, with no frame in between.
TEST_F(ViewpointTest, MissingHolderKindWaitsAndIsTakenUpWhenOneRegisters) {
    auto* pilot = AddHolder("Pilot", Location::Pilot);
    auto* m = AddManager();
    NextFrame();
    m->Set(Location::Pilot);
    m->Set(Location::Spectator);
    EXPECT_TRUE(log.Contains("Could not move viewpoint to Spectator"));
    EXPECT_FALSE(pilot->viewpoint->activeSelf());
    EXPECT_EQ(m->CurrentHolder(), nullptr);
    EXPECT_EQ(m->current, Location::Pilot);  // unchanged by the failed request
    auto* spectator = AddHolder("Spectator", Location::Spectator);
    EXPECT_EQ(m->current, Location::Spectator);
    EXPECT_TRUE(spectator->viewpoint->activeSelf());
    EXPECT_EQ(changes.back(), spectator);
}

// Switching the holder off makes the location Unknown, but the manager still takes the same holder
// back when it is enabled again, without a new request.
TEST_F(ViewpointTest, DisablingTheActiveHolderLosesItAndReenablingTakesItBack) {
    auto* pilot = AddHolder("Pilot", Location::Pilot);
    auto* m = AddManager();
    NextFrame();
    m->Set(Location::Pilot);
    pilot->set_enabled(false);
    EXPECT_EQ(m->current, Location::Unknown);
    pilot->set_enabled(true);
    EXPECT_EQ(m->current, Location::Pilot);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ViewpointTest, HolderWithoutAViewpointIsReportedAndSkipped) {
    auto* broken = AddHolder("Broken", Location::Pilot);
    // Cleared after AddHolder has already woken the holder, so the manager meets a registered
    // holder it cannot use. It must log this and carry on as if there were none.
    broken->viewpoint = nullptr;
    auto* m = AddManager();
    NextFrame();
    m->Set(Location::Pilot);
    EXPECT_TRUE(log.Contains("No viewpoint on holder for Pilot on Broken"));
    EXPECT_TRUE(log.Contains("Could not move viewpoint to Pilot"));
}

TEST_F(ViewpointTest, SwitchMovesTheUiRayAndTheGazePointerWhichOutlivesItsHolder) {
    // Each holder as the rigs carry them: a camera with the UI ray on its anchor, and the
    // detacher on the holder's object.
    auto rigged = [this](const char* name, Location where, Vector3 at) {
        Viewpoint::Holder* h = AddHolder(name, where);
        h->transform()->set_position(at);
        // The anchor is inactive while these are added, so the ray component gets its turn when
        // the manager activates the viewpoint.
        h->viewpoint->AddComponent<Camera>();
        h->viewpoint->AddComponent<AssignEventSystemRay>();
        // This sits on the holder's object while the pointer will hang from the anchor below it,
        // so the pointer to be freed is not a direct child.
        h->gameObject()->AddComponent<DetachChildrenOnDestroy>();
        return h;
    };
    auto* pilot = rigged("Pilot", Location::Pilot, {0, 0, 0});
    auto* spectator = rigged("Spectator", Location::Spectator, {0, 100, -300});
    auto* canvas = GameObject::Create("Panel")->AddComponent<Canvas>();
    auto* pointer = GameObject::Create("GazePointer");
    // The reference shows later whether the pointer still exists, which the plain pointer could
    // not tell.
    const Ref<GameObject> pointerRef(pointer);
    pointer->transform()->set_localPosition({0, 0, 2});
    auto* m = AddManager();
    // Handed over before the first frame, so the manager has it by the time it starts.
    m->gazePointer = pointer->transform();
    NextFrame();
    Camera* pilotCam = pilot->viewpoint->GetComponent<Camera>();
    Camera* spectatorCam = spectator->viewpoint->GetComponent<Camera>();

    m->Set(Location::Pilot);
    EXPECT_EQ(canvas->worldCamera.get(), pilotCam);
    EXPECT_EQ(pointer->transform()->parent(), pilot->viewpoint->transform());
    EXPECT_EQ(pointer->transform()->localPosition(), (Vector3{0, 0, 2}));  // local values kept

    m->Set(Location::Spectator);
    EXPECT_EQ(canvas->worldCamera.get(), spectatorCam);
    EXPECT_FALSE(pilot->viewpoint->activeSelf());
    EXPECT_EQ(pointer->transform()->parent(), spectator->viewpoint->transform());
    // The local offset of 2 ahead is kept under the new anchor: (0, 100, -300) + (0, 0, 2) = (0,
    // 100, -298).
    EXPECT_EQ(pointer->transform()->position(), (Vector3{0, 100, -298}));

    // Leaving a viewpoint takes its camera off the canvases even when no other takes over.
    m->Set(Location::Pilot);
    m->Set(Location::None);
    EXPECT_EQ(canvas->worldCamera.get(), nullptr);
    EXPECT_EQ(pointer->transform()->parent(), nullptr);  // freed where it was
    EXPECT_EQ(pointer->transform()->position(), (Vector3{0, 0, 2}));

    m->Set(Location::Spectator);
    // The pointer hangs under this holder and would be destroyed with it. The object goes during
    // the next frame, and by then the pointer must have been released with its world position
    // kept.
    Destroy(spectator->gameObject());
    Frames(1);
    ASSERT_TRUE(pointerRef);
    EXPECT_EQ(pointer->transform()->parent(), nullptr);
    EXPECT_EQ(pointer->transform()->position(), (Vector3{0, 100, -298}));

    // A holder that marked the pointer once leaves it alone after it moved on.
    m->Set(Location::Pilot);
    auto* second = rigged("Spectator2", Location::Spectator, {0, 50, 0});
    m->Set(Location::Spectator);
    EXPECT_EQ(pointer->transform()->parent(), second->viewpoint->transform());
    // The pointer now belongs to the pilot's anchor although the second holder marked it earlier.
    // Destroying that holder must not pull it away from its new parent.
    m->Set(Location::Pilot);
    Destroy(second->gameObject());
    Frames(1);
    EXPECT_EQ(pointer->transform()->parent(), pilot->viewpoint->transform());
}

// Runs once with detachAll off and once with it on. The marked child survives both times, the
// other one just when everything is to be detached.
TEST_F(ViewpointTest, DetacherFreesMarkedChildrenOrAllOfThem) {
    for (bool all : {false, true}) {
        auto* parent = GameObject::Create("Parent");
        auto* detach = parent->AddComponent<DetachChildrenOnDestroy>();
        detach->detachAll = all;
        auto* marked = GameObject::Create("Marked");
        auto* other = GameObject::Create("Other");
        for (GameObject* c : {marked, other}) c->transform()->SetParent(parent->transform(), false);
        detach->MarkForDetach(marked);
        // Marking the same child twice must do no harm when the parent goes.
        detach->MarkForDetach(marked);
        const Ref<GameObject> markedRef(marked), otherRef(other);
        Destroy(parent);
        Frames(1);
        ASSERT_TRUE(markedRef) << all;
        EXPECT_EQ(markedRef->transform()->parent(), nullptr);
        EXPECT_EQ(bool(otherRef), all);
    }
}

// Builds a small ship with two cameras, a radar and tool tips, then checks what the adjuster does
// with a scale of 1.2, a height of 0.3 and a field of view of 75.
TEST_F(ViewpointTest, AdjusterAppliesScaleHeightAndFlatScreenFov) {
    // The configured field of view is meant for a flat screen, so the test makes sure that no
    // headset is present.
    Headset::Get().SimulateHeadset(false);
    NextFrame();
    // Init runs first so that the three values set below it are the ones the adjuster finds.
    Config::Init();
    Config::scale = 1.2f;
    Config::height = 0.3f;
    Config::fov = 75;
    auto* ship = GameObject::Create("Ship");
    auto* rig = GameObject::Create("Rig");
    rig->transform()->SetParent(ship->transform(), false);
    auto* dashboard = GameObject::Create("Dashboard");
    dashboard->transform()->SetParent(ship->transform(), false);
    auto* radarObject = GameObject::Create("Radar");
    radarObject->transform()->SetParent(dashboard->transform(), false);
    radarObject->transform()->set_localPosition({0, 0.5f, 0.4f});
    radarObject->AddComponent<radar>();
    auto* cam = GameObject::Create("Near");
    cam->transform()->SetParent(rig->transform(), false);
    cam->transform()->set_localPosition({0, 1, 0});
    auto* near = cam->AddComponent<Camera>();
    auto* far = GameObject::Create("Far");
    far->transform()->SetParent(rig->transform(), false);
    // The tag exempts this camera from the configured field of view: it keeps its 40 while the
    // near camera goes to 75. Height and scale still apply to it.
    far->set_tag("KeepFov");
    auto* farCam = far->AddComponent<Camera>();
    farCam->fieldOfView = 40;
    // Switched off here so that the later check proves the adjuster turned it on for the skybox
    // set below.
    farCam->clearToSkybox = false;
    RenderSettings::set_skybox(std::make_shared<Material>("Skybox/Stars"));
    // The tool tips hang under the near camera, which the player's scale enlarges.
    auto* tips = GameObject::Create("ToolTips");
    tips->transform()->SetParent(cam->transform(), false);
    tips->transform()->set_localPosition({0, -0.2f, 0.6f});
    auto* invert = tips->AddComponent<InvertParentScale>();
    invert->parentTransform = cam->transform();
    // The rig is inactive while the adjuster gets its fields, so it does not wake before they are
    // filled in.
    rig->SetActive(false);
    auto* adjuster = rig->AddComponent<ViewpointAdjuster>();
    adjuster->cam = cam;
    adjuster->farCam = far;
    adjuster->toolTipDisplay = invert;
    rig->SetActive(true);
    NextFrame();
    // The height is added to where each object stood: the near camera goes from 1 to 1.3, the far
    // one from 0 to 0.3 and, further down, the radar from 0.5 to 0.8.
    EXPECT_NEAR(cam->transform()->position().y, 1.3f, 1e-5f);
    EXPECT_NEAR(far->transform()->position().y, 0.3f, 1e-5f);
    EXPECT_NEAR(cam->transform()->localScale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(far->transform()->localScale().z, 1.2f, 1e-5f);
    EXPECT_EQ(near->fieldOfView, 75);
    EXPECT_EQ(farCam->fieldOfView, 40);
    // The adjuster was never given a radar; it found the one under the dashboard, which shares the
    // ship as parent with the rig.
    EXPECT_EQ(adjuster->radar.get(), radarObject);  // found beside the rig
    EXPECT_NEAR(radarObject->transform()->position().y, 0.8f, 1e-5f);
    EXPECT_TRUE(farCam->clearToSkybox);
    // A tenth of a second later the tool tips are back at unit size, where they hung.
    EXPECT_NEAR(tips->transform()->lossyScale().x, 1.2f, 1e-5f);
    // The inverse scale is not applied in the first frame, which is why the tool tips still
    // measure 1.2 just before this.
    Seconds(0.15f);
    EXPECT_NEAR(tips->transform()->lossyScale().x, 1, 1e-5f);
    // Under a scale of 1.2 the offset of 0.6 would reach 0.72. Dividing the local offset by 1.2
    // gives 0.5, which the parent's scale brings back to 0.6.
    EXPECT_NEAR(tips->transform()->position().z, 0.6f, 1e-5f);
    EXPECT_NEAR(tips->transform()->position().y, 1.3f - 0.2f, 1e-5f);
    // The skybox is set through a static call and not on an object of this test, so it is cleared
    // again here.
    RenderSettings::set_skybox(nullptr);
}

// Scale and local position are both divided by the parent's scale, axis by axis: the scale becomes
// (1/2, 1/4, 1/0.5) and the position (2/2, 4/4, 1/0.5). In the world the child stays at (2, 4, 1).
// Powers of two keep the divisions exact.
TEST_F(ViewpointTest, InvertParentScaleUndoesEachAxisOfItsParent) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->set_localPosition({2, 4, 1});
    auto* invert = child->AddComponent<InvertParentScale>();
    invert->parentTransform = parent->transform();
    parent->transform()->set_localScale({2, 4, 0.5f});
    // Called directly, so the result does not depend on frames or on the delay seen with the tool
    // tips.
    invert->DoUpdate();
    EXPECT_EQ(child->transform()->localScale(), (Vector3{0.5f, 0.25f, 2}));
    EXPECT_EQ(child->transform()->localPosition(), (Vector3{1, 1, 2}));
    EXPECT_EQ(child->transform()->position(), (Vector3{2, 4, 1}));
}

}  // namespace
