/*
 * Asks the headset whether hands are among its active controllers, and accepts the menu gesture of
 * either hand while they are.
 */
#include "core/HandTracking.h"

#include "platform/input/XRHands.h"
#include "platform/xr/Headset.h"

bool HandTracking::IsActive() {
    return plat::HasAny(plat::Headset::Get().activeController(), plat::XRController::Hands);
}

bool HandTracking::StartGestureDown() {
    return IsActive() && (plat::XRHands::GetMenuGestureDown(plat::XRHandedness::Left) ||
                          plat::XRHands::GetMenuGestureDown(plat::XRHandedness::Right));
}
