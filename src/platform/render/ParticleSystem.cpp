/*
 * Runs a particle effect as a clock and a few time marks, without storing particles. Enabling puts
 * the system on the world's RenderSystem list, and Simulate then advances elapsed_ until the last
 * emitted particle would have died. Play, Stop and Clear walk the object tree and apply PlayOne,
 * StopOne or ClearOne to the systems they find. A renderer can work out the visible particles from
 * elapsed and the emittedFrom to emittedUntil window.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"

namespace plat {
namespace {

// This object's system and those below it, without collecting them anywhere.
template <class F>
void ForTree(Transform* t, bool withChildren, F&& f) {
    if (auto* ps = t->gameObject()->GetComponent<ParticleSystem>()) f(*ps);
    if (!withChildren) return;
    for (Transform* c : t->children()) ForTree(c, true, f);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    // OnDisable resets registered_, so this acts only when the system dies while still listed.
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<RenderSystem>()) sys->Remove(this);
    }
}

void ParticleSystem::OnEnable() {
    if (gameObject_ && gameObject_->world()) {
        gameObject_->world()->System<RenderSystem>().Add(this);
        registered_ = true;
    }
    if (playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    // Stop comes first because it sets aliveUntil_ ahead by a lifetime, which Clear then cuts back
    // to now. The other way round, the system would still count as having live particles.
    StopOne();
    ClearOne();
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<RenderSystem>()) sys->Remove(this);
    }
    registered_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(transform(), withChildren, [](ParticleSystem& p) { p.PlayOne(); });
}
void ParticleSystem::Stop(bool withChildren) {
    ForTree(transform(), withChildren, [](ParticleSystem& p) { p.StopOne(); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForTree(transform(), withChildren, [](ParticleSystem& p) { p.ClearOne(); });
}

// Does nothing while already playing, so a repeated Play does not restart the cycle. stoppedAt_
// may keep its old value, as emittedUntil reads it only when not playing.
void ParticleSystem::PlayOne() {
    if (playing_ || !isActiveAndEnabled()) return;
    playing_ = true;
    elapsed_ = 0;
    aliveUntil_ = 0;
    clearedAt_ = 0;
}

void ParticleSystem::StopOne() {
    if (!playing_) return;
    playing_ = false;
    // With duration and startLifetime both 5, stopping a single-cycle system at 7 seconds gives an
    // emission end of 5 and a last death at 10. A looping one gives 7 and 12.
    const double emitEnd = loop ? elapsed_ : std::min(elapsed_, double(duration));
    aliveUntil_ = emitEnd + double(std::max(0.0f, startLifetime));
    stoppedAt_ = emitEnd;
}

// While playing this just moves the start of the emission window to now, and later particles still
// show. Once stopped it also ends the fade-out at once.
void ParticleSystem::ClearOne() {
    aliveUntil_ = std::min(aliveUntil_, elapsed_);
    clearedAt_ = elapsed_;
}

double ParticleSystem::emittedUntil() const {
    if (!playing_) return stoppedAt_;
    // -1 lies before any emittedFrom, which is never negative, so the window is empty.
    if (!emissionEnabled) return -1;
    return loop ? elapsed_ : std::min(elapsed_, double(duration));
}

bool ParticleSystem::isEmitting() const {
    return playing_ && emissionEnabled && (loop || elapsed_ < double(duration));
}

bool ParticleSystem::isStopped() const {
    return !playing_ && elapsed_ >= aliveUntil_;
}

float ParticleSystem::time() const {
    // Written as a negation so that NaN is refused along with zero and negative durations. At 12
    // seconds with a duration of 5, a loop reports 2 and a single cycle 5.
    if (!(duration > 0)) return 0;
    return float(loop ? std::fmod(elapsed_, double(duration)) : std::min(elapsed_, double(duration)));
}

void ParticleSystem::Simulate(float dt) {
    // The clock keeps running after a stop until the last particle is gone, then stands still
    // until the next Play.
    if (!(dt > 0) || isStopped()) return;
    elapsed_ += dt;
    if (playing_ && !loop) {
        // The cycle ran out: the system ends with the last particle it emitted.
        const double end = double(std::max(0.0f, duration)) + double(std::max(0.0f, startLifetime));
        if (elapsed_ >= end) {
            playing_ = false;
            // Uses the computed end and not elapsed_, so a long frame does not shift the marks:
            // with duration and lifetime 5, a step to 10.3 still records 10 and 5.
            aliveUntil_ = end;
            stoppedAt_ = double(std::max(0.0f, duration));
        }
    }
}

void ParticleSystem::Register(TypeRegistry& types) {
    plat::Register<ParticleSystem>(types, [](TypeBuilder<ParticleSystem>& t) {
        t.Field("duration", &ParticleSystem::duration);
        t.Field("loop", &ParticleSystem::loop);
        t.Field("playOnAwake", &ParticleSystem::playOnAwake);
        t.Field("startLifetime", &ParticleSystem::startLifetime);
        t.Field("startSpeed", &ParticleSystem::startSpeed);
        t.Field("startSize", &ParticleSystem::startSize);
        t.Field("startColor", &ParticleSystem::startColor);
        t.Field("startRotation3D", &ParticleSystem::startRotation3D);
        t.Field("startRotationX", &ParticleSystem::startRotationX);
        t.Field("startRotationY", &ParticleSystem::startRotationY);
        t.Field("startRotationZ", &ParticleSystem::startRotationZ);
        // A second key for the same member as "startRotationZ".
        t.Field("startRotation", &ParticleSystem::startRotationZ);
        t.Field("emissionRate", &ParticleSystem::emissionRate);
        t.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
    });
}

}  // namespace plat
