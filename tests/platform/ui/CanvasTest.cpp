/*
 * Checks how canvases and the rectangles on them are laid out, scaled and looked up. Layout tests
 * set anchors, pivot and size, then read the resulting local position, rect or world corners; one
 * of them also clicks a button on a turned canvas to show that picking agrees with the drawn
 * place. The overlay test changes the screen size and runs a frame before reading, so that the
 * scaler can apply it. Screen size is static state, which is why that test resets it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"

using namespace plat;

namespace {

// Canvases made without a size are 400 x 300 units, and a unit is 0.01 m in the world.
class CanvasTest : public uitest::UiTest {};

TEST_F(CanvasTest, AnchorsPivotAndSizePlaceTheTransform) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    auto* corner = Make<Button>(c, "Corner");
    auto* rt = corner->rectTransform();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->set_pivot({0, 1});
    rt->set_sizeDelta({100, 50});
    // The pivot is the rectangle's own top-left corner, so its position is the anchor corner plus
    // this offset: (-200 + 10, 150 - 20) = (-190, 130).
    rt->set_anchoredPosition({10, -20});
    // Canvas 400 x 300 around its centre: its top-left corner is (-200, 150).
    EXPECT_EQ(rt->transform()->localPosition(), (Vector3{-190, 130, 0}));
    // The rect is measured from the pivot. With the pivot at the top left it starts at x = 0 and
    // reaches down to y = -50.
    Rect r = rt->rect();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, -50);
    EXPECT_FLOAT_EQ(r.width, 100);

    auto* fill = Make<Button>(c, "Fill");
    fill->rectTransform()->SetAnchors({0, 0}, {1, 1});
    // Between spread anchors sizeDelta is added to the anchored span and is not the size itself:
    // 400 - 20 = 380 and 300 - 20 = 280.
    fill->rectTransform()->set_sizeDelta({-20, -20});
    EXPECT_FLOAT_EQ(fill->rectTransform()->rect().width, 380);
    EXPECT_FLOAT_EQ(fill->rectTransform()->rect().height, 280);
    // The parent grows: stretched children follow, corner-hung ones keep to their corner.
    c->rectTransform()->set_sizeDelta({600, 300});
    EXPECT_FLOAT_EQ(fill->rectTransform()->rect().width, 580);
    // The left edge moved from -200 to -300, and the offset of 10 still counts from there.
    EXPECT_EQ(rt->transform()->localPosition(), (Vector3{-290, 130, 0}));
    // SetSize takes the final size whatever the anchors are. On the 600 x 300 parent that amounts
    // to a sizeDelta of (-500, -200).
    fill->rectTransform()->SetSize({100, 100});
    EXPECT_EQ(fill->rectTransform()->size(), (Vector2{100, 100}));
}

TEST_F(CanvasTest, WorldCornersFollowTheCanvasTransformAndScale) {
    Canvas* c = MakeCanvas("C", {1, 2, 3}, {200, 100});
    c->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // facing -x now
    Vector3 corners[4];
    c->rectTransform()->GetWorldCorners(corners);
    // 2 m by 1 m; its right edge (local +x) points along world -z.
    EXPECT_EQ(corners[0], (Vector3{1, 1.5f, 4}));
    EXPECT_EQ(corners[2], (Vector3{1, 2.5f, 2}));
    auto* b = Make<Button>(c, "B", {50, 0});
    // 50 units are 0.5 m along local +x, so z is 3 - 0.5 = 2.5.
    EXPECT_EQ(b->rectTransform()->worldCenter(), (Vector3{1, 2, 2.5f}));
    int clicks = 0;
    auto listening = b->onClick.Add([&] { ++clicks; });
    // The ray starts on the side the canvas faces and runs along +x through the button's centre.
    ui.module().SetPointer(PointerSource::FromRay(Ray({-5, 2, 2.5f}, Vector3::right())));
    Frames(1);
    Press();
    Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, OverlayScalesWithTheScreenAgainstItsReferenceResolution) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // Match weighs the width ratio against the height ratio: 0 takes width, 1 takes height, and
    // 0.5 their geometric mean. For 3840 x 1080 the ratios are 2 and 1, giving 2, 1 and √2.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1},
        {{1280, 720}, 0.5f, 2.0f / 3.0f},
        {{3840, 1080}, 0.5f, 1.41421356f},  // twice as wide: the square root of two
        {{3840, 1080}, 0, 2},
        {{3840, 1080}, 1, 1},
    };
    GameObject* go = GameObject::Create("Hud");
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    auto* b = Make<Button>(canvas, "B", {}, {100, 100});
    b->rectTransform()->SetAnchors({1, 1}, {1, 1});
    b->rectTransform()->set_pivot({1, 1});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.screen.ToString() + " match " + std::to_string(k.match));
        Canvas::SetScreenSize(k.screen);
        scaler->matchWidthOrHeight = k.match;
        Frames(1);
        EXPECT_NEAR(canvas->scaleFactor(), k.scale, 1e-4f);
        // The canvas keeps its size in its own units, so width times scale gives the screen in
        // pixels. At scale 2 the 3840-pixel screen is 1920 units wide.
        EXPECT_NEAR(canvas->rectTransform()->rect().width * k.scale, k.screen.x, 1e-2f);
        // Hung from the top-right corner, the button ends at the screen's corner in pixels.
        Vector3 corners[4];
        b->rectTransform()->GetWorldCorners(corners);
        EXPECT_NEAR(corners[2].x, k.screen.x, 1e-2f);
        EXPECT_NEAR(corners[2].y, k.screen.y, 1e-2f);
        // The button's 100 units grow with the scale: at scale 2 its left edge is 200 pixels in,
        // at 3640.
        EXPECT_NEAR(corners[0].x, k.screen.x - 100 * k.scale, 1e-2f);
    }
    Canvas::SetScreenSize({});
}

TEST_F(CanvasTest, RootCanvasesAndLookupByCamera) {
    GameObject* camGo = GameObject::Create("Cam");
    // The tag makes this the camera that canvases without their own fall back to.
    camGo->set_tag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    Canvas* root = MakeCanvas("Root", {0, 0, 2});
    Canvas* nested = Make<Canvas>(root, "Nested");
    Canvas* under = MakeCanvas("UnderCamera", {0, 0, 1});
    under->transform()->SetParent(camGo->transform());
    EXPECT_TRUE(root->isRootCanvas());
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_TRUE(under->isRootCanvas());  // a camera above is no canvas
    EXPECT_EQ(nested->rootCanvas(), root);
    EXPECT_EQ(root->eventCamera(), cam);  // none set: the main camera
    root->worldCamera = other;
    under->worldCamera = other;
    EXPECT_EQ(root->eventCamera(), other);
    // The nested canvas is not listed, though its root uses this camera. Both sides are sorted
    // because the order of the result is not part of the check.
    auto seen = Canvas::WithCamera(other);
    std::sort(seen.begin(), seen.end());
    std::vector<Canvas*> expected{root, under};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    // Both root canvases now name the other camera, and the nested one, with none set, does not
    // count for the main camera either.
    EXPECT_TRUE(Canvas::WithCamera(cam).empty());
    EXPECT_EQ(Canvas::allCanvases().size(), 3u);
    // Nested canvases are in the full list too, and disabling one takes it out.
    nested->set_enabled(false);
    EXPECT_EQ(Canvas::allCanvases().size(), 2u);
}

}  // namespace
