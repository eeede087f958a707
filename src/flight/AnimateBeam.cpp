/*
 * Two independent animations share one material: Update sets the texture offset from game time,
 * while Animate starts a coroutine that swaps the main texture. Both reach the material through
 * Mat, which fetches it on first use, so neither depends on Start having run.
 */
#include "flight/AnimateBeam.h"

#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

using namespace plat;

void AnimateBeam::Register(TypeRegistry& types) {
    plat::Register<AnimateBeam>(types, [](TypeBuilder<AnimateBeam>& t) {
        t.Field("tiling", &AnimateBeam::tiling);
        t.Field("BeamFrames", &AnimateBeam::BeamFrames);
        t.Field("FrameStep", &AnimateBeam::FrameStep);
        t.Field("AnimateUV", &AnimateBeam::AnimateUV);
        t.Field("UVTime", &AnimateBeam::UVTime);
        t.Field("initialBeamOffset", &AnimateBeam::initialBeamOffset);
        t.Bind("Animate", &AnimateBeam::Animate);
    });
}

// The line's own copy, taken once: beams of one template must not scroll or step each other.
Material* AnimateBeam::Mat() {
    if (!material_) {
        if (!line_) line_ = GetComponent<LineRenderer>();
        if (line_) material_ = line_->material();
    }
    // Null when the object has no line renderer, so callers check it; the lookup is tried again on
    // the next call.
    return material_.get();
}

void AnimateBeam::Start() {
    Material* m = Mat();
    if (!m) return;
    if (!AnimateUV && !BeamFrames.empty()) Show(0);
    if (tiling != 1) m->SetTextureScale("_MainTex", {tiling, 1});
}

void AnimateBeam::Update() {
    if (!AnimateUV) return;
    if (Material* m = Mat())
        m->SetTextureOffset("_MainTex", {float(Time::time * double(UVTime)) + initialBeamOffset, 0});
}

void AnimateBeam::Animate() {
    if (BeamFrames.size() < 2) return;
    // Two runs at once would both advance frame_ and skip through the frames too fast.
    if (FrameTimerID >= 0) StopCoroutine(RoutineHandle{uint64_t(FrameTimerID)});
    Show(0);
    // Frame 0 is already showing, so four frames need three steps: 1, 2, 3, and the last one
    // stays.
    FrameTimerID = (long long)StartCoroutine(StepFrames(int(BeamFrames.size()) - 1)).id;
}

Routine AnimateBeam::StepFrames(int steps) {
    for (int i = 0; i < steps; ++i) {
        co_await Wait::Seconds(double(FrameStep));
        Show((frame_ + 1) % int(BeamFrames.size()));
    }
    FrameTimerID = -1;
}

void AnimateBeam::Show(int index) {
    frame_ = index;
    if (Material* m = Mat()) m->set_mainTexture(BeamFrames[size_t(index)]);
}
