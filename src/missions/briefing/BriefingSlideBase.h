#pragma once
// One slide of a briefing stage's projection, brought up by a numbered briefing line. What a
// slide shows is in its kind: a star map or a picture.
class BriefingSlideBase {
public:
    virtual ~BriefingSlideBase() = default;

    int chatterNumber = 0;       // the briefing line that shows it; 0 = when the briefing starts
    float delay = 0;             // seconds after that line starts
    bool playClickSound = true;  // the projector's click when it is shown
};
