#pragma once
// The two tracked hands this frame, and their injection. A hand set now is what readers see
// from the next frame on; the menu gesture's press is true only in the frame it began.
#include "platform/input/XRHand.h"

namespace plat {

class XRHands {
public:
    static const XRHand& Get(XRHandedness hand);
    static bool GetMenuGestureDown(XRHandedness hand);

    // Injection: the whole hand, or the parts a test moves.
    static void Set(XRHandedness hand, const XRHand& state);
    static XRHand& Pending(XRHandedness hand);
};

}  // namespace plat
