#pragma once
// A determinate progress bar: a whole-number value out of a whole-number maximum.
#include "platform/engine/core/Component.h"

namespace plat {

class ProgressBar : public Behaviour {
public:
    KORVANE_COMPONENT(ProgressBar)

    int Max = 100;
    int Value = 0;

    // How full it shows, 0..1 (0 for a maximum of 0 or less).
    float fraction() const;

    void Awake() override;
};

}  // namespace plat
