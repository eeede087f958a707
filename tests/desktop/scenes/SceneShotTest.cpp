// The shipped scenes as the window draws them, checked by their pixels: what each projection says
// is there shows there. The game's start-up state, a real window under a virtual display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cockpit/camera/ScreenFader.h"
#include "core/Config.h"
#include "desktop/scenes/WindowShot.h"
#include "flight/PlayerSingleton.h"
#include "missions/survival/Endless.h"
#include "ai/EnemyBase.h"
#include "missions/campaign/ScoutAsteroidField.h"
#include "missions/campaign/ShieldBreaker.h"
#include "missions/Missions.h"
#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/briefing/PlayBriefing.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/CurrentLocation.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/NavCompTab.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Templates.h"
#include "support/StartupFixture.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"
#include "cockpit/controls/GamepadConfig.h"
#include "cockpit/controls/ConfigButtonParent.h"
#include "platform/ui/ListView.h"

using namespace plat;

namespace {

constexpr int kW = 640, kH = 360;  // the window's size, unless a test's fixture asks another

using test::Rgb;

int Distance(Rgb a, Color c) {
    return std::abs(a.r - int(c.r * 255)) + std::abs(a.g - int(c.g * 255)) + std::abs(a.b - int(c.b * 255));
}

class SceneShotTest : public test::StartupTest {
protected:
    void SetUp() override { test::WindowShot::Open(world(), width_, height_); }
    ~SceneShotTest() override { InputState::ReleaseAll(); }

    // `keep` names a copy left in $KORVANE_SHOT_DIR when that is set, to look at.
    void Capture(const char* keep = nullptr) { shot_.Read(world(), keep, width_, height_); }
    // x from the left, y from the bottom, as screen points count.
    Rgb At(float x, float y) const { return shot_.At(x, y); }
    bool OnScreen(Vector3 s) const { return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < shot_.width() && s.y < shot_.height(); }
    // Pixels within r of a screen point that pass `test`.
    template <class F>
    int Count(Vector3 at, float r, F test) const {
        return shot_.Count(at, r, test);
    }

    // The player ship's nav computer, looked at through the NavComp control (a pad's button 9):
    // its arm, its screen and the camera that shows it.
    struct NavCompView {
        NavCompControl* arm = nullptr;
        NavCompController* screen = nullptr;
        Camera* cam = nullptr;
    };
    void LookAtNavComp(NavCompView& view) {
        GameObject* ship = PlayerSingleton::player.get().get();
        ASSERT_NE(ship, nullptr);
        view.arm = ship->GetComponentInChildren<NavCompControl>(true);
        view.screen = ship->GetComponentInChildren<NavCompController>(true);
        ASSERT_TRUE(view.arm && view.screen);
        const KeyCode key = Config::JoystickButton(0, 9);
        InputState::SetKey(key, true);
        Frames(1);
        InputState::SetKey(key, false);
        Frames(30);
        ASSERT_TRUE(view.arm->navCompActive);
        view.cam = view.arm->navcompCameras.at(0)->GetComponent<Camera>();
        ASSERT_NE(view.cam, nullptr);
    }

    int width_ = kW, height_ = kH;
    test::WindowShot shot_;
};

// A window narrower than the 16:9 the panels are laid out for: portrait, 360 x 480.
class NarrowSceneShotTest : public SceneShotTest {
protected:
    NarrowSceneShotTest() {
        width_ = 360;
        height_ = 480;
    }
};

TEST_F(SceneShotTest, DeepSpaceShowsLitRocksTheCockpitTheHudTextAndFlatBlips) {
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Frames(120);
    Capture();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The sky's own colour (a corner pixel might hold a star).
    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const Rgb sky{int(tint.r * 255), int(tint.g * 255), int(tint.b * 255)};

    // The rock ahead: its middle is not sky, and the sun lights one side of it more than the
    // scene's ambient light alone lights the other.
    GameObject* rock = GameObject::Find("Asteroid Ahead");
    ASSERT_NE(rock, nullptr);
    const Vector3 r = cam->WorldToScreenPoint(rock->transform()->position());
    ASSERT_TRUE(OnScreen(r)) << r.x << "," << r.y;
    const float across = std::fabs(cam->WorldToScreenPoint(rock->transform()->position() + cam->transform()->right() * 40).x - r.x);
    ASSERT_GT(across, 4);
    int darkest = 765, brightest = 0;
    Count(r, across * 0.6f, [&](Rgb p) {
        darkest = std::min(darkest, p.sum());
        brightest = std::max(brightest, p.sum());
        return true;
    });
    EXPECT_GT(At(r.x, r.y).sum(), sky.sum() + 30);
    EXPECT_GT(brightest, darkest + 60);

    // The cockpit's frame: a strut, grey and lit, where its bounds project.
    GameObject* strut = GameObject::Find("Strut Left");
    ASSERT_NE(strut, nullptr);
    const Vector3 s = cam->WorldToScreenPoint(strut->GetComponent<MeshRenderer>()->bounds().center);
    ASSERT_TRUE(OnScreen(s));
    EXPECT_GT(Count(s, 3, [&](Rgb p) {
        return std::abs(p.r - p.g) < 25 && std::abs(p.g - p.b) < 30 && p.sum() > sky.sum() + 40;
    }), 40);

    // HUD text: a label that shows something has pixels of its colour in its box, and not all of it.
    int labels = 0;
    bool infinity = false;
    for (Text* t : FindObjectsOfType<Text>()) {
        if (!t->isActiveAndEnabled() || t->plainText().empty() || t->color.a < 0.5f) continue;
        const Canvas* root = nullptr;
        for (Transform* p = t->transform(); p && !root; p = p->parent()) {
            if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) root = c;
        }
        if (!root) continue;
        // Overlay canvases are laid out in screen pixels; world-space ones project.
        const bool overlay = root->renderMode == RenderMode::ScreenSpaceOverlay;
        auto screen = [&](Vector2 local) {
            const Vector3 w = t->rectTransform()->LocalToWorld(local);
            return overlay ? Vector3{w.x, w.y, 1} : cam->WorldToScreenPoint(w);
        };
        const Rect box = t->rectTransform()->rect();
        const Vector3 a = screen({box.xMin(), box.y}), b = screen({box.xMax(), box.y + box.height});
        if (!OnScreen(a) || !OnScreen(b) || std::fabs(b.x - a.x) < 20) continue;
        const Vector3 mid = (a + b) * 0.5f;
        const float half = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * 0.5f;
        const int inColour = Count(mid, half, [&](Rgb p) { return Distance(p, t->color) < 90; });
        const int all = Count(mid, half, [](Rgb) { return true; });
        EXPECT_GT(inColour, 5) << t->gameObject()->name() << ": " << t->plainText();
        EXPECT_LT(inColour, all * 3 / 4) << t->gameObject()->name();
        ++labels;
        infinity = infinity || t->plainText().find("\u221E") != std::string::npos;
    }
    EXPECT_GE(labels, 2);
    EXPECT_TRUE(infinity) << "the text HUD's unlimited ammunition";

    // Radar blips: flat markers with a clear middle, so a blip's centre is not its colour while
    // its outline is (a box drawn instead would fill the middle).
    int blips = 0;
    for (MeshRenderer* m : FindObjectsOfType<MeshRenderer>()) {
        auto mat = m->sharedMaterial();
        if (!m->isActiveAndEnabled() || !mat || mat->shader != "Unlit/Transparent") continue;
        const Vector3 c = cam->WorldToScreenPoint(m->transform()->position());
        const Vector3 edge = cam->WorldToScreenPoint(m->transform()->TransformPoint({0.5f, 0.5f, 0}));
        const float size = std::max(std::fabs(edge.x - c.x), std::fabs(edge.y - c.y));
        if (!OnScreen(c) || size < 4) continue;
        // Flat: a box's sides would show round an off-axis marker.
        ASSERT_NE(m->mesh(), nullptr) << m->gameObject()->name();
        EXPECT_EQ(m->mesh()->bounds().size().z, 0) << m->gameObject()->name();
        const Color tint = mat->color();
        EXPECT_GT(Distance(At(c.x, c.y), tint), 120) << m->gameObject()->name();
        EXPECT_GT(Count(c, size, [&](Rgb p) { return Distance(p, tint) < 120; }), 4) << m->gameObject()->name();
        ++blips;
    }
    EXPECT_GT(blips, 0);
}

TEST_F(SceneShotTest, TheMenuShowsTheCursorDotWhereTheKeysTookIt) {
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    GameObject* button = GameObject::Find("Menu Canvas/Missions/Survival");
    GameObject* dot = GameObject::Find("Menu Camera/GazePointer/Dot");
    ASSERT_TRUE(button && dot);
    // The window writes the mouse's motion itself each frame, so the keys move the cursor here:
    // 600 canvas units a second at 72 frames a second, from the canvas centre to about the
    // button's (180, -40).
    InputState::SetKey(KeyCode::RightArrow, true);
    Frames(22);
    InputState::SetKey(KeyCode::RightArrow, false);
    InputState::SetKey(KeyCode::DownArrow, true);
    Frames(5);
    InputState::SetKey(KeyCode::DownArrow, false);
    Frames(3);
    Capture();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 b = cam->WorldToScreenPoint(button->GetComponent<RectTransform>()->worldCenter());
    const Vector3 d = cam->WorldToScreenPoint(dot->transform()->position());
    ASSERT_TRUE(OnScreen(d));
    EXPECT_LT(std::fabs(d.x - b.x), 4) << d.x << " against " << b.x;
    EXPECT_LT(std::fabs(d.y - b.y), 4) << d.y << " against " << b.y;
    // The dot's colour there, the button's a little way off.
    const Color amber = dot->GetComponent<Image>()->color;
    EXPECT_LT(Distance(At(d.x, d.y), amber), 60);
    EXPECT_GT(Distance(At(d.x + 20, d.y), amber), 150);
}

// The NavComp control turns the flat-screen view onto the nav computer: its camera draws the
// screen square on, the dark backing fills it, and the tab labels and the Warp tab's texts are ink
// on it where the view's projection puts them.
TEST_F(SceneShotTest, DeepSpaceNavCompControlShowsTheNavComputersScreenReadably) {
    InputSystem::Current().SetJoystickNames({"Xbox Wireless Controller"});  // NavComp on button 9
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Config::Init();
    Frames(60);
    Capture("forward.png");
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    auto* arm = ship->GetComponentInChildren<NavCompControl>(true);
    auto* screen = ship->GetComponentInChildren<NavCompController>(true);
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(arm->State(), NavCompControl::Position::Open);

    const KeyCode key = Config::JoystickButton(0, 9);
    InputState::SetKey(key, true);
    Frames(1);
    InputState::SetKey(key, false);
    Frames(30);
    ASSERT_TRUE(arm->navCompActive);
    Capture("navcomp-log.png");
    Camera* cam = arm->navcompCameras.at(0)->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(cam->isActiveAndEnabled());

    // The backing: the screen's corners project inside the picture and its panel colour fills the
    // space between the tabs and the foot of the screen.
    auto* rt = screen->GetComponent<RectTransform>();
    auto* backing = screen->GetComponent<Image>();
    ASSERT_NE(backing, nullptr);
    const Rect r = rt->rect();
    auto project = [&](const RectTransform* t, Vector2 local) { return cam->WorldToScreenPoint(t->LocalToWorld(local)); };
    const Vector3 lo = project(rt, {r.xMin(), r.y}), hi = project(rt, {r.xMax(), r.y + r.height});
    ASSERT_TRUE(OnScreen(lo) && OnScreen(hi)) << lo.x << "," << lo.y << " " << hi.x << "," << hi.y;
    EXPECT_GT(hi.y - lo.y, kH * 0.7f) << "the screen fills most of the view's height";
    const Vector3 foot = project(rt, {r.center().x - r.width * 0.3f, r.y + r.height * 0.08f});
    const int panel = Count(foot, 6, [&](Rgb p) { return Distance(p, backing->color) < 40; });
    EXPECT_GT(panel, 13 * 13 * 9 / 10);

    // Ink in a label's box on the screen: pixels of its colour, but not the whole box.
    auto ink = [&](const Text* t, auto isInk) {
        const Rect box = t->rectTransform()->rect();
        const Vector3 a = project(t->rectTransform(), {box.xMin(), box.y});
        const Vector3 b = project(t->rectTransform(), {box.xMax(), box.y + box.height});
        EXPECT_TRUE(OnScreen(a) && OnScreen(b)) << t->gameObject()->name();
        int in = 0, all = 0;
        for (int y = int(std::min(a.y, b.y)); y <= int(std::max(a.y, b.y)); ++y) {
            for (int x = int(std::min(a.x, b.x)); x <= int(std::max(a.x, b.x)); ++x) {
                ++all;
                in += isInk(At(float(x), float(y))) ? 1 : 0;
            }
        }
        EXPECT_LT(in, all * 3 / 4) << t->gameObject()->name();
        return in;
    };
    int tabs = 0;
    for (auto& [id, tab] : screen->tabMap) {
        Text* label = tab->button->label();
        const Color c = label->color;
        EXPECT_GT(ink(label, [&](Rgb p) { return Distance(p, c) < 90; }), 8) << label->plainText();
        ++tabs;
    }
    EXPECT_EQ(tabs, 7);

    // The Warp tab: its two columns of text are there, white and red on the dark panel.
    screen->ShowTab(NavCompController::ActiveTab::Warp);
    Frames(40);
    Capture("navcomp-warp.png");
    auto* warp = screen->tabMap.at(NavCompController::ActiveTab::Warp).get();
    auto bright = [&](Rgb p) { return Distance(p, backing->color) > 150; };
    EXPECT_FALSE(warp->mainDataText->plainText().empty());
    EXPECT_GT(ink(warp->mainDataText.get(), bright), 40) << warp->mainDataText->plainText();
    auto* right = warp->gameObject()->transform()->Find("Right")->gameObject()->GetComponent<Text>();
    EXPECT_GT(ink(right, bright), 20) << right->plainText();

    // The pilot's fader still covers the picture, this view's included.
    auto* fader = Camera::main()->GetComponent<ScreenFader>();
    ASSERT_NE(fader, nullptr);
    fader->StartFadeToColour(Color::black(), 0.1f);
    Frames(20);
    Capture();
    EXPECT_EQ(Count(foot, 6, [](Rgb p) { return p.sum() < 6; }), 13 * 13);

    fader->StartFadeFromColour(0.1f);
    Frames(20);

    // Looking away again gives the pilot's view back: the rock ahead where the pilot's camera
    // puts it, and the nav computer's backing no longer in the middle of the picture.
    InputState::SetKey(key, true);
    Frames(1);
    InputState::SetKey(key, false);
    Frames(2);
    EXPECT_FALSE(arm->navCompActive);
    EXPECT_FALSE(cam->isActiveAndEnabled());
    Capture("forward-again.png");
    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const Vector3 rock = Camera::main()->WorldToScreenPoint(GameObject::Find("Asteroid Ahead")->transform()->position());
    ASSERT_TRUE(OnScreen(rock));
    EXPECT_GT(At(rock.x, rock.y).sum(), int((tint.r + tint.g + tint.b) * 255) + 30);
    EXPECT_GT(Distance(At(kW / 2.0f, kH / 2.0f), backing->color), 40);
}

TEST_F(NarrowSceneShotTest, TheMenuKeepsItsSidesInANarrowWindow) {
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(10);
    Capture("menu-narrow.png");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Every tab and the survival table, the panel's outermost widgets, project inside the picture.
    for (const char* name : {"Menu Canvas/Missions Tab", "Menu Canvas/Library Tab", "Menu Canvas/Missions/Survival Table",
                             "Menu Canvas/Store Page"}) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        auto* rt = go->GetComponent<RectTransform>();
        const Rect r = rt->rect();
        for (Vector2 corner : {Vector2{r.xMin(), r.y}, Vector2{r.xMax(), r.y + r.height}}) {
            const Vector3 s = cam->WorldToScreenPoint(rt->LocalToWorld(corner));
            EXPECT_TRUE(OnScreen(s)) << name << " corner at " << s.x << "," << s.y;
        }
    }
    // And the picture shows the table's panel colour near the right edge, not the background.
    GameObject* table = GameObject::Find("Menu Canvas/Missions/Survival Table");
    const Vector3 t = cam->WorldToScreenPoint(table->GetComponent<RectTransform>()->worldCenter());
    EXPECT_GT(At(t.x, t.y).sum(), At(2, 2).sum() + 20) << "the panel, lighter than the space around the canvas";
}

// Survival's first fight on the flat screen: the Log tab's brief and the Status tab's readouts
// stay on the nav computer's screen.
TEST_F(SceneShotTest, SurvivalsBriefAndStatusStayOnTheNavComputersScreen) {
    InputSystem::Current().SetJoystickNames({"Xbox Wireless Controller"});  // NavComp on button 9
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    test::UiDriver ui(world());
    ASSERT_TRUE(ui.Click("Menu Canvas/Missions/Survival"));
    auto active = [] {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    };
    for (int i = 0; i < 3000 && !(active() == Endless::SceneFor(0) && !Missions::instance->loadingScene()); ++i)
        Frames(1);
    ASSERT_EQ(active(), Endless::SceneFor(0));
    Frames(60);
    Capture("survival-forward.png");
    NavCompView view;
    ASSERT_NO_FATAL_FAILURE(LookAtNavComp(view));
    NavCompController* screen = view.screen;
    Camera* cam = view.cam;
    auto* rt = screen->GetComponent<RectTransform>();
    const Rect r = rt->rect();
    const Color backing = screen->GetComponent<Image>()->color;
    const Vector3 lo = cam->WorldToScreenPoint(rt->LocalToWorld({r.xMin(), r.y}));
    const Vector3 hi = cam->WorldToScreenPoint(rt->LocalToWorld({r.xMax(), r.y + r.height}));
    // Text ink (light on the dark panel) inside a tab's text box, and anywhere right of the screen.
    auto bright = [](Rgb p) { return p.sum() > 450; };
    for (auto tab : {NavCompController::ActiveTab::Log, NavCompController::ActiveTab::Status}) {
        SCOPED_TRACE(int(tab));
        screen->ShowTab(tab);
        Frames(40);
        Capture(tab == NavCompController::ActiveTab::Log ? "survival-log.png" : "survival-status.png");
        Text* text = screen->tabMap.at(tab)->mainDataText.get();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->plainText().empty());
        int outside = 0;
        for (int y = int(lo.y); y < int(hi.y); ++y) {
            for (int x = int(hi.x) + 2; x < shot_.width(); ++x) outside += bright(At(float(x), float(y)));
        }
        EXPECT_EQ(outside, 0) << "no text right of the screen";
        const Vector3 foot = cam->WorldToScreenPoint(rt->LocalToWorld({r.center().x, r.y + 3}));
        EXPECT_LT(Distance(At(foot.x, foot.y), backing), 60) << "the screen's foot is the panel, not text";
        // Both fit in the screen's upper part: a label and its value share a row, and the brief
        // wraps; the lowest quarter of the screen stays bare.
        const Vector3 quarter = cam->WorldToScreenPoint(rt->LocalToWorld({r.xMax(), r.y + r.height * 0.25f}));
        int low = 0;
        for (int y = int(lo.y) + 2; y < int(quarter.y); ++y) {
            for (int x = int(lo.x) + 2; x < int(hi.x) - 2; ++x) low += bright(At(float(x), float(y)));
        }
        EXPECT_EQ(low, 0) << "text in the lowest quarter of the screen";
    }
}

// A thousand kilometres out the nav computer's screen, 0.6 m from the eye, draws as it did at the
// start: nothing near the eye is drawn from world-sized numbers.
TEST_F(SceneShotTest, FarFromTheOriginTheNavComputerDrawsAsAtTheStart) {
    InputSystem::Current().SetJoystickNames({"Xbox Wireless Controller"});  // NavComp on button 9
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Config::Init();
    Frames(60);
    NavCompView view;
    ASSERT_NO_FATAL_FAILURE(LookAtNavComp(view));
    NavCompController* screen = view.screen;
    screen->ShowTab(NavCompController::ActiveTab::Status);
    Frames(10);
    Camera* cam = view.cam;
    auto* rt = screen->GetComponent<RectTransform>();
    const Rect r = rt->rect();
    const Vector3 lo = cam->WorldToScreenPoint(rt->LocalToWorld({r.xMin(), r.y}));
    const Vector3 hi = cam->WorldToScreenPoint(rt->LocalToWorld({r.xMax(), r.y + r.height}));
    Capture("navcomp-near.png");
    std::vector<Rgb> near;
    for (int y = int(lo.y) + 4; y < int(hi.y) - 4; ++y) {
        for (int x = int(lo.x) + 4; x < int(hi.x) - 4; ++x) near.push_back(At(float(x), float(y)));
    }
    ASSERT_GT(near.size(), 10000u);

    const Vector3 far{1.0e6f, 2.0e5f, -1.0e6f};
    GameObject* ship = PlayerSingleton::player.get().get();
    ship->transform()->set_position(ship->transform()->position() + far);
    Frames(3);
    ASSERT_GT(ship->transform()->position().magnitude(), 1.0e6f) << "the ship stayed out there";
    Capture("navcomp-far.png");
    size_t i = 0, differ = 0;
    for (int y = int(lo.y) + 4; y < int(hi.y) - 4; ++y) {
        for (int x = int(lo.x) + 4; x < int(hi.x) - 4; ++x) {
            const Rgb a = near[i++], b = At(float(x), float(y));
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        }
    }
    EXPECT_LT(differ, near.size() / 100) << differ << " of " << near.size() << " pixels changed";
}

// The controls tab: the rows' names and bindings readable in their columns; then the capture
// dialog with the key pressed while it was open listed and selected.
TEST_F(SceneShotTest, TheControlsTabShowsItsRowsAndTheCaptureDialogWhatWasPressed) {
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    test::UiDriver ui(world());
    ASSERT_TRUE(ui.Click("Menu Canvas/Controls Tab"));
    Frames(3);
    Capture("controls.png");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* screen = GameObject::Find("Menu Canvas/Controls")->GetComponent<GamepadConfig>();
    ASSERT_NE(screen, nullptr);
    ConfigButtonParent* fire = screen->buttons.at(ShipControlData::Mnemonic(ShipControl::PrimaryFire)).get();
    ASSERT_NE(fire, nullptr);
    auto lit = [](Rgb p) { return p.sum() > 450; };
    for (Text* t : {fire->label.get(), fire->control.get()}) {
        const Vector3 c = cam->WorldToScreenPoint(t->rectTransform()->worldCenter());
        ASSERT_TRUE(OnScreen(c));
        EXPECT_GT(Count(c, 6, lit), 4) << t->text() << " drawn on its row";
    }
    auto* rt = fire->GetComponent<RectTransform>();
    ASSERT_TRUE(ui.ClickAt(rt, rt->rect().center()));
    InputState::SetKey(KeyCode::Space, true);
    ui.Frame();
    InputState::SetKey(KeyCode::Space, false);
    Frames(3);
    Capture("choose-control.png");
    auto* list = GameObject::Find("Menu Canvas/Choose Control/Candidates")->GetComponent<ListView>();
    ASSERT_EQ(list->items().size(), 1u);
    const Rect row = list->ItemRect(0);
    const Vector3 bar = cam->WorldToScreenPoint(list->rectTransform()->LocalToWorld({row.xMax() - 10, row.center().y}));
    ASSERT_TRUE(OnScreen(bar));
    EXPECT_GT(At(bar.x, bar.y).b, 150) << "the one candidate is selected";
    const Vector3 word = cam->WorldToScreenPoint(list->rectTransform()->LocalToWorld({row.xMin() + 30, row.center().y}));
    EXPECT_GT(Count(word, 8, lit), 4) << "\"Space\" listed";
}

}  // namespace

// The scenery of the fight and station scenes is there where its projection says: the gas
// giant's bands and rings, the nebula's clouds, the station seen from the warp arrival, and an
// explosion's fireball as a round sprite rather than a square.
TEST_F(SceneShotTest, GasGiantShowsTheBandedPlanetAndItsRings) {
    ASSERT_TRUE(LoadScene("Gas Giant", 200));
    Frames(60);
    Capture("gas-giant.png");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const int sky = int((tint.r + tint.g + tint.b) * 255);
    // Warm (tan and rust, not the cockpit's greys) and well above the sky.
    auto warm = [&](Rgb p) { return p.r > p.b + 20 && p.sum() > sky + 60; };
    Transform* globe = GameObject::Find("Globe")->transform();
    const Vector3 c = cam->WorldToScreenPoint(globe->position());
    const float radius = std::fabs(cam->WorldToScreenPoint(globe->position() + cam->transform()->up() * 16000).y - c.y);
    ASSERT_GT(radius, 20);
    // Above the dashboard, the disc's upper half shows the planet.
    const Vector3 upper{c.x, c.y + radius * 0.6f, c.z};
    ASSERT_TRUE(OnScreen(upper));
    EXPECT_GT(Count(upper, 4, warm), 60);
    // The rings: of the points round them at 0.8 of their radius that are in view, above the
    // dashboard and off the planet's disc, most show ring.
    Transform* rings = GameObject::Find("Rings")->transform();
    int inView = 0, shown = 0;
    for (int i = 0; i < 36; ++i) {
        const float a = float(i) * 10 * 3.14159265f / 180;
        const Vector3 s = cam->WorldToScreenPoint(rings->TransformPoint({28800 * std::cos(a), 0, 28800 * std::sin(a)}));
        if (!OnScreen(s) || s.y < shot_.height() * 0.45f || s.x < shot_.width() * 0.2f || s.x > shot_.width() * 0.8f) continue;
        if (std::hypot(s.x - c.x, s.y - c.y) < radius * 1.1f) continue;
        ++inView;
        if (Count(s, 2, warm) > 0) ++shown;
    }
    ASSERT_GE(inView, 3);
    EXPECT_GE(shown * 3, inView * 2) << shown << " of " << inView;
}

TEST_F(SceneShotTest, NebulaShowsCloudsOverTheSky) {
    ASSERT_TRUE(LoadScene("Nebula", 200));
    Frames(60);
    Capture("nebula.png");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const Rgb sky{int(tint.r * 255), int(tint.g * 255), int(tint.b * 255)};
    // The cloud ahead: a good share of the pixels round its middle are lighter than the sky and
    // violet (blue over green), not a star's white.
    Transform* cloud = GameObject::Find("Cloud 1")->transform();
    const Vector3 c = cam->WorldToScreenPoint(cloud->position());
    ASSERT_TRUE(OnScreen(c));
    const float r = shot_.height() * 0.08f;
    const int all = Count(c, r, [](Rgb) { return true; });
    const int lit = Count(c, r, [&](Rgb p) { return p.sum() > sky.sum() + 30 && p.b > p.g + 10; });
    EXPECT_GT(lit * 3, all) << lit << " of " << all;
}

TEST_F(SceneShotTest, BaseShowsTheStationFromTheWarpArrival) {
    ASSERT_TRUE(LoadScene("Base", 200));
    // Where a pilot arriving by warp starts, 3 km out and facing the hangar.
    GameObject* player = PlayerSingleton::player.get().get();
    ASSERT_NE(player, nullptr);
    Transform* ship = player->transform();
    Transform* spawn = GameObject::Find("Warp Spawn")->transform();
    ship->SetPositionAndRotation(spawn->position(), spawn->rotation());
    Frames(30);
    Capture("base.png");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const int sky = int((tint.r + tint.g + tint.b) * 255);
    Transform* station = GameObject::Find("Station")->transform();
    // The hub round the hangar, and the ring beside it: lit grey hull, far lighter than the sky.
    auto hull = [&](Rgb p) { return p.sum() > sky + 60; };
    for (Vector3 at : {Vector3{0, 150, 300}, Vector3{-480, 0, 300}, Vector3{480, 0, 300}}) {
        const Vector3 s = cam->WorldToScreenPoint(station->TransformPoint(at));
        ASSERT_TRUE(OnScreen(s)) << at.x << "," << at.y;
        EXPECT_GT(Count(s, 1, hull), 5) << at.x << "," << at.y;
    }
    // Between hub and ring, off the spokes, the sky shows through.
    const Vector3 gap = cam->WorldToScreenPoint(station->TransformPoint({-340, 250, 300}));
    EXPECT_LT(At(gap.x, gap.y).sum(), sky + 40);
}

TEST_F(SceneShotTest, AnExplosionIsARoundFireballNotASquare) {
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    // The round-robin lists that turn and step the sprite start a second into the scene.
    Frames(90);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Off to the upper left, clear of the rock ahead and the cockpit's struts.
    const Vector3 at = cam->transform()->position() + cam->transform()->forward() * 150 +
                       cam->transform()->up() * 25 - cam->transform()->right() * 30;
    GameObject* boom = Instantiate("ShipExplosion", at, Quaternion::Euler(30, 70, 0));
    ASSERT_NE(boom, nullptr);
    // The sparks fly out in a cone and are orange too: without them only the fireball is judged.
    boom->GetComponent<ParticleSystem>()->set_enabled(false);
    Frames(20);
    Capture("explosion.png");
    Transform* fireball = boom->transform()->Find("Fireball");
    ASSERT_NE(fireball, nullptr);
    const Vector3 c = cam->WorldToScreenPoint(fireball->position());
    ASSERT_TRUE(OnScreen(c));
    const float half = std::fabs(cam->WorldToScreenPoint(fireball->position() + cam->transform()->up() * 15).y - c.y);
    ASSERT_GT(half, 10);
    auto fiery = [](Rgb p) { return p.r > 180 && p.r > p.b + 60; };
    // Hot in the middle, turned to the eye so it is seen full on...
    EXPECT_GT(Count(c, half * 0.2f, fiery), 20);
    // ...and round: the sprite's corners stay clear where a flat square would be filled.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const Vector3 corner{c.x + sx * half * 0.85f, c.y + sy * half * 0.85f, c.z};
            EXPECT_EQ(Count(corner, 2, fiery), 0) << sx << "," << sy;
        }
    }
}


// A briefing's map slide on the room's screen: the Juniper map's picture, its places' icons and
// the route of a patrol from Brinthorn in amber.
// The briefing room's screen is 25 m away: a window large enough to make out the map's icons.
class WideSceneShotTest : public SceneShotTest {
protected:
    WideSceneShotTest() {
        width_ = 1280;
        height_ = 720;
    }
};

TEST_F(WideSceneShotTest, TheBriefingRoomShowsAMapSlideWithItsIconsAndRoute) {
    Missions::Init();
    auto mission = std::make_unique<Mission>();
    mission->title = "Briefing shot";
    mission->chatterKey = "systempatrol";
    mission->onResetMission.AddPermanent([](Mission* m) {
        m->stages.clear();
        auto stage = std::make_unique<MissionStage>();
        stage->sceneName = "Briefing room";
        stage->CreateStartingSlide()->location.mapName = "Fringar Map";
        BriefingSlide* patrol = stage->CreateSlide(1);
        patrol->location = {"Juniper Map", "Brinthorn", {}, true};
        for (const char* p : {"Brinthorn", "Kibinar (Gas Giant)", "Hyper Gate to Fringar", "Asteroid Field XD239", "Ice Field", "Brinthorn"})
            patrol->route.emplace_back(p);
        m->AddNextStage(std::move(stage));
    });
    Mission* m = mission.get();
    Missions::instance->missions.push_back(std::move(mission));
    Missions::instance->StartMission(m);
    auto chatter = [] { return ChatterManager::instance.get().get(); };
    for (int i = 0; i < 600 && !(chatter() && chatter()->currentChatter && chatter()->currentChatter->key == "briefing1"); ++i)
        Frames(1);
    ASSERT_TRUE(chatter() && chatter()->currentChatter);
    Frames(30);
    Capture("briefing-map.png");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* panel = GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
    ASSERT_TRUE(panel->map);
    ASSERT_EQ(panel->map->systemName, "Juniper");
    RectTransform* rt = panel->GetComponent<RectTransform>();
    auto screen = [&](Vector2 mapPos) { return cam->WorldToScreenPoint(rt->LocalToWorld(panel->ToPanel(mapPos))); };
    const SolarSystemLocation* brinthorn = panel->map->FindLocation("Brinthorn");
    const SolarSystemLocation* ice = panel->map->FindLocation("Ice Field");
    ASSERT_TRUE(brinthorn && ice);
    // The station's icon is cyan, the ice field's pale blue, both over the dark map picture; the
    // marker ring round the station is green.
    const Vector3 b = screen(brinthorn->position);
    ASSERT_TRUE(OnScreen(b));
    EXPECT_GT(Count(b, 4, [](Rgb p) { return p.b > 150 && p.g > 150 && p.r < p.g - 40; }), 3) << "station icon";
    EXPECT_GT(Count(screen(ice->position), 4, [](Rgb p) { return p.b > 170 && p.sum() > 450; }), 3) << "ice icon";
    // The picture: dark navy where no place is, unlike the bare screen beside the map.
    const Vector3 empty = screen({-0.85f, 0.05f});
    EXPECT_LT(At(empty.x, empty.y).sum(), 150);
    EXPECT_GT(At(empty.x, empty.y).b, At(empty.x, empty.y).r);
    // The route: amber half way from the ice field back to the station.
    const Vector3 mid = screen((ice->position + brinthorn->position) * 0.5f);
    EXPECT_GT(Count(mid, 3, [](Rgb p) { return p.r > 150 && p.r > p.b + 80; }), 2) << "route";

    // A picture slide replaces the map: the enemy base's schematic across the frame, its shield
    // generator ringed in warm yellow.
    BriefingImage picture;
    picture.resourceName = "Enemy base with shield";
    picture.highlight = Vector3{-0.26f, -0.175f, 1.5f};
    GameObject::Find("Projector")->GetComponent<PlayBriefing>()->ShowSlide(picture);
    Frames(5);
    Capture("briefing-picture.png");
    EXPECT_FALSE(panel->map);
    RectTransform* ring = GameObject::Find("Projector/Picture/Ring")->GetComponent<RectTransform>();
    RectTransform* frame = GameObject::Find("Projector/Picture/Frame")->GetComponent<RectTransform>();
    EXPECT_EQ(frame->size(), (Vector2{1400, 787}));
    // The ring's rim, left of its centre by 0.88 of its half-size.
    const Vector3 rim = cam->WorldToScreenPoint(ring->LocalToWorld({-ring->rect().width * 0.44f, 0}));
    EXPECT_GT(Count(rim, 3, [](Rgb p) { return p.r > 180 && p.g > 130 && p.b < 120; }), 2) << "the ring";
    const Vector3 centre = cam->WorldToScreenPoint(frame->worldCenter());
    EXPECT_GT(Count(centre, 3, [](Rgb p) { return p.r > p.b; }), 10) << "the base's rock, reddish";
}

// The nav computer's Map tab in the Vespera system at (0.3, 0.2), as the first mission starts:
// the map's picture, the hyper gate's amber icon and the green marker where the player is; the
// seven tab buttons stay left of the close button.
TEST_F(SceneShotTest, TheMapTabShowsTheSystemWithTheGateAndWhereThePlayerIs) {
    InputSystem::Current().SetJoystickNames({"Xbox Wireless Controller"});  // NavComp on button 9
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Config::Init();
    auto* here = FindObjectOfType<CurrentLocation>();
    ASSERT_NE(here, nullptr);
    here->system = SolarSystemMap::Load("Vespera Map");
    ASSERT_TRUE(here->system);
    here->location = {0.3f, 0.2f};
    Frames(60);
    NavCompView view;
    ASSERT_NO_FATAL_FAILURE(LookAtNavComp(view));
    view.screen->ShowTab(NavCompController::ActiveTab::Map);
    Frames(20);
    Capture("navcomp-map.png");
    auto* panel = RefCast<MapPanel>(view.screen->tabMap.at(NavCompController::ActiveTab::Map)).get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->map);
    RectTransform* bg = panel->background->rectTransform();
    auto screen = [&](Vector2 mapPos) { return view.cam->WorldToScreenPoint(bg->LocalToWorld(panel->ToPanel(mapPos))); };
    const Vector3 gate = screen(panel->map->FindLocation("Hyper Gate to Juniper")->position);
    ASSERT_TRUE(OnScreen(gate));
    EXPECT_GT(Count(gate, 6, [](Rgb p) { return p.r > 200 && p.g > 120 && p.b < 120; }), 5) << "amber gate";
    const Vector3 marker = screen({0.3f, 0.2f});
    EXPECT_GT(Count(marker, 4, [](Rgb p) { return p.g > 180 && p.r < 150 && p.b < 150; }), 5) << "green marker";
    // Each tab button ends left of the close button.
    auto* close = GameObject::Find("PlayerShip/NavComp/Screen/Close");
    float closeLeft = 1e9f;
    if (close) {
        auto* rt = close->GetComponent<RectTransform>();
        closeLeft = rt->LocalToWorld({rt->rect().xMin(), 0}).x;
    }
    for (const auto& [id, tab] : view.screen->tabMap) {
        auto* rt = tab->button->GetComponent<RectTransform>();
        const Vector3 right = view.cam->WorldToScreenPoint(rt->LocalToWorld({rt->rect().xMax(), rt->rect().center().y}));
        const Vector3 closeAt = view.cam->WorldToScreenPoint(
            close ? close->GetComponent<RectTransform>()->worldCenter() : Vector3{closeLeft, 0, 0});
        EXPECT_LT(right.x, closeAt.x - 10) << int(id);
    }
}

// Survival's first fight won, on a flat screen: lining up on the warp destination in the forward
// view, its marker shows in front where the view puts it, and the HUD's warp line says in red what
// the Warp tab says is still missing.
TEST_F(SceneShotTest, AligningForTheWarpTheMarkerAndTheTabsStateShowInTheForwardView) {
    Frames(1);
    Missions::Init();
    Config::SetDifficulty(0);  // before the start: a change of level drops the mission
    SceneManager::SetBuildTimeSlice(1e6);
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    test::UiDriver ui(world());
    ASSERT_TRUE(ui.Click("Menu Canvas/Missions/Survival"));
    auto active = [] {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    };
    for (int i = 0; i < 3000 && !(active() == Endless::SceneFor(0) && !Missions::instance->loadingScene()); ++i)
        Frames(1);
    ASSERT_EQ(active(), Endless::SceneFor(0));
    test::Pilot pilot(world());
    for (int i = 0; i < 72 * 5 && !test::Pilot::NearestEnemy(); ++i) Frames(1);
    ASSERT_TRUE(pilot.FightAll(240));
    Frames(80);
    ASSERT_TRUE(pilot.AlignOnWarpMarker(0.5f, 30, 0));
    Frames(40);
    Capture("warp-aligning.png");
    Vector3 at;
    bool inView = false;
    ASSERT_TRUE(test::Pilot::WarpMarker(at, inView));
    ASSERT_TRUE(inView);
    // The window's pixels, from the camera's (the window may be another size than the camera says).
    Camera* cam = Camera::main();
    const float sx = float(shot_.width()) / float(cam->pixelWidth), sy = float(shot_.height()) / float(cam->pixelHeight);
    const Vector3 m{at.x * sx, at.y * sy, at.z};
    EXPECT_NEAR(m.x, shot_.width() / 2.0f, 3);
    EXPECT_NEAR(m.y, shot_.height() / 2.0f, 3);
    EXPECT_GT(Count(m, 10, [](Rgb p) { return p.sum() > 350; }), 6) << "the marker's white brackets";

    const std::string line = test::Pilot::WarpLine();
    EXPECT_TRUE(line.starts_with("Space-Time Curvature:") || line.starts_with("Real Space Speed:")) << line;
    GameObject* warpLine = GameObject::Find("FlatScreenHud/Hud/Warp");
    ASSERT_NE(warpLine, nullptr);
    auto* rt = warpLine->GetComponent<RectTransform>();
    const Rect box = rt->rect();
    const Vector3 a = rt->LocalToWorld({box.xMin(), box.y}), b = rt->LocalToWorld({box.xMax(), box.y + box.height});
    int red = 0, white = 0;
    for (int y = int(std::min(a.y, b.y)); y <= int(std::max(a.y, b.y)); ++y) {
        for (int x = int(std::min(a.x, b.x)); x <= int(std::max(a.x, b.x)); ++x) {
            const Rgb p = At(float(x), float(y));
            red += p.r > 160 && p.g < 90 && p.b < 90;
            white += p.sum() > 450;
        }
    }
    EXPECT_GT(red, 20) << "the missing check in red";
    EXPECT_GT(white, 20) << "its label in white";
}

namespace {

// Asteroid field XD239 from the warp arrival: the seeded rocks ahead stand out lit against the
// sky; then the enemy base, once found, from 600 off its hangar.
TEST_F(SceneShotTest, TheAsteroidFieldShowsItsRocksAndTheFoundBaseItsHangar) {
    Missions::Init();
    Mission* m = nullptr;
    for (const auto& each : Missions::instance->missions)
        if (each->campaignNum == 4) m = each.get();
    ASSERT_NE(m, nullptr);
    m->ResetMission(false);
    ASSERT_TRUE(LoadScene("Asteroids With Base 2", 200));
    GameObject::Find("Enemy Base")->SetActive(false);  // hidden on arrival
    GameObject* player = PlayerSingleton::player.get().get();
    ASSERT_NE(player, nullptr);
    Transform* ship = player->transform();
    Transform* spawn = GameObject::Find("Warp Arrival")->transform();
    ship->SetPositionAndRotation(spawn->position(), spawn->rotation());
    Frames(30);
    Capture("asteroid-field.png");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const int sky = int((tint.r + tint.g + tint.b) * 255);
    auto rock = [&](Rgb p) { return p.sum() > sky + 40; };
    int inView = 0, shown = 0;
    for (Transform* t : GameObject::Find("Asteroid Field")->transform()->children()) {
        const Vector3 s = cam->WorldToScreenPoint(t->position());
        if (!OnScreen(s) || s.y < shot_.height() * 0.45f) continue;  // above the dashboard
        ++inView;
        if (Count(s, 1, rock) > 4) ++shown;
    }
    ASSERT_GE(inView, 5);
    EXPECT_GE(shown * 3, inView * 2) << shown << " of " << inView;

    GameObject* base = EnemyBase::instance.get()->gameObject();
    // As a pilot straying near finds it: there, its shield down.
    ScoutAsteroidField::ShowBase(*m->stages.at(3));
    ASSERT_TRUE(base->activeSelf());
    const Vector3 hangar = GameObject::Find("Enemy Base/Hangar")->transform()->position();
    const Vector3 from = base->transform()->position() + Vector3{-600, 40, 0};
    ship->SetPositionAndRotation(from, Quaternion::LookRotation(hangar - from, Vector3{0, 1, 0}));
    Frames(30);
    Capture("enemy-base.png");
    const Vector3 s = cam->WorldToScreenPoint(base->transform()->position() + Vector3{0, 80, 0});
    ASSERT_TRUE(OnScreen(s));
    // The base's dark rock, dimmer than the field's but still off the sky.
    EXPECT_GT(Count(s, 2, [&](Rgb p) { return p.sum() > sky + 20; }), 10);
    // Through where the shield was, the hangar doors show lit: not the shield's blue.
    const Vector3 doors = cam->WorldToScreenPoint(hangar);
    ASSERT_TRUE(OnScreen(doors));
    EXPECT_LT(At(doors.x, doors.y).b, At(doors.x, doors.y).r + 40);
}

// Mission 4's own briefing: at its first line the Juniper map with the asteroid field marked.
TEST_F(WideSceneShotTest, ScoutAsteroidFieldsBriefingShowsTheJuniperMapAtItsFirstLine) {
    Missions::Init();
    Mission* m = nullptr;
    for (const auto& each : Missions::instance->missions)
        if (each->campaignNum == 4) m = each.get();
    ASSERT_NE(m, nullptr);
    Missions::instance->StartMission(m);
    auto chatter = [] { return ChatterManager::instance.get().get(); };
    for (int i = 0; i < 600 && !(chatter() && chatter()->currentChatter && chatter()->currentChatter->key == "briefing1"); ++i)
        Frames(1);
    ASSERT_TRUE(chatter() && chatter()->currentChatter);
    Frames(30);
    Capture("scout-briefing.png");
    auto* panel = GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
    ASSERT_TRUE(panel->map);
    EXPECT_EQ(panel->map->systemName, "Juniper");
}

// Mission 10's target from the cockpit, 450 out from the base on its hangar side and above it:
// the ion shield's blue over the base and its hangar, the generator's bar on the crown inside.
TEST_F(SceneShotTest, TheShieldedBaseShowsItsShieldOverTheHangarAndTheGeneratorInside) {
    ASSERT_TRUE(LoadScene(ShieldBreaker::kField, 200));
    GameObject* player = PlayerSingleton::player.get().get();
    ASSERT_NE(player, nullptr);
    GameObject* base = EnemyBase::instance.get()->gameObject();
    const Vector3 centre = base->transform()->position();
    const Vector3 generator = GameObject::Find("Enemy Base/Shield Generator")->transform()->position();
    const Vector3 from = centre + Vector3{-400, 180, -150};
    player->transform()->SetPositionAndRotation(from, Quaternion::LookRotation(centre + Vector3{0, -50, 0} - from,
                                                                            Vector3{0, 1, 0}));
    Frames(30);
    Capture("shielded-base.png");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Over the hangar the shield's blue, where mission 4's unshielded base shows its lit doors.
    const Vector3 doors = cam->WorldToScreenPoint(GameObject::Find("Enemy Base/Hangar")->transform()->position());
    ASSERT_TRUE(OnScreen(doors));
    EXPECT_GT(Count(doors, 2, [](Rgb p) { return p.b > p.r + 40; }), 20);
    // The generator drawn through it: its hull off the shield's colour at its middle, against
    // the shield just above it.
    const Vector3 g = cam->WorldToScreenPoint(generator);
    ASSERT_TRUE(OnScreen(g));
    const Vector3 beside = cam->WorldToScreenPoint(generator + Vector3{0, 60, 0});
    const Rgb hull = At(g.x, g.y), shield = At(beside.x, beside.y);
    EXPECT_GT(std::abs(hull.r - shield.r) + std::abs(hull.b - shield.b), 40)
        << hull.r << "," << hull.g << "," << hull.b << " against " << shield.r << "," << shield.g << "," << shield.b;
}

}  // namespace

namespace {

// The flat-screen HUD is an overlay under the ship: it is fitted to the screen as the frame starts
// and the ship then moves and turns. Turning hard a thousand kilometres out, the text stays in its
// corner, every frame (it was carried off by the turn, up to hundreds of pixels and off the left).
TEST_F(WideSceneShotTest, TheHudTextHoldsItsCornerWhileTheShipTurnsFarOut) {
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Frames(10);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    auto* body = ship->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    GameObject* hud = GameObject::Find("FlatScreenHud/Hud");
    ASSERT_NE(hud, nullptr);
    auto* rt = hud->GetComponent<RectTransform>();
    auto* canvas = hud->GetComponentInParent<Canvas>(true)->rootCanvas();
    // The text's box where it is drawn, in window pixels from the lower left.
    const Rect box = rt->rect();
    const Matrix4x4 pose = canvas->OverlayPose() * canvas->transform()->worldToLocalMatrix() * rt->transform()->localToWorldMatrix();
    const Vector3 lo = pose.MultiplyPoint3x4({box.xMin(), box.yMin(), 0}), hi = pose.MultiplyPoint3x4({box.xMax(), box.yMax(), 0});
    ship->transform()->set_position({6.1e5f, -2.3e5f, 7.7e5f});
    for (int k = 0; k < 8; ++k) {
        body->set_angularVelocity({0.6f, 1.5f, 0.4f});  // radians a second: a hard turn
        Frames(1);
        Capture(k == 7 ? "hud-turning-far-out.png" : nullptr);
        // The text's white: its leftmost and topmost pixels in the upper left quarter.
        int left = 9999, top = -1;
        for (int y = shot_.height() / 2; y < shot_.height(); ++y) {
            for (int x = 0; x < shot_.width() / 2; ++x) {
                if (At(float(x), float(y)).sum() > 600 && At(float(x + 1), float(y)).sum() > 600) {
                    left = std::min(left, x);
                    top = std::max(top, y);
                }
            }
        }
        EXPECT_NEAR(left, lo.x, 6) << "frame " << k;
        EXPECT_NEAR(top, hi.y, 12) << "frame " << k;
    }
}

}  // namespace
