#pragma once
// Steps its renderer's texture through a sheet of Columns x Rows frames, left to right and then
// down a row, FramesPerSecond frames a second, on its own copy of the material so that sheets do
// not share offsets. Stepped through the round-robin list, so many sheets cost a bounded update.
#include "core/IRoundRobin.h"
#include "platform/engine/core/Component.h"

namespace plat {
class Renderer;
}

class AnimateSpriteSheet : public plat::Behaviour, public IRoundRobin {
public:
    KORVANE_COMPONENT(AnimateSpriteSheet)

    int Columns = 5;
    int Rows = 5;
    float FramesPerSecond = 10;
    bool RunOnce = true;  // kept for content; the sheet loops

    float RunTimeInSeconds() const { return float(Columns * Rows) / FramesPerSecond; }
    // The frame shown: its texture offset.
    float offsetX() const { return Columns > 0 ? float(column_) / float(Columns) : 0; }
    float offsetY() const { return Rows > 0 ? float(row_) / float(Rows) : 0; }

    void UpdateRR() override;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Show();

    plat::Renderer* renderer_ = nullptr;
    int column_ = 0, row_ = 0;  // the frame shown
    double lastChange_ = 0;
};
