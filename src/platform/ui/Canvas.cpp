/*
 * Places overlay canvases on the screen and answers which canvases and cameras belong together.
 * Enabling a canvas adds it to the UI system's list, which the static lookups read, and then fits
 * it. Screen size and scaler decide the scale, and both the fit and the overlay pose are built
 * from that.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace {

// Shared by all canvases; it counts only when both sides are above zero.
Vector2 g_screen{};
}  // namespace

void Canvas::DescribeFields(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // Each canvas found higher up replaces the last, so the topmost wins; with none above, the
        // canvas is its own root.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    return root;
}

Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

float Canvas::scaleFactor() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return 1;
    auto* s = GetComponent<CanvasScaler>();
    // A disabled scaler counts as none.
    return s && s->enabled() ? s->ScaleFor(screenSize()) : 1;
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

const std::vector<Canvas*>& Canvas::allCanvases() {
    // Gives callers a valid empty list to refer to when there is no world or UI system.
    static const std::vector<Canvas*> none;
    World* w = World::CurrentOrNull();
    UiSystem* ui = w ? w->FindSystem<UiSystem>() : nullptr;
    return ui ? ui->canvases() : none;
}

std::vector<Canvas*> Canvas::WithCamera(const Camera* camera) {
    std::vector<Canvas*> out;
    for (Canvas* c : allCanvases()) {
        // Without the null test, a null camera would match canvases that have no world camera set.
        if (camera && c->worldCamera.get() == camera) out.push_back(c);
    }
    return out;
}

Vector2 Canvas::screenSize() {
    if (g_screen.x > 0 && g_screen.y > 0) return g_screen;
    if (Camera* cam = Camera::main()) return {float(cam->pixelWidth), float(cam->pixelHeight)};
    return {1920, 1080};
}

void Canvas::SetScreenSize(Vector2 pixels) {
    g_screen = pixels;
}

Matrix4x4 Canvas::OverlayPose() const {
    const Vector2 screen = screenSize();
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
    const float s = scaleFactor();
    // With a 1920 x 1080 screen, a centred pivot and scale 2, the canvas origin lands at pixel
    // (960, 540) and one unit covers 2 pixels.
    return Matrix4x4::TRS({screen.x * pivot.x, screen.y * pivot.y, 0}, Quaternion::identity(), {s, s, s});
}

void Canvas::FitToScreen() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    Vector2 screen = screenSize();
    float s = scaleFactor();
    // Dividing by the scale cancels the scaling below: 1920 x 1080 at scale 2 gives 960 x 540
    // units, which again cover 1920 x 1080 pixels.
    rt->set_sizeDelta({screen.x / s, screen.y / s});
    Transform* t = transform();
    Vector3 pos{screen.x * rt->pivot().x, screen.y * rt->pivot().y, 0};
    // Position, rotation and scale are written only when they differ, so refitting a canvas
    // already in place does not set them again.
    if (t->position() != pos) t->set_position(pos);
    if (t->rotation() != Quaternion::identity()) t->set_rotation(Quaternion::identity());
    Vector3 scale{s, s, s};
    if (t->localScale() != scale) t->set_localScale(scale);
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Of(this)) ui->Add(this);
    FitToScreen();
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Of(this)) ui->Remove(this);
}

void Canvas::OnDestroy() {
    // However it goes, a destroyed canvas leaves the list the UI walks every frame.
    if (UiSystem* ui = UiSystem::Of(this)) ui->Remove(this);
}

void Canvas::Register(TypeRegistry& types) {
    plat::Register<Canvas>(types, &Canvas::DescribeFields);
}

}  // namespace plat
