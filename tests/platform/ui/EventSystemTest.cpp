#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventTrigger.h"
#include "platform/input/InputState.h"
#include "platform/ui/Image.h"

using namespace plat;

namespace {

class EventSystemTest : public uitest::UiTest {
protected:
    // The world goes first: its teardown still tells the probes the pointer left.
    ~EventSystemTest() override { world_.reset(); }

    // Counts what reaches a widget: enter, exit, click on its trigger; clicks on its button.
    struct Probe {
        Button* button = nullptr;
        EventTrigger* trigger = nullptr;
        int enters = 0, exits = 0, triggerClicks = 0, clicks = 0;
    };
    Probe* Watch(Button* b) {
        auto p = std::make_unique<Probe>();
        p->button = b;
        p->trigger = b->gameObject()->AddComponent<EventTrigger>();
        Probe* raw = p.get();
        subs.push_back(p->trigger->onPointerEnter.Add([raw](const PointerEventData&) { ++raw->enters; }));
        subs.push_back(p->trigger->onPointerExit.Add([raw](const PointerEventData&) { ++raw->exits; }));
        subs.push_back(
            p->trigger->onPointerClick.Add([raw](const PointerEventData&) { ++raw->triggerClicks; }));
        subs.push_back(b->onClick.Add([raw] { ++raw->clicks; }));
        probes.push_back(std::move(p));
        return raw;
    }
    void ClickForward(float x = 0, float y = 0) {
        AimForward(x, y);
        Frames(1);
        Press();
        Release();
    }
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<Subscription> subs;
};

TEST_F(EventSystemTest, RayThroughOverlappingCanvasesClicksTheNearerWidget) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near canvas made first" : "far canvas made first");
        Canvas* a = MakeCanvas("A", {0, 0, nearFirst ? 2.0f : 4.0f});
        Canvas* b = MakeCanvas("B", {0, 0, nearFirst ? 4.0f : 2.0f});
        // The far button is the wider one, so it shows past the near one's edge.
        Probe* pa = Watch(Make<Button>(a, "Ok", {}, nearFirst ? Vector2{100, 40} : Vector2{300, 40}));
        Probe* pb = Watch(Make<Button>(b, "Ok", {}, nearFirst ? Vector2{300, 40} : Vector2{100, 40}));
        Probe* nearP = nearFirst ? pa : pb;
        Probe* farP = nearFirst ? pb : pa;
        ClickForward();
        EXPECT_EQ(nearP->clicks, 1);
        EXPECT_EQ(nearP->enters, 1);
        EXPECT_EQ(farP->clicks, 0);
        EXPECT_EQ(farP->enters, 0);
        EXPECT_TRUE(nearP->button->hovered());
        EXPECT_NEAR(ui.module().pointer().distance, 2.0f, 1e-4f);
        // Past the near button's edge the far one shows through.
        ClickForward(0.9f, 0);
        EXPECT_EQ(nearP->exits, 1);
        EXPECT_EQ(farP->clicks, 1);
        ui.module().ClearPointer();
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(EventSystemTest, NonInteractableButtonIsHoveredButNotClicked) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    Probe* p = Watch(Make<Button>(c, "Ok"));
    p->button->interactable = false;
    ClickForward();
    EXPECT_EQ(p->enters, 1);
    EXPECT_TRUE(p->button->hovered());
    EXPECT_FALSE(p->button->pressed());
    EXPECT_EQ(p->clicks, 0);
    // Its hover feedback still hears the click (the feedback decides what to make of it).
    EXPECT_EQ(p->triggerClicks, 1);
    ui.Leave();
    EXPECT_EQ(p->exits, 1);
    EXPECT_FALSE(p->button->hovered());
}

// A button that takes no presses shows it: its own image, or the label below a bare button,
// is drawn dimmed, and comes back when the button does.
TEST_F(EventSystemTest, NonInteractableButtonIsDrawnDimmed) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    Button* withImage = Make<Button>(c, "Ok");
    Image* image = withImage->gameObject()->AddComponent<Image>();
    Button* bare = Make<Button>(c, "Warp", {0, 100});
    Image* label = Make<Image>(bare, "Label");
    // Made after the button woke, below it: named as its graphic, as content does.
    bare->targetGraphic = label;
    image->color = Color{0.2f, 0.4f, 1, 1};
    withImage->interactable = false;
    bare->interactable = false;
    Frames(1);
    EXPECT_LT(image->drawnColor().b, 0.7f);
    EXPECT_LT(image->drawnColor().a, 1.0f);
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 1, 1}));  // what content set stays
    EXPECT_LT(label->drawnColor().r, 0.7f);
    withImage->interactable = true;
    bare->interactable = true;
    Frames(1);
    EXPECT_EQ(image->drawnColor(), (Color{0.2f, 0.4f, 1, 1}));
    EXPECT_EQ(label->drawnColor(), Color::white());
}

TEST_F(EventSystemTest, AButtonBrightensUnderThePointerAndDarkensWhileHeld) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    Button* b = Make<Button>(c, "Ok");
    Image* image = b->gameObject()->AddComponent<Image>();
    image->color = Color{0.2f, 0.3f, 0.5f, 1};
    AimForward(0, 5);  // off the button
    Frames(2);
    EXPECT_EQ(image->drawnColor(), image->color);
    AimForward();
    Frames(2);
    ASSERT_TRUE(b->hovered());
    EXPECT_GT(image->drawnColor().b, image->color.b) << "hovered";
    Press();
    Frames(1);
    EXPECT_LT(image->drawnColor().b, image->color.b) << "held down";
    Release();
    Frames(1);
    EXPECT_GT(image->drawnColor().b, image->color.b) << "released, still under the pointer";
    // A menu's open tab is not interactable and shows the tint its content gives that state.
    b->disabledTint = Color{1.5f, 1.5f, 1.5f, 1};
    b->interactable = false;
    Frames(1);
    EXPECT_EQ(image->drawnColor(), image->color * b->disabledTint);
}

TEST_F(EventSystemTest, DisabledCanvasOrSwitchedOffEventSystemGetsNothing) {
    struct Case {
        const char* name;
        std::function<void(Canvas*, bool)> set;
    };
    EventSystem* es = EventSystem::current();
    const Case cases[] = {
        {"canvas disabled", [](Canvas* c, bool on) { c->set_enabled(on); }},
        {"canvas object inactive", [](Canvas* c, bool on) { c->gameObject()->SetActive(on); }},
        {"event system off", [es](Canvas*, bool on) { es->set_enabled(on); }},
        {"input module off",
         [es](Canvas*, bool on) { es->GetComponent<PointerInputModule>()->set_enabled(on); }},
    };
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    Probe* p = Watch(Make<Button>(c, "Ok"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        *p = Probe{p->button, p->trigger};
        k.set(c, false);
        ClickForward();
        EXPECT_EQ(p->enters + p->exits + p->clicks + p->triggerClicks, 0);
        EXPECT_FALSE(EventSystem::current() && EventSystem::current()->IsPointerOverGameObject());
        k.set(c, true);
        ClickForward();
        EXPECT_EQ(p->clicks, 1);
        ui.Leave();
    }
}

TEST_F(EventSystemTest, SwitchingOffWhileHoveringLeavesAndNeverClicks) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    Probe* p = Watch(Make<Button>(c, "Ok"));
    AimForward();
    Frames(1);
    Press();
    ASSERT_TRUE(p->button->pressed());
    EventSystem::current()->set_enabled(false);
    EXPECT_EQ(p->exits, 1);
    EXPECT_FALSE(p->button->hovered());
    EXPECT_FALSE(p->button->pressed());
    Frames(1);
    // Back on with the button still held: no press until it is let go and pressed again.
    FindObjectOfType<EventSystem>(true)->set_enabled(true);
    Frames(1);
    EXPECT_EQ(p->enters, 2);
    EXPECT_FALSE(p->button->pressed());
    Release();
    EXPECT_EQ(p->clicks, 0);
    Press();
    Release();
    EXPECT_EQ(p->clicks, 1);
}

TEST_F(EventSystemTest, WhatStopsARay) {
    struct Case {
        const char* name;
        std::function<void(Canvas*, Button*)> setup;
        bool clicked;
    };
    const Case cases[] = {
        {"image drawn over the button",
         [this](Canvas* c, Button*) {
             Make<Image>(c, "Cover", {}, {300, 200});
         },
         false},
        {"image that lets rays through",
         [this](Canvas* c, Button*) {
             Make<Image>(c, "Cover", {}, {300, 200})->raycastTarget = false;
         },
         true},
        {"label on the button",
         [this](Canvas*, Button* b) {
             Make<Image>(b, "Icon", {}, {20, 20});
         },
         true},
        {"panel seen from behind",
         [](Canvas* c, Button*) { c->transform()->set_rotation(Quaternion::Euler(0, 180, 0)); }, false},
        {"beyond the longest ray", [this](Canvas*, Button*) { ui.module().maxRayDistance = 1.5f; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas* c = MakeCanvas("C", {0, 0, 2});
        Probe* p = Watch(Make<Button>(c, "Ok"));
        k.setup(c, p->button);
        ClickForward();
        EXPECT_EQ(p->clicks, k.clicked ? 1 : 0);
        ui.module().maxRayDistance = Mathf::Infinity;
        ui.Leave();
        Destroy(c->gameObject());
        Frames(1);
    }
}

TEST_F(EventSystemTest, EnterAndExitReachParentsOnceWhileMovingBetweenChildren) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    auto* panel = Make<Image>(c, "Panel", {}, {300, 100});
    auto* trigger = panel->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    auto enter = trigger->onPointerEnter.Add([&](const PointerEventData&) { seen.push_back("enter"); });
    auto exit = trigger->onPointerExit.Add([&](const PointerEventData&) { seen.push_back("exit"); });
    Probe* left = Watch(Make<Button>(panel, "Left", {-80, 0}));
    Probe* right = Watch(Make<Button>(panel, "Right", {80, 0}));
    AimForward(-0.8f, 0);
    Frames(1);
    AimForward(0.8f, 0);
    Frames(1);
    EXPECT_EQ(left->exits, 1);
    EXPECT_EQ(right->enters, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter"}));
    AimForward(5, 0);
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventSystemTest, CursorHitsOverlaysFirstThenWorldCanvasesThroughTheirCamera) {
    Canvas::SetScreenSize({1920, 1080});
    GameObject* camGo = GameObject::Create("Cam");
    auto* cam = camGo->AddComponent<Camera>();
    GameObject* otherGo = GameObject::Create("Other");
    auto* other = otherGo->AddComponent<Camera>();

    Canvas* world = MakeCanvas("World", {0, 0, 2});
    world->worldCamera = cam;
    Probe* worldOk = Watch(Make<Button>(world, "Ok", {}, {400, 300}));

    GameObject* hud = GameObject::Create("Hud");
    auto* overlay = hud->AddComponent<Canvas>();
    overlay->renderMode = RenderMode::ScreenSpaceOverlay;
    auto* scaler = hud->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {960, 540};  // two pixels per canvas unit on this screen
    Frames(1);
    // Lower-left corner of the overlay, 100 x 50 canvas units at (20, 20) from that corner.
    auto* corner = Make<Button>(overlay, "Corner", {}, {100, 50});
    corner->rectTransform()->SetAnchors({0, 0}, {0, 0});
    corner->rectTransform()->set_pivot({0, 0});
    corner->rectTransform()->set_anchoredPosition({20, 20});
    Probe* hudOk = Watch(corner);

    auto cursorClick = [&](Vector2 px, Camera* through) {
        ui.module().SetPointer(PointerSource::FromCursor(px, through));
        Frames(1);
        Press();
        Release();
    };
    cursorClick({100, 60}, cam);  // over both the overlay button and the world button behind it
    EXPECT_EQ(hudOk->clicks, 1);
    EXPECT_EQ(worldOk->clicks, 0);
    cursorClick({960, 540}, cam);
    EXPECT_EQ(worldOk->clicks, 1);
    cursorClick({960, 540}, other);  // the world canvas is not seen through this camera
    EXPECT_EQ(worldOk->clicks, 1);
    cursorClick({960, 540}, nullptr);
    EXPECT_EQ(worldOk->clicks, 1);
    EXPECT_EQ(hudOk->clicks, 1);
    Canvas::SetScreenSize({});
}

TEST_F(EventSystemTest, PokePressesCloseToThePanelAndClicksOnTheWayBack) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    Probe* p = Watch(Make<Button>(c, "Ok"));
    auto& m = ui.module();
    auto tipAt = [&](float metresInFront) {
        m.SetPointer(PointerSource::FromPoke({0, 0, 2 - metresInFront}));
        Frames(1);
    };
    tipAt(0.2f);
    EXPECT_EQ(p->enters, 0);  // out of reach
    tipAt(0.03f);
    EXPECT_EQ(p->enters, 1);
    EXPECT_FALSE(p->button->pressed());
    tipAt(0.004f);
    EXPECT_TRUE(p->button->pressed());
    tipAt(-0.01f);  // through the panel: still pressed
    tipAt(0.015f);  // backing off, not yet past the release distance
    EXPECT_TRUE(p->button->pressed());
    EXPECT_EQ(p->clicks, 0);
    tipAt(0.03f);
    EXPECT_EQ(p->clicks, 1);
    // A second poke right away is ignored; after the interval it counts.
    tipAt(0.004f);
    tipAt(0.03f);
    EXPECT_EQ(p->clicks, 1);
    Seconds(0.25f);
    tipAt(0.004f);
    tipAt(0.03f);
    EXPECT_EQ(p->clicks, 2);
}

}  // namespace

namespace {

TEST_F(EventSystemTest, TheCursorShowsOnThePanelWhereThePointerIsAndTheClickKeyPresses) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    Probe* p = Watch(Make<Button>(c, "Ok", {50, 0}));
    GameObject* dot = GameObject::Create("Dot");
    ui.module().SetCursor(dot->transform());
    // On the button: the dot at the hit point, lifted towards the viewer, turned like the panel.
    AimForward(0.5f, 0.1f);
    Frames(1);
    EXPECT_TRUE(dot->activeSelf());
    EXPECT_NEAR((dot->transform()->position() - Vector3{0.5f, 0.1f, 2 - ui.module().cursorLift}).magnitude(), 0,
                1e-5f);
    EXPECT_EQ(dot->transform()->forward(), c->transform()->forward());
    // Off every panel it hides, and shows again on the way back.
    AimForward(10, 0);
    Frames(1);
    EXPECT_FALSE(dot->activeSelf());
    AimForward(0.5f, 0);
    Frames(1);
    EXPECT_TRUE(dot->activeSelf());

    // The pad's click key presses like the button.
    ui.module().gamepadClickKey = KeyCode::JoystickButton0;
    InputState::SetKey(KeyCode::JoystickButton0, true);
    Frames(2);
    EXPECT_TRUE(p->button->pressed());
    InputState::SetKey(KeyCode::JoystickButton0, false);
    Frames(1);
    EXPECT_EQ(p->clicks, 1);
}

}  // namespace
