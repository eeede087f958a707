#pragma once
// The grabbable virtual stick. Only its axis names so far; the stick itself comes later.

class VirtualJoystick {
public:
    enum class Axis { None = 0, RotateX = 1, RotateY = 2, RotateZ = 3, SlideX = 4, SlideY = 5, SlideZ = 6 };
};
