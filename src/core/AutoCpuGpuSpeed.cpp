/*
 * Steps the headset's CPU and GPU levels along a table of pairs according to how long frames take.
 * LateUpdate measures a frame, the next Update takes that duration and hands it to JudgeFrame, and
 * each change goes through SetLevel, which limits it, sends it to the headset and notes the time
 * that spaces the next change.
 */
#include "core/AutoCpuGpuSpeed.h"

#include <algorithm>

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/xr/Headset.h"

void AutoCpuGpuSpeed::Register(plat::TypeRegistry& types) {
    plat::Register<AutoCpuGpuSpeed>(types);
}

void AutoCpuGpuSpeed::Awake() {
    maxLevel = kTopLevel;
    // currentLevel starts at -1, so this first call differs from it and does reach the headset.
    SetLevel(kTopLevel);
}

void AutoCpuGpuSpeed::Start() {
    Config::Init();
    if (!plat::Headset::Get().isPresent()) plat::Destroy(this);
}

void AutoCpuGpuSpeed::set_HighPerformance(bool value) {
    highPerformance = value;
    maxLevel = value ? kTopLevel : 0;
    SetLevel(maxLevel);
}

void AutoCpuGpuSpeed::SetLevel(int index) {
    index = std::clamp(index, 0, maxLevel);
    // Power saving allows only the lowest pair; the level kept is the one in force, so that the
    // steps go on from there once power saving ends.
    if (plat::Headset::Get().isPowerSaving()) index = 0;
    // Returning here leaves lastLevelChangeTime alone, so a request that changes nothing, such as
    // a climb held at maxLevel, does not delay the next step.
    if (index == currentLevel) return;
    currentLevel = index;
    plat::Headset::Get().SetCpuLevel(levels[size_t(index)].cpu);
    plat::Headset::Get().SetGpuLevel(levels[size_t(index)].gpu);
    lastLevelChangeTime = plat::Time::time;
}

void AutoCpuGpuSpeed::ChangeLevel(bool up) {
    if (up && currentLevel < kTopLevel) SetLevel(currentLevel + 1);
    if (!up && currentLevel > 0) SetLevel(currentLevel - 1);
}

// The frame's duration is taken after everything else in the frame has run.
void AutoCpuGpuSpeed::LateUpdate() {
    const double now = plat::Time::time;
    if (now > lastFrameTime) {
        storedFrameTime = float(now - lastFrameTime);
        lastFrameTime = now;
    }
}

void AutoCpuGpuSpeed::Update() {
    if (storedFrameTime <= 0) return;
    const float duration = storedFrameTime;
    // Zeroed so that an old duration is not judged again when the clock stood still for a frame.
    storedFrameTime = 0;
    JudgeFrame(duration, plat::Time::time);
}

void AutoCpuGpuSpeed::JudgeFrame(float duration, double now) {
    // A frame of 0.025 s is 40 per second and slow; one of 0.02 s is 50 and not.
    if (1.0f / duration < minFps) {
        lastSlowFrameTime = now;
        if (++slowFramesThisPeriod > maxSlowFrames && now - lastLevelChangeTime > raiseLevelAfter) {
            ChangeLevel(true);
            slowFramesThisPeriod = 0;
            periodStartTime = now;
            return;
        }
    }
    if (now - periodStartTime <= slowFramePeriod) return;
    if (now - lastSlowFrameTime > dropLevelAfter && now - lastLevelChangeTime > dropLevelAfter && currentLevel > 0)
        SetLevel(currentLevel - 1);
    slowFramesThisPeriod = 0;
    periodStartTime = now;
}
