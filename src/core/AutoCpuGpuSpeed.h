#pragma once
// The headset's CPU and GPU speed governor: the lowest pair of levels that keeps frames above 45
// per second. It climbs one pair after four slow frames within about a second (at most a step a
// half second) and comes down one pair once three seconds have passed without a slow frame and
// without a change. A mission scene gives it its range: the full one in play, the lowest pair in
// the warp and hyper transit scenes. Without a headset it removes itself.
#include <array>

#include "platform/engine/core/Component.h"

class AutoCpuGpuSpeed : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AutoCpuGpuSpeed)

    struct Level {
        int cpu = 0;
        int gpu = 0;
    };

    static constexpr int kTopLevel = 6;
    static constexpr float slowFramePeriod = 1.0f;
    static constexpr int maxSlowFrames = 3;
    static constexpr float dropLevelAfter = 3.0f;
    static constexpr float raiseLevelAfter = 0.5f;
    static constexpr float minFps = 45.0f;  // a frame is slow below this rate

    std::array<Level, kTopLevel + 1> levels{{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 3}}};
    int currentLevel = -1;  // the pair in force; -1 before the first
    int maxLevel = kTopLevel;
    bool highPerformance = false;
    double periodStartTime = 0;
    int slowFramesThisPeriod = 0;
    double lastLevelChangeTime = 0;
    double lastSlowFrameTime = 0;
    double lastFrameTime = 0;
    float storedFrameTime = 0;  // the last frame's duration not yet judged; 0 once judged

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    bool HighPerformance() const { return highPerformance; }
    void set_HighPerformance(bool value);
    void SetLevel(int index);
    void ChangeLevel(bool up);
    // Judges one frame's duration at game time `now` (Update's work, for the stored frame).
    void JudgeFrame(float duration, double now);
};
