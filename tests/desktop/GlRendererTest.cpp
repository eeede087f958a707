// The GL renderer under a real (virtual) display: a small scene drawn, saved as PNG and read back.
#include <stb/stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/desktop/GlFont.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/engine/Essentials.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Table.h"
#include "platform/ui/Text.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

constexpr int kW = 320, kH = 240;

struct Rgb {
    int r, g, b;
};

class GlRendererTest : public test::WorldTest {
protected:
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string why;
        ASSERT_TRUE(DesktopSystem::Open(world(), {kW, kH, false, false}, why)) << why;
    }
    ~GlRendererTest() override {
        if (pixels_) stbi_image_free(pixels_);
    }

    MeshRenderer* Box(const char* name, Vector3 at, float size, Color color,
                      Color emission = Color::black()) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        go->transform()->set_localScale({size, size, size});
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>();
        m->set_color(color);
        m->SetColor("_EmissionColor", emission);
        r->set_sharedMaterial(m);
        return r;
    }

    template <class T>
    T* Widget(Canvas* canvas, Vector2 lowerLeft, Vector2 size) {
        GameObject* go = GameObject::Create("Widget");
        go->transform()->SetParent(canvas->transform(), false);
        auto* rt = RectTransform::Of(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->set_pivot({0, 0});
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(lowerLeft);
        return go->AddComponent<T>();
    }

    // A black sky, a camera and an overlay canvas "Hud" to draw widgets on.
    Canvas* BlackSkyOverlay() {
        auto sky = std::make_shared<Material>("Skybox");
        sky->SetColor("_Tint", {0, 0, 0, 1});
        RenderSettings::set_skybox(sky);
        GameObject::Create("Camera")->AddComponent<Camera>();
        auto* canvas = GameObject::Create("Hud")->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceOverlay;
        return canvas;
    }

    // Saves the last frame and loads it back, so the PNG path is checked with the picture.
    void Capture() {
        auto path =
            std::filesystem::temp_directory_path() / ("korvane-gl-" + std::to_string(::getpid()) + ".png");
        std::string why;
        ASSERT_TRUE(world().FindSystem<DesktopSystem>()->SaveScreenshot(path.string(), why)) << why;
        int n = 0;
        pixels_ = stbi_load(path.string().c_str(), &w_, &h_, &n, 3);
        std::filesystem::remove(path);
        ASSERT_NE(pixels_, nullptr);
        ASSERT_EQ(w_, kW);
        ASSERT_EQ(h_, kH);
    }
    // x from the left, y from the bottom as the camera counts screen points.
    Rgb At(float x, float y) const {
        int px = int(x), py = h_ - 1 - int(y);
        const unsigned char* p = pixels_ + (size_t(py) * size_t(w_) + size_t(px)) * 3;
        return {p[0], p[1], p[2]};
    }

    unsigned char* pixels_ = nullptr;
    int w_ = 0, h_ = 0;
};

TEST_F(GlRendererTest, DrawsMeshesInDepthOverTheSkyWithOverlayOnTop) {
    auto sky = std::make_shared<Material>("Skybox");
    sky->SetColor("_Tint", {0.1f, 0.2f, 0.6f, 1});
    RenderSettings::set_skybox(sky);

    GameObject* camGo = GameObject::Create("Camera");
    camGo->set_tag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    Box("Near red", {0, 0, 10}, 2, {1, 0, 0, 1}, {0.6f, 0, 0, 1});
    Box("Far yellow", {0, 0, 30}, 12, {1, 1, 0, 1}, {0.5f, 0.5f, 0, 1});
    MeshRenderer* green = Box("Green", {5, 2, 15}, 2, {0, 1, 0, 1}, {0, 0.6f, 0, 1});
    MeshRenderer* hidden = Box("Switched off", {-5, -2, 15}, 2, {1, 1, 1, 1}, {1, 1, 1, 1});
    hidden->set_enabled(false);

    GameObject* hud = GameObject::Create("Hud");
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    Widget<Image>(canvas, {10, 10}, {40, 20})->color = {1, 1, 1, 1};
    auto* label = Widget<Text>(canvas, {100, 200}, {200, 30});
    label->set_text("SCORE 100");
    label->fontSize = 24;
    label->color = {1, 0.5f, 0, 1};
    Frames(3);
    Capture();
    ASSERT_EQ(cam->pixelWidth, kW);

    // Sky: the skybox tint exactly, in a corner no mesh covers.
    Rgb s = At(2, kH - 2);
    EXPECT_NEAR(s.r, 26, 2);
    EXPECT_NEAR(s.g, 51, 2);
    EXPECT_NEAR(s.b, 153, 2);
    // The near red box in front of the far yellow one at the centre; yellow around it.
    Rgb c = At(kW / 2.0f, kH / 2.0f);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g, 40);
    Vector3 y = cam->WorldToScreenPoint({3.5f, 0, 24});
    Rgb yc = At(y.x, y.y);
    EXPECT_GT(yc.r, 150);
    EXPECT_GT(yc.g, 150);
    EXPECT_LT(yc.b, 60);
    // The green box where its projection says.
    Vector3 g = cam->WorldToScreenPoint(green->transform()->position());
    Rgb gc = At(g.x, g.y);
    EXPECT_GT(gc.g, 150);
    EXPECT_LT(gc.r, 40);
    // A disabled renderer draws nothing: sky where it would be.
    Vector3 h = cam->WorldToScreenPoint({-5, -2, 15});
    Rgb hc = At(h.x, h.y);
    EXPECT_NEAR(hc.b, 153, 2);
    // Overlay image in pixels from the lower left.
    Rgb im = At(30, 20);
    EXPECT_EQ(im.r + im.g + im.b, 3 * 255);
    // Text: some of its box in the label's colour, most of it not.
    int lit = 0, total = 0;
    for (int py = 200; py < 230; ++py) {
        for (int px = 100; px < 300; ++px, ++total) {
            Rgb t = At(float(px), float(py));
            if (t.r == 255 && t.g > 110 && t.g < 145 && t.b == 0) ++lit;
        }
    }
    EXPECT_GT(lit, 50);
    EXPECT_LT(lit, total / 2);
}

TEST_F(GlRendererTest, CameraWithoutSkyClearKeepsWhatTheLowerDepthCameraDrew) {
    auto sky = std::make_shared<Material>("Skybox");
    sky->SetColor("_Tint", {0, 0, 1, 1});
    RenderSettings::set_skybox(sky);
    auto* back = GameObject::Create("Back")->AddComponent<Camera>();
    back->depth = 0;
    auto* front = GameObject::Create("Front")->AddComponent<Camera>();
    front->depth = 1;
    front->clearToSkybox = false;
    // Only the back camera sees layer 8, so the box shows only if the front one kept its picture.
    MeshRenderer* box = Box("Box", {0, 0, 10}, 2, {1, 0, 0, 1}, {1, 0, 0, 1});
    box->gameObject()->set_layer(8);
    front->cullingMask = ~(1 << 8);
    Frames(2);
    Capture();
    Rgb c = At(kW / 2.0f, kH / 2.0f);
    EXPECT_EQ(c.r, 255);
    EXPECT_LT(c.b, 10);
    Rgb s = At(2, 2);
    EXPECT_EQ(s.b, 255);
}

TEST_F(GlRendererTest, RealMeshesAreLitByTheirNormalsAndBatchedByMeshAndTexture) {
    auto sky = std::make_shared<Material>("Skybox");
    sky->SetColor("_Tint", {0, 0, 0, 1});
    RenderSettings::set_skybox(sky);
    RenderSettings::set_ambientLight({0.1f, 0.1f, 0.1f, 1});
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    // A white sphere: the sun comes from above, so its top is bright and its underside dim,
    // which only normals can do (the box fallback is flat on each face).
    MeshRenderer* ball = Box("Ball", {0, 0, 10}, 4, {1, 1, 1, 1});
    ball->set_mesh("Sphere");
    // Missing mesh names fall back to their bounds box.
    MeshRenderer* later = Box("Later", {4, 3, 10}, 1, {0, 0, 1, 1}, {0, 0, 1, 1});
    later->set_mesh("NotMadeYet");
    for (int i = 0; i < 20; ++i)
        Box("Rock", {float(i) - 10, -3, 20}, 0.5f, {0.5f, 0.5f, 0.5f, 1})->set_mesh("Cube");
    Frames(2);
    Capture();
    const Vector3 c = cam->WorldToScreenPoint({0, 0, 10});
    const Vector3 top = cam->WorldToScreenPoint({0, 1.7f, 9});
    const Vector3 bottom = cam->WorldToScreenPoint({0, -1.7f, 9});
    const Rgb t = At(top.x, top.y), m = At(c.x, c.y), b = At(bottom.x, bottom.y);
    EXPECT_GT(t.r, m.r);
    EXPECT_GT(m.r, b.r + 20);
    EXPECT_EQ(t.r, t.b);  // white stays white
    EXPECT_LT(b.r, 60);   // ambient only
    const Vector3 l = cam->WorldToScreenPoint({4, 3, 10});
    EXPECT_GT(At(l.x, l.y).b, 200);
    // Sphere, cube and fallback cube: the cubes and the fallback share one mesh.
    const GlRenderer* gl = world().FindSystem<DesktopSystem>()->renderer();
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->meshInstances(), 22);
    EXPECT_EQ(gl->drawCalls(), 2);
}

TEST_F(GlRendererTest, LinesParticlesAndTheFadeQuadOverEverything) {
    auto sky = std::make_shared<Material>("Skybox");
    sky->SetColor("_Tint", {0, 0, 0, 1});
    RenderSettings::set_skybox(sky);
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* beam = GameObject::Create("Beam")->AddComponent<LineRenderer>();
    beam->SetPositions({{-3, 1, 10}, {3, 1, 10}});
    beam->startWidth = beam->endWidth = 0.3f;
    beam->startColor = {1, 0, 0, 1};
    beam->endColor = {0, 0, 1, 1};
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform()->set_position({0, -2, 10});
    sparks->transform()->set_rotation(Quaternion::Euler(-90, 0, 0));  // spraying upwards
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->startColor = {0, 1, 0, 1};
    ps->startSpeed = 1;
    ps->startSize = 0.3f;
    ps->emissionRate = 50;
    Frames(30, 1.0f / 30);
    Capture();
    const Vector3 left = cam->WorldToScreenPoint({-2.8f, 1, 10}),
                  right = cam->WorldToScreenPoint({2.8f, 1, 10});
    const Rgb l = At(left.x, left.y), r = At(right.x, right.y);
    EXPECT_GT(l.r, 200);  // start colour at the start, end colour at the end
    EXPECT_LT(l.b, 40);
    EXPECT_GT(r.b, 200);
    EXPECT_LT(r.r, 40);
    const Vector3 above = cam->WorldToScreenPoint({0, 1, 10}) + Vector3{0, 20, 0};
    EXPECT_EQ(At(above.x, above.y).r, 0);  // the ribbon is only as wide as asked
    // Particles: green sprites above the emitter, within the cone, none below it.
    int green = 0, below = 0;
    const Vector3 e = cam->WorldToScreenPoint({0, -2, 10});
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (At(float(x), float(y)).g > 100) (float(y) >= e.y - 5 ? green : below)++;
        }
    }
    EXPECT_GT(green, 100);
    EXPECT_EQ(below, 0);

    // A screen quad asked for in a post-render handler covers the view and the overlay UI.
    GameObject* hud = GameObject::Create("Hud");
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    Widget<Image>(canvas, {0, 0}, {kW, kH})->color = {1, 1, 1, 1};
    auto sub = cam->onPostRender.Add([this](Camera*) {
        world().System<RenderSystem>().DrawScreenQuad({0, 0, 0, 0.5f});
    });
    Frames(1);
    stbi_image_free(pixels_);
    pixels_ = nullptr;
    Capture();
    const Rgb f = At(5, 5);
    EXPECT_NEAR(f.r, 128, 2);
    EXPECT_NEAR(f.g, 128, 2);
}

TEST_F(GlRendererTest, SteadyFramesAllocateNothing) {
    GameObject::Create("Camera")->AddComponent<Camera>();
    for (int i = 0; i < 300; ++i)
        Box("Rock", {float(i % 20) - 10, float(i / 20) - 7, 30}, 0.8f, {0.5f, 0.5f, 0.5f, 1});
    GameObject* hud = GameObject::Create("Hud");
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    Widget<Image>(canvas, {10, 10}, {40, 20});
    Widget<Text>(canvas, {100, 200}, {200, 30})->set_text("SPEED 120");
    Box("Ball", {0, 0, 20}, 3, {1, 1, 1, 1})->set_mesh("Sphere");
    GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    GameObject::Create("Beam")->AddComponent<LineRenderer>();
    GameObject::Create("Trail")->AddComponent<TrailRenderer>();
    Frames(3);
    RenderSystem& render = world().System<RenderSystem>();
    const long long before = alloc::Now();
    for (int i = 0; i < 10; ++i) render.Present();
    EXPECT_EQ(alloc::Now() - before, 0);
}

TEST_F(GlRendererTest, GlyphsComeFromTheFirstFaceThatHasThemElseTheReplacement) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    GlFont font({dejavu + "DejaVuSansMono.ttf", dejavu + "DejaVuSans.ttf"}, {dejavu + "DejaVuSans-Bold.ttf"});
    std::string why;
    ASSERT_TRUE(font.ok(why)) << why;
    struct Case {
        char32_t c;
        bool bold;
        int face;
    } cases[] = {
        {U'A', false, 0},            // the first face
        {U'\u221E', false, 0},       // infinity: the mono face has it too
        {U'\U0001F600', false, 1},   // one the mono face lacks: the sans face fills it
        {U'A', true, 2},             // bold text from the bold face, counted after the regular
        {U'\U0001D5A0', true, 1},    // and what the bold face lacks from the regular ones
        {U'\U0010FFFD', false, -1},  // in no face: the replacement glyph
    };
    for (const Case& k : cases) {
        const GlFont::Glyph& g = font.Get(k.c, 24, k.bold);
        EXPECT_EQ(g.face, k.face) << std::hex << unsigned(k.c);
        EXPECT_GT(g.width, 0) << std::hex << unsigned(k.c);
        EXPECT_GT(g.advance, 0);
    }
    // The same glyph again is the cached one, at the same place in the atlas.
    const float u = font.Get(U'A', 24, false).u0;
    EXPECT_EQ(font.Get(U'A', 24, false).u0, u);
    EXPECT_NE(font.Get(U'A', 30, false).u0, u);
    GlFont none({dejavu + "NoSuchFace.ttf"}, {});
    EXPECT_FALSE(none.ok(why));
    EXPECT_EQ(none.Get(U'A', 24, false).width, 0);  // nothing to draw with, and no crash
}

// A FIFO listed among the faces must not hang the start, and a bitmap-only face (units per EM
// 0) must not make the line metrics NaN: both are skipped and the next face serves.
TEST_F(GlRendererTest, FifoAndBitmapOnlyFacesAreSkipped) {
    const std::string dir = test::MakeTempDir("korvane-fonts");
    const std::string fifo = dir + "/Pipe.ttf", bitmap = dir + "/Bitmap.bdf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        std::ofstream out(bitmap);
        out << "STARTFONT 2.1\nFONT -misc-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
               "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 4\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
               "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\n"
               "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
               "FF\n81\n81\nFF\n81\n81\n81\n81\nENDCHAR\nENDFONT\n";
    }
    const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    GlFont font({fifo, bitmap, sans}, {});
    std::string why;
    EXPECT_TRUE(font.ok(why)) << why;
    EXPECT_TRUE(std::isfinite(font.LineHeight(24)));
    EXPECT_TRUE(std::isfinite(font.Ascender(24)));
    EXPECT_GT(font.LineHeight(24), 20.0f);
    EXPECT_GT(font.Ascender(24), 15.0f);
    const GlFont::Glyph& a = font.Get(U'A', 24, false);
    EXPECT_EQ(a.face, 0);  // the sans face, the only one kept
    EXPECT_GT(a.width, 0);
    EXPECT_TRUE(log.Contains("Bitmap.bdf' is skipped")) << "the bitmap face was not seen and skipped";
    EXPECT_TRUE(log.Contains("Pipe.ttf' could not be opened"));
    std::filesystem::remove_all(dir);
}

TEST_F(GlRendererTest, TextIsDrawnInItsRunsColoursAndAlignedInItsBox) {
    auto sky = std::make_shared<Material>("Skybox");
    sky->SetColor("_Tint", {0, 0, 0, 1});
    RenderSettings::set_skybox(sky);
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* hud = GameObject::Create("Hud");
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    // Rich colour: green then the label's red, left aligned.
    auto* rich = Widget<Text>(canvas, {0, 200}, {300, 30});
    rich->set_text("<color=#00FF00>GOGO</color>STOP");
    rich->fontSize = 24;
    rich->color = {1, 0, 0, 1};
    // Right aligned: only the right end of its box is drawn on.
    auto* right = Widget<Text>(canvas, {0, 150}, {300, 30});
    right->set_text("II");
    right->fontSize = 24;
    right->alignment = TextAnchor::MiddleRight;
    // The HUD's ammunition sign and a character no font has, each alone and centred.
    auto* infinity = Widget<Text>(canvas, {0, 80}, {100, 50});
    infinity->set_text("\u221E");
    infinity->fontSize = 40;
    infinity->alignment = TextAnchor::MiddleCenter;
    auto* missing = Widget<Text>(canvas, {150, 80}, {100, 50});
    missing->set_text("\U0010FFFD");
    missing->fontSize = 40;
    missing->alignment = TextAnchor::MiddleCenter;
    Frames(2);
    Capture();

    int greenLeft = 0, redLeft = 0, greenRight = 0, redRight = 0;
    for (int y = 200; y < 230; ++y) {
        for (int x = 0; x < 300; ++x) {
            const Rgb p = At(float(x), float(y));
            const bool green = p.g > 200 && p.r < 30, red = p.r > 200 && p.g < 30;
            const bool left = x < 60;  // "GOGO" at 24 pixels is about 70 wide
            (left ? greenLeft : greenRight) += green;
            (left ? redLeft : redRight) += red;
        }
    }
    EXPECT_GT(greenLeft, 30);
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(redRight, 30);

    int lit = 0, litLeft = 0;
    for (int y = 150; y < 180; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (At(float(x), float(y)).r < 128) continue;
            ++lit;
            litLeft += x < 260;
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litLeft, 0);

    // Infinity: a glyph of its own, wider than tall, not the replacement's box.
    int minX = kW, maxX = 0, minY = kH, maxY = 0, same = 0, inf = 0;
    for (int y = 80; y < 130; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool a = At(float(x), float(y)).r > 128, b = At(float(x + 150), float(y)).r > 128;
            inf += a;
            same += a == b;
            if (a) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    EXPECT_GT(inf, 40);
    EXPECT_GT(maxX - minX, (maxY - minY) * 3 / 2);
    EXPECT_LT(same, 100 * 50 - 40);
    int replacement = 0;
    for (int y = 80; y < 130; ++y) {
        for (int x = 150; x < 250; ++x) replacement += At(float(x), float(y)).r > 128;
    }
    EXPECT_GT(replacement, 40);  // shown as something, not nothing
}

TEST_F(GlRendererTest, TransparentMaterialsBlendTheirTextureUnlitOverWhatIsBehind) {
    auto sky = std::make_shared<Material>("Skybox");
    sky->SetColor("_Tint", {0, 0, 0, 1});
    RenderSettings::set_skybox(sky);
    RenderSettings::set_ambientLight({0, 0, 0, 1});
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    Box("Wall", {0, 0, 60}, 40, {0, 0, 1, 1}, {0, 0, 1, 1});
    auto marker = [&](const char* material, Vector3 at) {
        GameObject* go = GameObject::Create(material);
        go->transform()->set_position(at);
        go->transform()->set_localScale({4, 4, 4});
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_mesh("Quad");
        auto m = std::make_shared<Material>(*Material::Find(material));
        m->set_color({1, 0, 0, 1});
        m->SetColor("_EmissionColor", Color::black());
        r->set_sharedMaterial(m);
        return r;
    };
    MeshRenderer* brackets = marker("RadarOnscreen", {-3, 0, 10});
    MeshRenderer* strip = marker("RadarLocking", {3, 0, 10});
    ASSERT_NE(brackets->sharedMaterial()->mainTexture(), nullptr);
    Frames(2);
    Capture();
    // The clear middle shows the wall; a corner bracket is the material's colour, unshaded.
    const Vector3 mid = cam->WorldToScreenPoint({-3, 0, 10});
    const Vector3 corner = cam->WorldToScreenPoint({-3 + 1.6f, 1.6f, 10});
    EXPECT_GT(At(mid.x, mid.y).b, 200);
    EXPECT_LT(At(mid.x, mid.y).r, 30);
    EXPECT_GT(At(corner.x, corner.y).r, 240);
    EXPECT_LT(At(corner.x, corner.y).b, 30);
    // The strip shows its first frame (an empty middle), then the locked one (a solid middle).
    const Vector3 stripMid = cam->WorldToScreenPoint({3, 0, 10});
    EXPECT_GT(At(stripMid.x, stripMid.y).b, 200);
    strip->material()->set_mainTextureOffset({0.875f, 0});
    Frames(1);
    stbi_image_free(pixels_);
    pixels_ = nullptr;
    Capture();
    EXPECT_GT(At(stripMid.x, stripMid.y).r, 240);
    EXPECT_LT(At(stripMid.x, stripMid.y).b, 30);
}

TEST_F(GlRendererTest, StarsAreFixedInTheSkyTurningWithTheCameraNotMovingWithIt) {
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    sky->SetColor("_Tint", {0, 0, 0.2f, 1});
    sky->SetFloat("_StarDensity", 0.02f);
    RenderSettings::set_skybox(sky);
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    std::vector<int> lit[3];
    auto shoot = [&](int k) {
        Frames(1);
        if (pixels_) stbi_image_free(pixels_);
        pixels_ = nullptr;
        Capture();
        for (int i = 0; i < kW * kH; ++i) {
            if (pixels_[i * 3] > 60) lit[k].push_back(i);
        }
    };
    shoot(0);
    cam->transform()->set_position({500, -200, 3000});  // far off: the same stars
    shoot(1);
    cam->transform()->set_rotation(Quaternion::Euler(0, 40, 0));  // turned: others
    shoot(2);
    EXPECT_GT(lit[0].size(), 50u);
    EXPECT_LT(lit[0].size(), size_t(kW * kH / 20));
    EXPECT_EQ(lit[1], lit[0]);
    EXPECT_NE(lit[2], lit[0]);
    int tint = 0;  // most of the sky is the tint
    for (int y = 0; y < kH; y += 4) {
        for (int x = 0; x < kW; x += 4) {
            const Rgb p = At(float(x), float(y));
            tint += p.r == 0 && std::abs(p.b - 51) <= 2;
        }
    }
    EXPECT_GT(tint, (kW / 4) * (kH / 4) * 9 / 10);
}

}  // namespace

namespace {

// Lit pixels (red above half) in a screen rectangle, x and y from the lower left.
int LitIn(const std::function<Rgb(float, float)>& at, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += at(float(x), float(y)).r > 128;
    }
    return n;
}

TEST_F(GlRendererTest, TextWrapsWithinItsBoxOrRunsOnAndTruncatedTextStopsAtItsFoot) {
    Canvas* canvas = BlackSkyOverlay();
    const char* words = "one two three four five six";
    // 100 wide and 100 tall at the top left: wraps onto several lines, none past its right edge.
    auto* wrapped = Widget<Text>(canvas, {0, 140}, {100, 100});
    wrapped->set_text(words);
    wrapped->fontSize = 20;
    // The same words with Overflow, below: one line running past the box.
    auto* running = Widget<Text>(canvas, {0, 80}, {100, 30});
    running->set_text(words);
    running->fontSize = 20;
    running->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Truncated to a box one line tall at the bottom: the second line is not drawn under it.
    auto* cut = Widget<Text>(canvas, {0, 20}, {100, 26});
    cut->set_text(words);
    cut->fontSize = 20;
    cut->verticalOverflow = VerticalWrapMode::Truncate;
    Frames(2);
    Capture();
    auto at = [this](float x, float y) { return At(x, y); };

    EXPECT_EQ(LitIn(at, 102, 140, kW, 240), 0) << "wrapped text stays left of its box's right edge";
    int lines = 0;
    for (int band = 0; band < 4; ++band) {  // 25-pixel bands from the box's top
        lines += LitIn(at, 0, 240 - 25 * (band + 1), 100, 240 - 25 * band) > 10;
    }
    EXPECT_GE(lines, 3) << "six words at 20 pixels take at least three lines of 100";

    EXPECT_GT(LitIn(at, 110, 80, kW, 110), 30) << "overflowing text runs past its box";
    EXPECT_GT(LitIn(at, 0, 20, 100, 46), 30) << "the first line of the truncated text shows";
    EXPECT_EQ(LitIn(at, 0, 0, 100, 18), 0) << "the lines past its foot do not";
}

TEST_F(GlRendererTest, ALineHeightOfZeroAtABreakPutsTheNextLineOnTheSameRow) {
    Canvas* canvas = BlackSkyOverlay();
    // Two label-and-value rows, as the ship's status readout writes them, in a box 300 x 100.
    auto* rows = Widget<Text>(canvas, {0, 140}, {300, 100});
    rows->fontSize = 20;
    rows->set_text("<align=left>Armor<line-height=0>\n<align=right>100<line-height=1em>\n"
                   "<align=left>Drive<line-height=0>\n<align=right>Active<line-height=1em>\n");
    Frames(2);
    Capture();
    auto at = [this](float x, float y) { return At(x, y); };
    // Row 1 is the box's top 20 pixels, row 2 the next 20, nothing below them.
    EXPECT_GT(LitIn(at, 0, 220, 80, 240), 20) << "the first label";
    EXPECT_GT(LitIn(at, 240, 220, 300, 240), 20) << "its value on the same row, at the right";
    EXPECT_GT(LitIn(at, 0, 200, 80, 220), 20) << "the second label, one row down";
    EXPECT_GT(LitIn(at, 220, 200, 300, 220), 20) << "its value beside it";
    EXPECT_EQ(LitIn(at, 0, 140, 300, 195), 0) << "no half rows below";
}

TEST_F(GlRendererTest, ATableDrawsItsHeaderAndItsRowsInTheirColumns) {
    Canvas* canvas = BlackSkyOverlay();
    // 200 x 100 at (20, 100): rows of 25 from its top, two columns of 100.
    auto* table = Widget<Table>(canvas, {20, 100}, {200, 100});
    table->rowHeight = 25;
    table->fontSize = 18;
    table->AddTextColumn("Player", TextAlign::Left, {}, 100, -1);
    table->AddTextColumn("Level", TextAlign::Right, {}, 100, -1);
    table->Initialize();
    Frames(2);
    Capture();
    auto at = [this](float x, float y) { return At(x, y); };
    EXPECT_EQ(LitIn(at, 0, 0, kW, kH), 0) << "nothing until it renders";

    table->StartRendering();
    table->AddRow("0", {"Ace", "12"});
    table->AddRow("1", {"Bee", "3"});
    Frames(2);
    Capture();
    EXPECT_GT(LitIn(at, 20, 175, 120, 200), 20) << "the first title in the header row";
    EXPECT_GT(LitIn(at, 170, 175, 220, 200), 20) << "the second, at the right of its column";
    EXPECT_GT(LitIn(at, 20, 150, 80, 175), 20) << "row 0's first cell";
    EXPECT_GT(LitIn(at, 180, 150, 220, 175), 10) << "row 0's level, right aligned";
    EXPECT_EQ(LitIn(at, 120, 150, 170, 175), 0) << "nothing between a left and a right aligned cell";
    EXPECT_GT(LitIn(at, 20, 125, 80, 150), 20) << "row 1";
    EXPECT_EQ(LitIn(at, 20, 0, 220, 100), 0) << "nothing below the table";
}

// A UI picture samples its texture where it lies in the drawing order: what is under it shows
// through its clear parts, and a plain quad drawn after it covers it.
TEST_F(GlRendererTest, UiPicturesDrawTheirTextureInTheirPlaceAmongTheGraphics) {
    Canvas* canvas = BlackSkyOverlay();
    // Under: blue. The picture: the radar's corner brackets (white on clear) tinted red, 100
    // square at (50, 50). Over its right half: a plain green quad.
    Widget<Image>(canvas, {50, 50}, {100, 100})->color = {0, 0, 1, 1};
    auto* brackets = Widget<Image>(canvas, {50, 50}, {100, 100});
    brackets->sprite = "Textures/RadarOnscreen";
    brackets->color = {1, 0, 0, 1};
    Widget<Image>(canvas, {100, 50}, {50, 100})->color = {0, 1, 0, 1};
    // The same picture as a raw image showing only its lower left quarter, blown up: a corner
    // bracket's two arms along its left and bottom edges, and clear beyond them.
    auto* quarter = Widget<RawImage>(canvas, {200, 50}, {100, 100});
    quarter->texture = "Textures/RadarOnscreen";
    quarter->uvRect = {0, 0, 0.5f, 0.5f};
    Frames(2);
    Capture();
    const Rgb corner = At(58, 58), middle = At(75, 100), covered = At(142, 58);
    EXPECT_GT(corner.r, 200) << "the bracket, tinted";
    EXPECT_LT(corner.b, 60);
    EXPECT_GT(middle.b, 200) << "the clear middle shows what is under it";
    EXPECT_LT(middle.r, 60);
    EXPECT_GT(covered.g, 200) << "drawn after the picture, over it";
    EXPECT_LT(covered.r, 60);
    const Rgb arm = At(217, 80), past = At(260, 120);
    EXPECT_GT(arm.r + arm.g + arm.b, 600) << "the left arm, twice as wide";
    EXPECT_LT(past.r + past.g + past.b, 30) << "clear past the arms";
}

TEST_F(GlRendererTest, AProgressBarShowsItsTrackAndFillsItsShareFromTheLeft) {
    Canvas* canvas = BlackSkyOverlay();
    // 200 x 20 at (60, 100), 30 out of 100.
    auto* bar = Widget<ProgressBar>(canvas, {60, 100}, {200, 20});
    bar->Max = 100;
    bar->Value = 30;
    Frames(2);
    Capture();
    const Rgb filled = At(100, 110), track = At(200, 110), outside = At(30, 110);
    EXPECT_GT(filled.b, 200) << "the filled share is bright";
    EXPECT_GT(track.b, outside.b + 10) << "the empty share still shows its track";
    EXPECT_LT(track.b, filled.b - 100);
    // The fill ends at 30 %: 60 + 0.3 * 200 = 120.
    EXPECT_GT(At(116, 110).b, 200);
    EXPECT_LT(At(124, 110).b, 100);
    EXPECT_LT(At(100, 125).b, 20) << "nothing above the bar";
}

TEST_F(GlRendererTest, AListViewDrawsItsItemsFromTheTopAndABarUnderTheSelectedOne) {
    Canvas* canvas = BlackSkyOverlay();
    // 200 x 100 at (20, 100): rows of 30 from its top, at 170, 140 and 110.
    auto* list = Widget<ListView>(canvas, {20, 100}, {200, 100});
    list->itemHeight = 30;
    list->SetItems({"Axis 2", "Space", "Mouse X Negative"});
    list->Select(1);
    Frames(2);
    Capture();
    auto at = [this](float x, float y) { return At(x, y); };
    auto blueBar = [&](float x, float y) {
        const Rgb c = At(x, y);
        return c.b > 150 && c.r < 90 && c.g > 80 && c.g < 140;
    };
    EXPECT_GT(LitIn(at, 20, 172, 120, 198), 20) << "the first item in the top row";
    EXPECT_GT(LitIn(at, 20, 142, 100, 168), 20) << "the second";
    EXPECT_GT(LitIn(at, 20, 112, 200, 138), 20) << "the third";
    EXPECT_TRUE(blueBar(210, 155)) << "the selected row's bar, right of its text";
    EXPECT_FALSE(blueBar(210, 185)) << "no bar on the others";
    EXPECT_FALSE(blueBar(210, 125));
    EXPECT_EQ(LitIn(at, 20, 0, 220, 108), 0) << "nothing below the rows";
}

}  // namespace
