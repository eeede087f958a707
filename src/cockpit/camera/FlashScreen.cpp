/*
 * Runs one delayed flash per spawn by chaining the two fades inherited from ScreenFader.
 */
#include "cockpit/camera/FlashScreen.h"

#include "platform/engine/Routine.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void FlashScreen::Register(plat::TypeRegistry& types) {
    plat::Register<FlashScreen>(types, [](TypeBuilder<FlashScreen>& t) {
        t.Field<float>("fadeInTime", &FlashScreen::fadeInTime);
        t.Field<float>("fadeOutTime", &FlashScreen::fadeOutTime);
        t.Field<Color>("fadeColor", &FlashScreen::fadeColor);
        t.Field("startDelay", &FlashScreen::startDelay);
        t.Bind("OnSpawned", &FlashScreen::OnSpawned);
    });
}

void FlashScreen::OnSpawned() {
    // Handed out again before the last flash ended: this one starts over.
    if (flashing) StopCoroutine(flashing);
    flashing = StartCoroutine(Flash());
}

Routine FlashScreen::Flash() {
    if (startDelay > 0) co_await Wait::Seconds(startDelay);
    if (fadeOutTime > 0) {
        StartFadeToColour();
        // The fade runs as its own coroutine, so its length is waited out here. With a delay of 1,
        // fadeOutTime 0.2 and fadeInTime 0.5, the view is covered at 1.2 s and clear at about 1.7
        // s.
        co_await Wait::Seconds(fadeOutTime);
    }
    if (fadeInTime > 0) StartFadeFromColour();
}
