#pragma once
// Marks a point a scene places along a line; it has no behaviour of its own.
#include "platform/engine/core/Component.h"

class PositionOnLineSegment : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PositionOnLineSegment)

};
