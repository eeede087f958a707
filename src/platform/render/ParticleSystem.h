#pragma once
// A particle effect's settings and play state. Headless no particle exists, but the clock does:
// a system that does not loop stops emitting after `duration` and stops playing once its last
// particles would have lived out `startLifetime`.
#include "platform/engine/core/Component.h"
#include "platform/math/Color.h"

namespace plat {

class ParticleSystem : public Behaviour {
public:
    KORVANE_COMPONENT(ParticleSystem)
    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the system becomes enabled
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    // Start rotation in radians: about the view axis, or about each axis when startRotation3D.
    bool startRotation3D = false;
    float startRotationX = 0, startRotationY = 0, startRotationZ = 0;
    float startRotation() const { return startRotationZ; }
    void set_startRotation(float radians) { startRotationZ = radians; }
    float emissionRate = 10;  // particles per second
    bool emissionEnabled = true;

    // These act on the child systems too unless asked not to, as effects are built from several.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);   // emission ends; live particles fade out
    void Clear(bool withChildren = true);  // live particles vanish

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Not playing and no particle left.
    bool isStopped() const;
    // Seconds into the current cycle.
    float time() const;

    // Moves the clock on by dt game seconds (the render system calls it each frame).
    void Simulate(float dt);

    // For a renderer that draws the particles: seconds since Play, and the window of emission
    // times whose particles can still show (from the last Clear to the end of emission or now).
    double elapsed() const { return elapsed_; }
    double emittedFrom() const { return clearedAt_; }
    double emittedUntil() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayOne();
    void StopOne();
    void ClearOne();

    bool playing_ = false;
    double elapsed_ = 0;     // since Play
    double aliveUntil_ = 0;  // once stopped: when the last particle dies
    double stoppedAt_ = 0;   // once stopped: when emission ended
    double clearedAt_ = 0;
    bool registered_ = false;
    friend class RenderSystem;
    int renderSlot_ = -1;  // place on the render system's list
};

}  // namespace plat
