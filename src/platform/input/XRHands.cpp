/*
 * Forwards to the current world's XRInputSystem: reads come from this frame's hands, while writes
 * go to the pending ones that its Poll copies over.
 */
#include "platform/input/XRHands.h"

#include "platform/input/XRInputSystem.h"

namespace plat {

const XRHand& XRHands::Get(XRHandedness hand) { return XRInputSystem::Current().hand(hand); }

bool XRHands::GetMenuGestureDown(XRHandedness hand) { return XRInputSystem::Current().menuGestureDown(hand); }

void XRHands::Set(XRHandedness hand, const XRHand& state) { Pending(hand) = state; }

XRHand& XRHands::Pending(XRHandedness hand) { return XRInputSystem::Current().pendingHand(hand); }

}  // namespace plat
