#pragma once
// The cockpit nav computer's arm. Only its positions so far.

class NavCompControl {
public:
    enum class Position { Open = 0, Opening = 1, Closed = 2, Closing = 3 };
};
