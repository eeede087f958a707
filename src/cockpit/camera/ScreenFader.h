#pragma once
// Covers the whole view with a colour and fades it in or out: to black when the player dies, to
// grey when a mission fails, from and to white around a jump, from black at a briefing. The
// fader on the player's camera draws after the camera renders; a fader elsewhere draws through
// the camera fader's post-render notification.
#include <functional>

#include "core/ScreenFade.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace plat {
class Camera;
}

class ScreenFader : public ScreenFade {
public:
    KORVANE_COMPONENT(ScreenFader)

    float fadeInTime = 2;   // from the colour to clear
    float fadeOutTime = 2;  // from clear to the colour
    plat::Color fadeColor = plat::Color::black();
    // Its colour's alpha is the current cover.
    plat::Material fadeMaterial{"Unlit/TransparentColor"};
    bool isFading = false;  // the cover is drawn
    plat::Event<> postRenderNotification;

    void StartFadeFromColour();
    void StartFadeFromColour(float seconds);
    void StartFadeFromColour(plat::Color colour);
    void StartFadeFromColour(plat::Color colour, float seconds);
    void StartFadeToColour();
    void StartFadeToColour(float seconds);
    void StartFadeToColour(plat::Color colour);
    void StartFadeToColour(plat::Color colour, float seconds) override;

    // A fader not on a camera draws through the camera fader under the player ship.
    void Register();
    void Unregister();

    // Draws the cover while fading, then tells the faders that draw through this one.
    void PostRender();
    // What the last post-render drew: the cover's colour, and how many frames drew one.
    plat::Color lastDrawn;
    long long drawnFrames = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    plat::Routine FadeFrom();
    plat::Routine FadeTo();

private:
    // One fade at a time: a new one replaces the running one, so an earlier fade-from cannot
    // clear the view a later fade-to covered.
    void Begin(plat::Routine routine);
    plat::RoutineHandle running;
    bool notifying = false;
    bool attachedToCamera = false;
    plat::Subscription cameraSub;
    plat::Ref<ScreenFader> host;  // the camera fader this one draws through
    plat::Subscription hostSub;
};
