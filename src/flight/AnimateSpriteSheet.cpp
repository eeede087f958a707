#include "flight/AnimateSpriteSheet.h"

#include "core/RoundRobin.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Renderer.h"

using namespace plat;

void AnimateSpriteSheet::Register(TypeRegistry& types) {
    plat::Register<AnimateSpriteSheet>(types, [](TypeBuilder<AnimateSpriteSheet>& t) {
        t.Field("Columns", &AnimateSpriteSheet::Columns);
        t.Field("Rows", &AnimateSpriteSheet::Rows);
        t.Field("FramesPerSecond", &AnimateSpriteSheet::FramesPerSecond);
        t.Field("RunOnce", &AnimateSpriteSheet::RunOnce);
    });
}

void AnimateSpriteSheet::Start() {
    if (RoundRobin* rr = RoundRobin::instance) rr->animateSpriteSheet.Add(this);
    renderer_ = GetComponent<Renderer>();
    if (!renderer_) return;
    // material() makes and assigns the renderer's own copy.
    if (const auto m = renderer_->material())
        m->SetTextureScale("_MainTex", {1.0f / float(Columns), 1.0f / float(Rows)});
    lastChange_ = Time::time;
    Show();
}

// A pooled effect is shown again from its first frame: carrying on from wherever the sheet had
// got to would open a fresh explosion on a frame of smoke.
void AnimateSpriteSheet::OnEnable() {
    column_ = row_ = 0;
    lastChange_ = Time::time;
    Show();
}

void AnimateSpriteSheet::UpdateRR() {
    if (!renderer_) return;
    const double now = Time::time;
    if (now - lastChange_ < 1.0 / double(FramesPerSecond)) return;
    lastChange_ = now;
    // Counted in whole frames: summed fractions of 1/Columns end a row a step early or late
    // depending on the precision they are summed in.
    if (++column_ >= Columns) {
        column_ = 0;
        if (++row_ >= Rows) row_ = 0;
    }
    Show();
}

void AnimateSpriteSheet::Show() {
    if (!renderer_) return;
    if (const auto m = renderer_->material()) m->SetTextureOffset("_MainTex", {offsetX(), offsetY()});
}

void AnimateSpriteSheet::OnDestroy() {
    if (RoundRobin* rr = RoundRobin::instance) rr->animateSpriteSheet.Remove(this);
}
