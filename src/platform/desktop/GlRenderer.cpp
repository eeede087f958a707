/*
 * Draws a frame into an off-screen target and then shows it. Render goes through the cameras by
 * depth and lays the overlay canvases on top; Finish adds the screen fades, copies the target to
 * the window and swaps. Apart from skies and meshes, what is drawn is gathered as triangles in
 * flat_, with flatRuns_ marking which stretches use a picture instead of the font atlas; over_ and
 * overRuns_ hold the same for graphics that ignore depth. FlushFlat draws and empties the lists.
 * The Add methods read the canvas mode, eye and text camera from members, so these must be set
 * before collecting starts.
 */
#include "platform/desktop/GlRenderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <typeinfo>

#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/EffectGeometry.h"
#include "platform/desktop/GlFont.h"
#include "platform/desktop/GlMeshPass.h"
#include "platform/desktop/GlShader.h"
#include "platform/desktop/GlSky.h"
#include "platform/desktop/GlText.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/render/Texture.h"
#include "platform/desktop/GlTextureCache.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Table.h"
#include "platform/ui/Text.h"

namespace plat {
namespace {

// Positions arrive already transformed into whatever space uViewProj starts from: eye space for
// cameras, pixels for overlays, clip space for fades.
const char* kFlatVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vColor = aColor;
    vUv = aUv;
})";

// Plain shapes are pushed without u and v, so FlatVertex's defaults must land on the atlas's white
// block for their colour to come through unchanged.
const char* kFlatFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uAtlas, vUv); })";

void ToFloats(const Matrix4x4& m, float out[16]) {
    std::memcpy(out, m.e, sizeof m.e);
}

// The whole view in clip space, corner by corner.
const float kQuad[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};

void SetMatrix(int location, const Matrix4x4& m) {
    float f[16];
    ToFloats(m, f);
    glUniformMatrix4fv(location, 1, GL_FALSE, f);
}

// The first of the three properties the material has wins, in the order listed; with no skybox or
// none of them, a near-black blue is used.
Color SkyColor(const RenderSettings::Values& s) {
    if (s.skybox) {
        for (const char* p : {"_Tint", "_SkyTint", "_Color"}) {
            if (s.skybox->HasProperty(p)) return s.skybox->GetColor(p);
        }
    }
    return {0.02f, 0.02f, 0.05f, 1};
}

// Stable and in place: std::stable_sort takes a heap buffer, and these lists are a handful long.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    // Each element moves left while it is strictly less than its neighbour, so equal ones never
    // swap: keys 0, 0, -1 become -1, 0, 0 with the two zeros in their old order. Quadratic in
    // length, so keep it to short lists.
    for (size_t i = 1; i < v.size(); ++i) {
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    }
}

// Maps pixels with the origin at the bottom left to clip space: at w = 800 the factor is 0.0025,
// so x = 400 lands on 0 and x = 800 on 1. The lower bound of 1 avoids dividing by zero.
Matrix4x4 Ortho(float w, float h) {
    Matrix4x4 m = Matrix4x4::identity();
    m(0, 0) = 2.0f / std::max(1.0f, w);
    m(1, 1) = 2.0f / std::max(1.0f, h);
    m(2, 2) = 0;  // overlays are flat: order comes from drawing order, not depth
    m(0, 3) = -1;
    m(1, 3) = -1;
    return m;
}

}  // namespace

// The context is made current first because the parts built below create GL objects in their
// constructors. Failures gather in error_, which ok() reports.
GlRenderer::GlRenderer(std::shared_ptr<DesktopWindow> window) : window_(std::move(window)) {
    window_->MakeCurrent();
    meshes_ = std::make_unique<GlMeshPass>();
    meshes_->ok(error_);
    flatProgram_ = GlShader::Link(kFlatVs, kFlatFs, error_);
    flatViewProj_ = glGetUniformLocation(flatProgram_, "uViewProj");
    flatAtlas_ = glGetUniformLocation(flatProgram_, "uAtlas");
    font_ = GlFont::LoadDefault();
    // A missing font is logged and kept out of error_, so the renderer still counts as usable
    // without text.
    if (std::string why; !font_->ok(why)) Log::WarningFormat("No text drawn: {0}", why);
    text_ = std::make_unique<GlText>(*font_);
    sky_ = std::make_unique<GlSky>();
    sky_->ok(error_);

    glGenVertexArrays(1, &flatVao_);
    // The vertex array records flatVbo_ by name along with the layout, so FlushFlat can give that
    // buffer new storage without setting the pointers again.
    glBindVertexArray(flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, u)));
    glBindVertexArray(0);

    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    ResizeTarget(window_->pixelWidth(), window_->pixelHeight());

    flat_.reserve(4096);
    uiTextures_ = std::make_unique<GlTextureCache>();
}

// The parts that own GL objects are released by hand while the context is current. text_ goes
// before font_ because it was built on a reference to it.
GlRenderer::~GlRenderer() {
    window_->MakeCurrent();
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colorRb_);
    glDeleteRenderbuffers(1, &depthRb_);
    meshes_.reset();
    text_.reset();
    font_.reset();
    sky_.reset();
    glDeleteBuffers(1, &flatVbo_);
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteProgram(flatProgram_);
}

bool GlRenderer::ok(std::string& why) const {
    if (error_.empty()) return true;
    why = error_;
    return false;
}

// Gives the off-screen buffers storage of the wanted size. A window reporting 0 by 0 gets a 1 by 1
// target, since a zero-sized attachment makes a framebuffer incomplete. An unchanged size returns
// at once, so calling this each frame is cheap.
void GlRenderer::ResizeTarget(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (w == targetW_ && h == targetH_) return;
    targetW_ = w;
    targetH_ = h;
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        error_ = "off-screen frame incomplete";
}

// Draws into the off-screen target alone; nothing reaches the window until Finish. The counters
// start again here, and the draws that Finish makes are added to the same frame's count.
void GlRenderer::Render(const RenderSystem& frame) {
    window_->MakeCurrent();
    ResizeTarget(window_->pixelWidth(), window_->pixelHeight());
    drawCalls_ = 0;
    meshInstances_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, targetW_, targetH_);
    // Faces of both windings are drawn: the mesh shader lights back faces too, and a canvas may be
    // seen from behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // glClear obeys the depth mask, so writing has to be on before depth is cleared.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    cameras_.clear();
    for (Camera* c : Camera::allCameras()) {
        if (c->isActiveAndEnabled()) cameras_.push_back(c);
    }
    // Cameras with a higher depth draw later and so over the others; equal ones keep the order of
    // allCameras.
    InsertionSort(cameras_, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras_) DrawCamera(frame, *c, targetW_, targetH_);

    // Overlays after every camera, lowest sorting order first.
    overlays_.clear();
    // Canvases nested inside a root are left out here because CollectGraphics reaches them as
    // children; taking them as well would draw them twice.
    for (Canvas* c : Canvas::allCanvases()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode == RenderMode::ScreenSpaceOverlay)
            overlays_.push_back(c);
    }
    InsertionSort(overlays_, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    flat_.clear();
    flatRuns_.clear();
    for (Canvas* c : overlays_) CollectCanvas(*c);
    // With no depth test, drawing order alone decides what is on top, so the graphics held in
    // over_ follow in a second flush.
    FlushFlat(Ortho(float(targetW_), float(targetH_)), false);
    FlushOver(Ortho(float(targetW_), float(targetH_)));
}

// The target keeps the size Render gave it. If the window has changed size since, the blit
// stretches the picture to the new one.
void GlRenderer::Finish(const RenderSystem& frame) {
    window_->MakeCurrent();
    const int w = window_->pixelWidth(), h = window_->pixelHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, targetW_, targetH_);
    // Fades cover everything, the overlay UI included.
    flat_.clear();
    // The corners are already in clip space, hence the identity matrix below. Corners 0, 1, 2 and
    // 0, 2, 3 make the two triangles of each quad, and later fades blend over earlier ones.
    for (const Color& k : frame.screenQuads()) {
        for (const float* p : {kQuad[0], kQuad[1], kQuad[2], kQuad[0], kQuad[2], kQuad[3]})
            flat_.push_back({p[0], p[1], 0, k.r, k.g, k.b, k.a});
    }
    FlushFlat(Matrix4x4::identity(), false);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->Swap();
    // A count above zero is what lets FrameSize and SaveScreenshot report a finished frame.
    ++framesDrawn_;
}

// Draws one camera's view in a fixed order: background, meshes, effects, world canvases, then
// graphics that ignore depth. Meshes write the depth that the effects and canvases are tested
// against, so they have to come first.
void GlRenderer::DrawCamera(const RenderSystem& frame, Camera& cam, int w, int h) {
    // The camera's pixels follow the window, so its screen-point questions match what is drawn.
    cam.pixelWidth = w;
    cam.pixelHeight = h;
    // A skybox camera wipes the colour and so hides what earlier cameras drew; another camera
    // clears depth alone and draws over their picture.
    if (cam.clearToSkybox) {
        const RenderSettings::Values& settings = const_cast<RenderSystem&>(frame).settings();
        Color sky = SkyColor(settings);
        glClearColor(sky.r, sky.g, sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (settings.skybox && sky_->Draw(cam, *settings.skybox, sky)) ++drawCalls_;
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Everything is drawn relative to the eye, so what is near it keeps its precision however far
    // from the world's origin the eye is.
    eye_ = EyeSpace(*cam.transform());
    // Both members outlive this statement on purpose: ToDrawn and PixelsPerUnit read them while
    // canvases are collected, so they must belong to the camera being drawn.
    eyeViewProj_ = cam.projectionMatrix() * eye_.view();
    const Matrix4x4& viewProj = eyeViewProj_;

    int instances = 0;
    drawCalls_ += meshes_->Draw(frame, cam, eye_, viewProj, instances);
    meshInstances_ += instances;

    // Lines, trails and particles blend over the meshes without hiding each other.
    flat_.clear();
    // Effects are built in world space, so they get the eye's world position; the loop after them
    // moves the finished vertices to eye space.
    const Vector3 eye = cam.transform()->position();
    const Vector3 up = cam.transform()->up();
    for (Renderer* r : frame.renderers()) {
        if (!r->isActiveAndEnabled() || !(cam.cullingMask & (1 << r->gameObject()->layer()))) continue;
        // A line inside a canvas is drawn with the canvas, over the graphics before it.
        if (r->kind() == typeid(LineRenderer) && !r->GetComponentInParent<Canvas>())
            EffectGeometry::AddLine(static_cast<const LineRenderer&>(*r), eye, flat_);
        else if (r->kind() == typeid(TrailRenderer))
            EffectGeometry::AddTrail(static_cast<const TrailRenderer&>(*r), eye, flat_);
    }
    for (ParticleSystem* p : frame.particleSystems()) {
        if (p->isActiveAndEnabled() && (cam.cullingMask & (1 << p->gameObject()->layer())))
            EffectGeometry::AddParticles(*p, eye, up, flat_);
    }
    // At this point flat_ holds world-space vertices alone. Canvas vertices come out of ToDrawn
    // already in eye space and are added after this loop, or they would be moved twice.
    for (FlatVertex& v : flat_) {
        const Vector3 p = eye_.PointToEye({v.x, v.y, v.z});
        v.x = p.x, v.y = p.y, v.z = p.z;
    }
    // Effects are tested against the meshes but write no depth, so an overlapping particle drawn
    // later is still blended in.
    glDepthMask(GL_FALSE);
    FlushFlat(viewProj, true);
    glDepthMask(GL_TRUE);

    // World-space canvases by sorting order, then far to near, tested against the scene's depth
    // but not writing it: a label lies in its panel's plane, and written depth would let the panel
    // hide parts of it. A cursor's canvas sorts above the panels it moves over, wherever its own
    // origin lies.
    worldCanvases_.clear();
    for (Canvas* c : Canvas::allCanvases()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode == RenderMode::WorldSpace &&
            c->eventCamera() == &cam)
            worldCanvases_.emplace_back((c->transform()->position() - eye).sqrMagnitude(), c);
    }
    // Squared distances order the same as distances and save the root. Canvases of order 0 at
    // squared distances 9 and 4 and one of order 1 at 25 are drawn as 9, 4, 25: sorting order
    // decides before distance.
    InsertionSort(worldCanvases_, [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first > b.first;
    });
    flat_.clear();
    // Set just while world canvases are collected. PixelsPerUnit projects labels through it, and
    // CollectGraphics draws lines inside canvases when it is not null.
    textCamera_ = &cam;
    for (const auto& [distance, c] : worldCanvases_) CollectCanvas(*c);
    textCamera_ = nullptr;
    glDepthMask(GL_FALSE);
    FlushFlat(viewProj, true);
    glDepthMask(GL_TRUE);
    FlushOver(viewProj);
}

// Draws the held-back graphics without a depth test. It must follow FlushFlat: the swap hands
// flat_'s storage to over_, and anything still in it would turn up in the next over pass.
void GlRenderer::FlushOver(const Matrix4x4& viewProj) {
    if (over_.empty()) return;
    flat_.swap(over_);  // both keep their storage
    flatRuns_.swap(overRuns_);
    FlushFlat(viewProj, false);
}

namespace {
// A material whose UI depth test always passes (or is off) puts its graphic over the scene.
bool DrawsOver(const Graphic& g) {
    // Without a material, or without the depth property, the graphic takes the normal depth-tested
    // path. The property is stored as a float and holds a DepthCompare value.
    const Material* m = g.material.get();
    if (!m || !m->HasProperty(Graphic::kDepthTestProperty)) return false;
    const auto test = DepthCompare(int(m->GetFloat(Graphic::kDepthTestProperty)));
    return test == DepthCompare::Always || test == DepthCompare::Disabled;
}
}  // namespace

// Sets the mode the whole walk depends on. The overlay pose is read once per canvas, and
// overlayRoot_ is where ToDrawn stops climbing.
void GlRenderer::CollectCanvas(Canvas& canvas) {
    collectingOverlay_ = canvas.renderMode == RenderMode::ScreenSpaceOverlay;
    overlayRoot_ = canvas.transform();
    if (collectingOverlay_) overlayPose_ = canvas.OverlayPose();
    CollectGraphics(*canvas.transform());
}

// Walks the hierarchy depth first, adding an object's own shapes before its children's. As the
// flush keeps this order, later siblings also lie over earlier ones. An inactive object ends the
// walk for its whole subtree.
void GlRenderer::CollectGraphics(Transform& t) {
    GameObject* go = t.gameObject();
    if (!go->activeInHierarchy()) return;
    // graphics_ is one scratch list shared by all levels of the recursion, so the loop over it has
    // to finish before the children are visited.
    go->GetComponents(graphics_);
    // Children are drawn over their parents, so a label shows on its button.
    for (Graphic* g : graphics_) {
        if (!g->isActiveAndEnabled() || !g->rectTransform()) continue;
        std::vector<FlatVertex>& out = DrawsOver(*g) ? over_ : flat_;
        if (g->kind() == typeid(Text))
            AddText(*g, out);
        else
            AddQuad(*g, out);
    }
    // Widgets with shapes of their own add them after the object's graphics, so they lie on its
    // background. They go to flat_ whatever the material says about depth.
    if (const ProgressBar* bar = go->GetComponent<ProgressBar>(); bar && bar->isActiveAndEnabled())
        AddBar(*bar, flat_);
    // A table draws its own header and rows over its graphic.
    if (const Table* table = go->GetComponent<Table>(); table && table->isActiveAndEnabled() && table->rendering())
        AddTable(*table, flat_);
    if (const ListView* list = go->GetComponent<ListView>(); list && list->isActiveAndEnabled())
        AddListView(*list, flat_);
    if (const ListBox* list = go->GetComponent<ListBox>(); list && list->isActiveAndEnabled())
        AddListBox(*list, flat_);
    if (const Slider* slider = go->GetComponent<Slider>(); slider && slider->isActiveAndEnabled())
        AddSlider(*slider, flat_);
    if (const LineRenderer* line = go->GetComponent<LineRenderer>(); line && line->isActiveAndEnabled() && textCamera_) {
        // Marks where the line's vertices begin, because those before it are already in eye space
        // and must not be converted again.
        const size_t from = flat_.size();
        EffectGeometry::AddLine(*line, textCamera_->transform()->position(), flat_);
        for (size_t i = from; i < flat_.size(); ++i) {
            const Vector3 p = eye_.PointToEye({flat_[i].x, flat_[i].y, flat_[i].z});
            flat_[i].x = p.x, flat_[i].y = p.y, flat_[i].z = p.z;
        }
    }
    for (Transform* child : t.children()) {
        if (child) CollectGraphics(*child);
    }
}

// Gives the matrix from an object's local space to the space being drawn: eye space for world
// canvases, screen pixels for overlays.
Matrix4x4 GlRenderer::ToDrawn(const Transform& t) const {
    if (!collectingOverlay_) return eye_.LocalToEye(t);
    // The overlay's pose on the screen and the local poses below it: where the canvas was carried
    // since it was last fitted does not move what is drawn.
    Matrix4x4 m = Matrix4x4::identity();
    // Each parent is multiplied on the left on the way up: for a label L in a panel P under the
    // root, m is L, then P * L, and the result is overlayPose_ * P * L. The root's own local pose
    // takes no part.
    for (const Transform* at = &t; at && at != overlayRoot_; at = at->parent())
        m = Matrix4x4::TRS(at->localPosition(), at->localRotation(), at->localScale()) * m;
    return overlayPose_ * m;
}

// Adds a graphic as two triangles, in the plain colour or with its picture. Images and raw images
// may name a picture; other kinds are plain rectangles.
void GlRenderer::AddQuad(const Graphic& g, std::vector<FlatVertex>& out) {
    const RectTransform* rt = g.rectTransform();
    const Rect r = rt->rect();
    float fill = 1;
    unsigned picture = 0;
    Rect uv{0, 0, 1, 1};
    if (g.kind() == typeid(Image)) {
        const Image& image = static_cast<const Image&>(g);
        fill = image.fillAmount();
        if (!image.sprite.empty()) picture = UiTexture(image.sprite);
    } else if (g.kind() == typeid(RawImage)) {
        const RawImage& raw = static_cast<const RawImage&>(g);
        if (!raw.texture.empty()) picture = UiTexture(raw.texture);
        uv = raw.uvRect;
    }
    // Returning before anything is pushed means that an empty or fully transparent graphic leaves
    // no vertices and no texture run.
    if (fill <= 0 || g.drawnColor().a <= 0) return;
    const Matrix4x4 m = ToDrawn(*rt->transform());
    // Corners a, b, c, d run bottom left, top left, top right, bottom right, and fill shortens the
    // right side alone. The triangles are a, b, c and a, c, d.
    const Vector3 a = m.MultiplyPoint3x4({r.xMin(), r.y, 0});
    const Vector3 b = m.MultiplyPoint3x4({r.xMin(), r.y + r.height, 0});
    const Vector3 c = m.MultiplyPoint3x4({r.xMin() + r.width * fill, r.y + r.height, 0});
    const Vector3 d = m.MultiplyPoint3x4({r.xMin() + r.width * fill, r.y, 0});
    const Color k = g.drawnColor();
    // Texture 0 stands for no picture, which is also what UiTexture returns when a file does not
    // load, so such a graphic shows as a rectangle in its colour.
    if (!picture) {
        for (const Vector3& p : {a, b, c, a, c, d}) out.push_back({p.x, p.y, p.z, k.r, k.g, k.b, k.a});
        return;
    }
    // The picture's quad samples its own texture; what follows goes back to the atlas.
    std::vector<TextureRun>& runs = RunsOf(out);
    // With a picture of texture 7 in vertices 6 to 11, the runs are {6, 7} and {12, 0}. If the
    // next quad uses 7 again, the empty {12, 0} is removed and the first run simply goes on, so
    // both share one draw; with texture 9, {12, 9} is added instead.
    if (!runs.empty() && runs.back().start == out.size()) runs.pop_back();  // nothing drawn in it
    if (runs.empty() || runs.back().texture != picture) runs.push_back({out.size(), picture});
    // Cutting u by the same fraction as the width crops the picture rather than squeezing it: at
    // fill 0.25 a 200 wide image is 50 wide and shows its left quarter.
    const float u0 = uv.x, u1 = uv.x + uv.width * fill, v0 = uv.y, v1 = uv.y + uv.height;
    const struct {
        Vector3 p;
        float u, v;
    } corners[6] = {{a, u0, v0}, {b, u0, v1}, {c, u1, v1}, {a, u0, v0}, {c, u1, v1}, {d, u1, v0}};
    for (const auto& q : corners) out.push_back({q.p.x, q.p.y, q.p.z, k.r, k.g, k.b, k.a, q.u, q.v});
    runs.push_back({out.size(), 0});
}

unsigned GlRenderer::UiTexture(std::string_view path) {
    auto it = uiTextureByPath_.find(path);
    if (it == uiTextureByPath_.end()) {
        // Looked up once per path: a picture that does not load stays untextured.
        std::shared_ptr<Texture> t = Texture::Load(path);
        it = uiTextureByPath_.emplace(std::string(path), t ? uiTextures_->Get(t) : 0u).first;
    }
    return it->second;
}

float GlRenderer::PixelsPerUnit(const RectTransform& rt, const Matrix4x4& toDrawn) const {
    // Glyphs are rasterised at the size they are seen: overlay canvases are laid out in pixels
    // times their scale; world-space ones as the camera drawing them projects the label.
    float ppu = 1;
    // Measures how far one local unit, stepped along x from the middle of the rectangle, reaches
    // on the screen.
    const Vector2 mid = rt.rect().center();
    const Vector3 a = toDrawn.MultiplyPoint3x4({mid.x, mid.y, 0});
    const Vector3 b = toDrawn.MultiplyPoint3x4({mid.x + 1, mid.y, 0});
    if (collectingOverlay_) {
        ppu = (b - a).magnitude();
    } else if (textCamera_) {
        const Vector4 ca = eyeViewProj_ * Vector4{a.x, a.y, a.z, 1}, cb = eyeViewProj_ * Vector4{b.x, b.y, b.z, 1};
        // A point at or behind the eye has no usable projection, so the scale stays 1. Otherwise
        // dividing by w gives a range of -1 to 1, two units across the view, hence the half: a
        // difference of 0.01 on a 1920 wide view is 9.6 pixels.
        if (ca.w > 0 && cb.w > 0) {
            const float dx = (cb.x / cb.w - ca.x / ca.w) * 0.5f * float(textCamera_->pixelWidth);
            const float dy = (cb.y / cb.w - ca.y / ca.w) * 0.5f * float(textCamera_->pixelHeight);
            ppu = std::hypot(dx, dy);
        }
    }
    return ppu;
}

// CollectGraphics has checked that the graphic's kind is Text, which the cast relies on. One
// matrix serves both the placing and the size estimate.
void GlRenderer::AddText(const Graphic& g, std::vector<FlatVertex>& out) {
    const Matrix4x4 m = ToDrawn(*g.rectTransform()->transform());
    text_->Append(static_cast<const Text&>(g), m, PixelsPerUnit(*g.rectTransform(), m), out);
}

// The track is added first and the filled part over it; at a fraction of zero the track stands
// alone.
void GlRenderer::AddBar(const ProgressBar& bar, std::vector<FlatVertex>& out) {
    const RectTransform* rt = bar.gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->rect();
    const Matrix4x4 m = ToDrawn(*rt->transform());
    // A faint track the whole width, so an empty bar still shows where it is, and the filled
    // part in a pale cyan that reads on the dark monitor faces.
    auto add = [&](float width, Color k) {
        const Vector3 a = m.MultiplyPoint3x4({r.xMin(), r.y, 0});
        const Vector3 b = m.MultiplyPoint3x4({r.xMin(), r.y + r.height, 0});
        const Vector3 c = m.MultiplyPoint3x4({r.xMin() + width, r.y + r.height, 0});
        const Vector3 d = m.MultiplyPoint3x4({r.xMin() + width, r.y, 0});
        for (const Vector3& p : {a, b, c, a, c, d}) out.push_back({p.x, p.y, p.z, k.r, k.g, k.b, k.a});
    };
    add(r.width, {0.55f, 0.7f, 0.8f, 0.18f});
    if (const float f = bar.fraction(); f > 0) add(r.width * f, {0.55f, 0.88f, 1, 0.9f});
}

void GlRenderer::AddSlider(const Slider& slider, std::vector<FlatVertex>& out) {
    const RectTransform* rt = slider.rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Matrix4x4 m = ToDrawn(*rt->transform());
    // As a progress bar: a faint track and the part up to the value, dimmer when it takes no
    // presses; a bright handle at the value.
    const float span = slider.maxValue() - slider.minValue();
    // Where the value lies between the ends, kept to 0 to 1: with a range of 10 to 30, a value of
    // 15 gives 0.25. An empty or reversed range counts as 0, which avoids the division.
    const float f = span > 0 ? std::clamp((slider.value() - slider.minValue()) / span, 0.0f, 1.0f) : 0.0f;
    const float dim = slider.interactable ? 1.0f : 0.45f;
    auto add = [&](float from, float to, float inset, Color k) {
        const Vector3 a = m.MultiplyPoint3x4({r.xMin() + from, r.y + inset, 0});
        const Vector3 b = m.MultiplyPoint3x4({r.xMin() + from, r.y + r.height - inset, 0});
        const Vector3 c = m.MultiplyPoint3x4({r.xMin() + to, r.y + r.height - inset, 0});
        const Vector3 d = m.MultiplyPoint3x4({r.xMin() + to, r.y + inset, 0});
        for (const Vector3& p : {a, b, c, a, c, d}) out.push_back({p.x, p.y, p.z, k.r, k.g, k.b, k.a});
    };
    // Insetting by 30 % at top and bottom leaves a track 40 % of the height, while the handle is
    // full height and half as wide as it is high.
    const float inset = r.height * 0.3f, handle = r.height * 0.5f;
    add(0, r.width, inset, {0.55f, 0.7f, 0.8f, 0.18f});
    if (f > 0) add(0, r.width * f, inset, {0.35f * dim, 0.6f * dim, 0.8f * dim, 0.9f});
    // Holds the handle inside the track at both ends: on a slider 100 wide and 20 high the handle
    // is 10 wide, so its centre stays between 5 and 95.
    const float at = std::clamp(r.width * f, handle / 2, r.width - handle / 2);
    add(at - handle / 2, at + handle / 2, 0, {0.75f * dim, 0.9f * dim, 1.0f * dim, 1});
}

// Rows in light text, the selected one on a bar of the selection blue; the font fills 60 % of a
// row, with a sixth of a row of margin on the left. `label(i)` is what row i shows.
template <class List, class Label>
void GlRenderer::AddListRows(const List& list, Label label, std::vector<FlatVertex>& out) {
    const RectTransform* rt = list.rectTransform();
    if (!rt || list.items().empty()) return;
    const Rect r = rt->rect();
    const Matrix4x4 m = ToDrawn(*rt->transform());
    const float ppu = PixelsPerUnit(*rt, m);
    const Color text{0.93f, 0.93f, 0.93f, 1}, bar{0.2f, 0.42f, 0.7f, 1};
    const float fontSize = list.itemHeight * 0.6f, margin = list.itemHeight / 6;
    for (int i = 0; i < int(list.items().size()); ++i) {
        const Rect row = list.ItemRect(i);
        // y points up and rows run downwards, so the first row below the foot ends the loop. The
        // half unit forgives rounding: with the foot at 0, a row at -0.3 is still drawn and one at
        // -1 is not.
        if (row.y < r.y - 0.5f) break;  // rows past the foot are not shown
        // The bar goes in before the row's text, so the text lies on top. A selected index outside
        // the list matches no row and gives no bar.
        if (i == list.selectedIndex()) {
            const Vector3 a = m.MultiplyPoint3x4({row.xMin(), row.y, 0});
            const Vector3 b = m.MultiplyPoint3x4({row.xMin(), row.yMax(), 0});
            const Vector3 c = m.MultiplyPoint3x4({row.xMax(), row.yMax(), 0});
            const Vector3 d = m.MultiplyPoint3x4({row.xMax(), row.y, 0});
            for (const Vector3& p : {a, b, c, a, c, d}) out.push_back({p.x, p.y, p.z, bar.r, bar.g, bar.b, bar.a});
        }
        // The label may live in a buffer that the next row overwrites, as in AddListView, so the
        // block is appended before label is called again.
        const TextBlock block{label(i), noRuns_, m, Rect{row.x + margin, row.y, row.width - 2 * margin, row.height},
                              fontSize, TextAnchor::MiddleLeft, text, Color::white(), false, false, true};
        text_->Append(block, ppu, out);
    }
}

void GlRenderer::AddListBox(const ListBox& list, std::vector<FlatVertex>& out) {
    // The return type is spelled out so that the lambda hands back the list's own string instead
    // of a copy.
    AddListRows(list, [&list](int i) -> const std::string& { return list.items()[size_t(i)]; }, out);
}

void GlRenderer::AddTable(const Table& table, std::vector<FlatVertex>& out) {
    const RectTransform* rt = table.rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Matrix4x4 m = ToDrawn(*rt->transform());
    const float ppu = PixelsPerUnit(*rt, m);
    // Header titles bold and a little dimmer than the rows; a quarter of the font size of margin
    // on each side of a cell, as the column widths allow for.
    const Color header{0.75f, 0.82f, 0.9f, 1}, cellColor{0.93f, 0.93f, 0.93f, 1};
    const float margin = table.fontSize * 0.25f;
    // Lays one row out from left to right. cellText gives a pointer to a column's text, or null
    // when there is none, which lets the header and the data rows share this code.
    auto addRow = [&](Rect row, auto cellText, bool isHeader, Color color) {
        float x = r.xMin();
        for (int c = 0; c < int(table.columns().size()); ++c) {
            const float w = table.ColumnWidth(c);
            const std::string* cell = cellText(c);
            if (cell && !cell->empty()) {
                const TextAlign a = table.columns()[size_t(c)].alignment;
                const TextAnchor anchor = a == TextAlign::Right    ? TextAnchor::MiddleRight
                                          : a == TextAlign::Center ? TextAnchor::MiddleCenter
                                                                   : TextAnchor::MiddleLeft;
                const TextBlock block{*cell, noRuns_, m, Rect{x + margin, row.y, w - 2 * margin, row.height},
                                      table.fontSize, anchor, color, Color::white(), isHeader, false, false};
                text_->Append(block, ppu, out);
            }
            // Advances past empty and missing cells too, so the columns after them stay in line
            // with the header.
            x += w;
        }
    };
    // The header takes the top row's height: in a table whose top is at 300 with rows of 20 it
    // spans 280 to 300.
    const Rect head{r.x, r.yMax() - table.rowHeight, r.width, table.rowHeight};
    addRow(head, [&](int c) { return &table.columns()[size_t(c)].title; }, true, header);
    for (int i = 0; i < int(table.rows().size()); ++i) {
        const Rect row = table.RowRect(i);
        if (row.y < r.y - 0.5f) break;  // rows past the foot are not shown
        const TableRow& data = table.rows()[size_t(i)];
        // A row may have fewer cells than there are columns; the missing ones come back as null
        // and are left blank.
        addRow(row, [&](int c) { return size_t(c) < data.cells.size() ? &data.cells[size_t(c)] : nullptr; }, false,
               data.hasColor ? data.color : cellColor);
    }
}

void GlRenderer::AddListView(const ListView& list, std::vector<FlatVertex>& out) {
    // A rich-text list is drawn without its markup (that copy is made each frame).
    std::string plain;
    AddListRows(
        list,
        [&](int i) -> const std::string& {
            if (!list.richText) return list.items()[size_t(i)];
            plain = list.plainItem(i);
            return plain;
        },
        out);
}

// Draws what flat_ holds and empties it together with its runs. An empty list returns before any
// GL state is touched. Depth writing is not set here, so callers choose the mask themselves.
void GlRenderer::FlushFlat(const Matrix4x4& viewProj, bool depthTest) {
    if (flat_.empty()) return;
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        // Accepts equal depth, so a flat shape lying exactly on a mesh's surface still shows.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glUseProgram(flatProgram_);
    SetMatrix(flatViewProj_, viewProj);
    glUniform1i(flatAtlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_->texture());
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    // Storage grows to the vector's capacity, so frames of similar size reuse the same buffer and
    // just refill it.
    if (flat_.size() > flatCapacity_) {
        flatCapacity_ = flat_.capacity();
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flatCapacity_ * sizeof(FlatVertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(flat_.size() * sizeof(FlatVertex)), flat_.data());
    // One draw per run of one texture, in order, so pictures stay under what is drawn after them.
    size_t from = 0;
    unsigned texture = 0;
    // One turn more than there are runs, so that the last turn draws the tail. With 18 vertices
    // and the runs {6, 7} and {12, 0}, it draws 0 to 6 from the atlas, 6 to 12 with texture 7 and
    // 12 to 18 from the atlas again.
    for (size_t i = 0; i <= flatRuns_.size(); ++i) {
        const size_t to = i < flatRuns_.size() ? std::min(flatRuns_[i].start, flat_.size()) : flat_.size();
        if (to > from) {
            glBindTexture(GL_TEXTURE_2D, texture ? texture : font_->texture());
            glDrawArrays(GL_TRIANGLES, GLint(from), GLsizei(to - from));
            ++drawCalls_;
        }
        if (i < flatRuns_.size()) {
            // from never moves backwards, so no vertex is drawn twice; a run of no length draws
            // nothing and just changes the texture.
            from = std::max(from, to);
            texture = flatRuns_[i].texture;
        }
    }
    flat_.clear();
    flatRuns_.clear();
}

// Reports the off-screen target's size, not the window's, and 0 by 0 with false until the first
// Finish.
bool GlRenderer::FrameSize(int& width, int& height) const {
    width = framesDrawn_ ? targetW_ : 0;
    height = framesDrawn_ ? targetH_ : 0;
    return framesDrawn_ > 0;
}

// Reads the off-screen target, whose contents outlast the swap, so the picture has the target's
// size and includes the fades that Finish drew.
bool GlRenderer::SaveScreenshot(const std::string& path, std::string& why) const {
    if (framesDrawn_ == 0) {
        why = "no frame drawn yet";
        return false;
    }
    window_->MakeCurrent();
    std::vector<unsigned char> pixels(size_t(targetW_) * size_t(targetH_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Asks for rows without padding, which matches the buffer's size and the stride of targetW_ *
    // 4 given to the PNG writer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetW_, targetH_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; PNG rows at the top.
    stbi_flip_vertically_on_write(1);
    // The flip set above is a global switch in stb_image_write and stays on for later images
    // written by the program.
    if (!stbi_write_png(path.c_str(), targetW_, targetH_, 4, pixels.data(), targetW_ * 4)) {
        why = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace plat
