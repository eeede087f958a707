/*
 * Checks the cockpit's world-space UI: when the event system runs, how tips are timed, what
 * hovering and clicking trigger, which canvases get the world camera, and how overlay graphics get
 * their materials. The fixture supplies one event system with its watcher and one main camera, and
 * each test builds the other objects it needs. Pointer events are passed straight to the
 * components instead of going through the input module. Gaze and timers take effect as frames run,
 * so those tests change the camera or send an event, advance time and then check.
 */
#include <gtest/gtest.h>

#include "cockpit/camera/AssignWorldCam.h"
#include "cockpit/pointer/EventSystemConeUser.h"
#include "cockpit/pointer/EventSystemUser.h"
#include "cockpit/pointer/EventSystemWatcher.h"
#include "flight/Haptics.h"
#include "cockpit/pointer/PointerEnterExitNotifier.h"
#include "cockpit/pointer/PointerEnterExitSound.h"
#include "cockpit/displays/ToolTip.h"
#include "cockpit/displays/ToolTipDisplay.h"
#include "cockpit/pointer/WorldSpaceOverlayUI.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// The watcher is wired by hand in the constructor, and every test body starts with the event
// system idle, since nothing has asked for it yet.
class WorldSpaceUiTest : public test::WorldTest {
protected:
    WorldSpaceUiTest() {
        auto* es = GameObject::Create("EventSystem");
        events = es->AddComponent<EventSystem>();
        module = es->AddComponent<PointerInputModule>();
        watcher = es->AddComponent<EventSystemWatcher>();
        watcher->eventSystem = events;
        watcher->inputModule = module;
        // Called once both fields are set, to bring the event system and module in line with an
        // empty list of users. The first test relies on this when it expects them off before any
        // frame has run.
        watcher->SetState();
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->gameObject()->set_tag("MainCamera");
    }
    // True only with both parts enabled, so a false result means that at least one of them is off.
    bool On() const { return events->enabled() && module->enabled(); }
    template <class T>
    static T* Drawn(GameObject* parent, const char* name, std::shared_ptr<Material> m) {
        // The graphic becomes a child of the given parent, where a component on the parent can
        // find it. A null material is allowed and is used for the element that must be skipped.
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        T* g = go->AddComponent<T>();
        g->material = std::move(m);
        return g;
    }
    // Sets the yaw outright and does not add to it. The camera and the panel both stay at the
    // origin, so the angle is all that changes between checks.
    void Look(float yawDegrees) { cam->transform()->set_rotation(Quaternion::Euler(0, yawDegrees, 0)); }

    EventSystem* events;
    PointerInputModule* module;
    EventSystemWatcher* watcher;
    Camera* cam;
    PointerEventData pointer;
};

// The event system is shared by its users: it stays on while at least one needs it and goes off
// when the last lets go. The panel needs it while the camera faces it, and the menu for as long as
// it is enabled.
TEST_F(WorldSpaceUiTest, TheEventSystemRunsWhileSomethingNeedsIt) {
    EXPECT_FALSE(On());
    auto* panel = GameObject::Create("Panel")->AddComponent<EventSystemConeUser>();
    panel->camTransform = cam->transform();
    // 25 degrees is inside the panel's cone and 31 is outside, so the edge lies between them.
    Look(25);
    Frames(1);
    EXPECT_TRUE(panel->IsFacingUI());
    EXPECT_TRUE(On());
    Look(31);
    Frames(1);
    EXPECT_FALSE(On());

    // Another user keeps it on.
    Look(0);
    Frames(1);
    auto* menu = GameObject::Create("Menu")->AddComponent<EventSystemUser>();
    // Looking away withdraws the panel's need, which leaves the menu as the one reason to stay on.
    Look(90);
    Frames(1);
    EXPECT_TRUE(On());
    // Disabling the menu takes effect at once, with no frame in between.
    menu->set_enabled(false);
    EXPECT_FALSE(On());

    // A panel destroyed while looked at lets it go.
    Look(0);
    Frames(1);
    ASSERT_TRUE(On());
    Destroy(panel->gameObject());
    Frames(1);
    EXPECT_FALSE(On());

    // So does a user whose object went without a word: it no longer counts at the next change.
    auto* gone = GameObject::Create("Gone");
    // The need is registered directly for a bare object, so no component is there to withdraw it
    // when the object goes. The entry stays until SetState next goes through the users.
    EventSystemWatcher::NeedEventSystem(gone, true);
    DestroyImmediate(gone);
    EXPECT_TRUE(On());
    watcher->SetState();
    EXPECT_FALSE(On());
}

// Goes through the states twice: once with the pointer leaving before the tip appears, once with
// the tip shown in full. Time runs in steps of 0.1 s, so the waits stop a step or more to either
// side of the 2 s and 0.5 s limits.
TEST_F(WorldSpaceUiTest, ATipShowsAfterTwoSecondsAndHidesHalfASecondAfterLeaving) {
    auto* displayObj = GameObject::Create("ToolTipDisplay");
    auto* canvasObj = GameObject::Create("Canvas");
    canvasObj->transform()->SetParent(displayObj->transform(), false);
    auto* label = canvasObj->AddComponent<Text>();
    auto* display = displayObj->AddComponent<ToolTipDisplay>();
    display->display = label;
    // The display turns off its child canvas and not its own object, which has to stay active to
    // run the timers.
    EXPECT_FALSE(canvasObj->activeSelf());
    auto* gauge = GameObject::Create("Gauge");
    gauge->transform()->set_position(Vector3{0, 0, 2});
    auto* tip = gauge->AddComponent<ToolTip>();
    tip->text = "Armour";

    using S = ToolTipDisplay::State;
    tip->OnPointerEnter(pointer);
    Seconds(1.9f, 0.1f);
    EXPECT_EQ(display->state(), S::NeedToShow);
    EXPECT_FALSE(canvasObj->activeSelf());
    // Leaving early still passes through NeedToHide: 0.4 s later the state is unchanged, and at
    // 0.6 s it is Hidden. The label stays empty because the text is filled in only when the tip
    // shows.
    tip->OnPointerExit(pointer);  // before the tip showed
    Seconds(0.4f, 0.1f);
    EXPECT_EQ(display->state(), S::NeedToHide);
    Seconds(0.2f, 0.1f);
    EXPECT_EQ(display->state(), S::Hidden);
    EXPECT_EQ(label->text(), "");

    tip->OnPointerEnter(pointer);
    Seconds(2.2f, 0.1f);
    EXPECT_EQ(display->state(), S::Showing);
    EXPECT_TRUE(canvasObj->activeSelf());
    EXPECT_EQ(label->text(), "Armour");
    // The gauge is at z = 2 and the camera at the origin, so 1.99 puts the tip 0.01 nearer to the
    // viewer.
    EXPECT_NEAR(displayObj->transform()->position().z, 1.99f, 1e-4f);  // just in front of the gauge
    tip->OnPointerExit(pointer);
    Seconds(0.6f, 0.1f);
    EXPECT_EQ(display->state(), S::Hidden);
    EXPECT_FALSE(canvasObj->activeSelf());
}

TEST_F(WorldSpaceUiTest, HoverFeedbackOnlyForInteractableElementsClicksForAll) {
    auto* sounds = GameObject::Create("UiSounds");
    auto* feedback = sounds->AddComponent<PointerEnterExitSound>();
    auto* haptics = GameObject::Create("Ship")->AddComponent<Haptics>();  // after the UI, as in a scene
    auto pulse = [](float time) {
        auto e = std::make_shared<Haptics::SimpleHapticEffect>();
        e->time = time;
        return e;
    };
    feedback->hapticForSelected = pulse(0);  // no length: no pulse
    feedback->hapticForClicked = pulse(0.1f);
    // Asks for the active effects anew on each call, so later checks see the present state and not
    // an old copy.
    auto rightHand = [&] { return haptics->ActiveEffects(XRController::RTouch); };
    auto source = [&](const char* name) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = AudioClip::Create(name, 10);
        return s;
    };
    feedback->selected = source("selected");
    feedback->deselected = source("deselected");
    feedback->clicked = source("clicked");
    // Only one feedback object may exist, and the first one stays. The Ref turns false once its
    // target has been destroyed, which the frame below allows to happen.
    Ref<PointerEnterExitSound> second = GameObject::Create("More")->AddComponent<PointerEnterExitSound>();
    Frames(1);
    EXPECT_FALSE(second);  // removed itself
    EXPECT_EQ(PointerEnterExitSound::instance, feedback);

    auto* buttonObj = GameObject::Create("Button");
    auto* button = buttonObj->AddComponent<Button>();
    auto* notifier = buttonObj->AddComponent<PointerEnterExitNotifier>();
    // With the button not interactable, entering and leaving stay silent, but a click still gives
    // its sound and pulse.
    button->interactable = false;
    notifier->OnPointerEnter(pointer);
    notifier->OnPointerExit(pointer);
    EXPECT_FALSE(feedback->selected->isPlaying());
    EXPECT_FALSE(feedback->deselected->isPlaying());
    notifier->OnPointerClick(pointer);
    EXPECT_TRUE(feedback->clicked->isPlaying());
    ASSERT_EQ(rightHand().size(), 1u);  // the pointing hand gets the click's pulse
    EXPECT_EQ(rightHand()[0].effect, feedback->hapticForClicked);
    button->interactable = true;
    notifier->OnPointerEnter(pointer);
    notifier->OnPointerExit(pointer);
    EXPECT_TRUE(feedback->selected->isPlaying());
    EXPECT_TRUE(feedback->deselected->isPlaying());
    // The count is still the click's one pulse: no frame has run since the click, and the hover
    // effect has zero length and adds nothing.
    EXPECT_EQ(rightHand().size(), 1u);
    Seconds(0.2f, 0.05f);  // the pulse has run its length
    EXPECT_TRUE(rightHand().empty());
    EXPECT_TRUE(haptics->ActiveEffects(XRController::LTouch).empty());
}

// Five canvases cover the five cases: free, already ours, nested in another canvas, under a
// camera, and held by another camera. Free and Taken get the camera, which makes the 2 of 5 in the
// summary, and the other three are counted as us, nonRoot and camChild.
TEST_F(WorldSpaceUiTest, TheWorldCameraGoesToFreeRootCanvasesAndSaysWhat) {
    auto* free = GameObject::Create("Free")->AddComponent<Canvas>();
    auto* mine = GameObject::Create("Mine")->AddComponent<Canvas>();
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(free->transform(), false);
    auto* inner = child->AddComponent<Canvas>();
    auto* other = GameObject::Create("OtherCam")->AddComponent<Camera>();
    auto* underCam = GameObject::Create("UnderCam");
    underCam->transform()->SetParent(other->transform(), false);
    auto* camChild = underCam->AddComponent<Canvas>();
    auto* taken = GameObject::Create("Taken")->AddComponent<Canvas>();
    taken->worldCamera = other;

    auto* worldCamObj = GameObject::Create("WorldCam");
    auto* worldCam = worldCamObj->AddComponent<Camera>();
    mine->worldCamera = worldCam;
    // Switched off while the component is added, so the assignment runs at SetActive(true), when
    // every canvas is in place.
    worldCamObj->SetActive(false);
    auto* assign = worldCamObj->AddComponent<AssignWorldCam>();
    worldCamObj->SetActive(true);
    EXPECT_TRUE(assign->IsAssigned());
    EXPECT_EQ(free->worldCamera.get(), worldCam);
    EXPECT_EQ(inner->worldCamera.get(), nullptr);
    EXPECT_EQ(camChild->worldCamera.get(), nullptr);
    EXPECT_TRUE(log.Contains(
        "Canvas '/OtherCam/UnderCam' is a child of camera '/OtherCam' but its world camera is 'null'"));
    EXPECT_TRUE(log.Contains("When assigning '/WorldCam', set self on canvas '/Free'"));
    // A canvas held by another camera is still taken over, and the log names the camera it had.
    EXPECT_EQ(taken->worldCamera.get(), worldCam);
    EXPECT_TRUE(log.Contains(
        "When making '/WorldCam' the world camera, found canvas '/Taken' had different camera '/OtherCam' "
        "assigned"));
    EXPECT_TRUE(
        log.Contains("Assigned '/WorldCam' as world cam to 2 of 5 canvases (us 1, nonRoot 1 camChild 1)"));

    // Two canvases are changed behind the component's back before it lets go. Only Taken still
    // holds this camera and is cleared, hence 1 of 5. Mine and Free each get a message of their
    // own, and the nested and camera-child canvases are counted as before.
    mine->worldCamera = other;
    free->worldCamera = nullptr;
    worldCamObj->SetActive(false);
    EXPECT_FALSE(assign->IsAssigned());
    EXPECT_EQ(taken->worldCamera.get(), nullptr);
    EXPECT_EQ(camChild->worldCamera.get(), nullptr);
    EXPECT_TRUE(log.Contains("When unassigning '/WorldCam', cleared self from canvas '/Taken'"));
    EXPECT_TRUE(log.Contains(
        "When unassigning '/WorldCam', found canvas '/Mine' had different camera '/OtherCam' assigned"));
    EXPECT_TRUE(
        log.Contains("When unassigning '/WorldCam', found canvas '/Free' had no world camera assigned"));
    EXPECT_TRUE(
        log.Contains("Unassigning '/WorldCam' as world cam from 1 of 5 canvases (nonRoot 1 camChild 1)"));
}

TEST_F(WorldSpaceUiTest, OverlayUiDrawsOverTheSceneThroughOneCopyPerMaterial) {
    // Two separate materials built alike, so the checks below can tell a copy per source material
    // from a copy per kind of material.
    auto plain = std::make_shared<Material>("UI");
    auto glow = std::make_shared<Material>("UI");
    auto* panel = GameObject::Create("Reticle");
    Image* ring = Drawn<Image>(panel, "Ring", plain);
    Image* dot = Drawn<Image>(panel, "Dot", plain);
    Text* label = Drawn<Text>(panel, "Label", glow);
    Image* bare = Drawn<Image>(panel, "Bare", nullptr);
    bare->gameObject()->SetActive(false);  // inactive ones are taken too
    panel->AddComponent<WorldSpaceOverlayUI>();
    Frames(1);

    const float always = float(DepthCompare::Always);
    EXPECT_EQ(ring->material, dot->material);  // one copy per source material
    EXPECT_NE(ring->material, plain);
    EXPECT_EQ(ring->material->GetFloat(Graphic::kDepthTestProperty), always);
    EXPECT_FALSE(plain->HasProperty(Graphic::kDepthTestProperty));  // the source is left alone
    EXPECT_NE(label->material, ring->material);
    EXPECT_EQ(label->material->GetFloat(Graphic::kDepthTestProperty), always);
    // An element without a material is left without one, and the log names it.
    EXPECT_EQ(bare->material, nullptr);
    EXPECT_TRUE(log.Contains("WorldSpaceOverlayUI: skipping target without material Bare.Image"));

    // A list given by the scene is all it touches.
    auto* other = GameObject::Create("Other");
    other->SetActive(false);
    auto* chosen = other->AddComponent<Image>();
    auto* left = GameObject::Create("Left")->AddComponent<Image>();
    chosen->material = left->material = plain;
    // The list is filled while the object is inactive, so it is already there when activation
    // starts the component.
    other->AddComponent<WorldSpaceOverlayUI>()->uiElementsToApplyTo = {chosen};
    other->SetActive(true);
    Frames(1);
    EXPECT_EQ(chosen->material->GetFloat(Graphic::kDepthTestProperty), always);
    EXPECT_EQ(left->material, plain);
}

}  // namespace
