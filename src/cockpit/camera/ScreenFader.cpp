/*
 * Fades the view to or from a colour by drawing a screen quad after the camera has rendered. The
 * Start calls store their arguments and launch one coroutine through Begin; it changes the
 * material's alpha and isFading, which PostRender reads. A fader on a camera is driven by that
 * camera, while one elsewhere hooks on to a fader under the player's ship for the length of its
 * fade.
 */
#include "cockpit/camera/ScreenFader.h"

#include <algorithm>

#include "flight/PlayerSingleton.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

using namespace plat;

void ScreenFader::Register(plat::TypeRegistry& types) {
    plat::Register<ScreenFader>(types, [](TypeBuilder<ScreenFader>& t) {
        t.Field("fadeInTime", &ScreenFader::fadeInTime);
        t.Field("fadeOutTime", &ScreenFader::fadeOutTime);
        t.Field("fadeColor", &ScreenFader::fadeColor);
        // The casts pick the overloads without arguments, which use the stored times and colour.
        t.Bind("StartFadeFromColour",
               static_cast<void (ScreenFader::*)()>(&ScreenFader::StartFadeFromColour));
        t.Bind("StartFadeToColour", static_cast<void (ScreenFader::*)()>(&ScreenFader::StartFadeToColour));
    });
}

namespace {
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}
}  // namespace

void ScreenFader::StartFadeFromColour() {
    Begin(FadeFrom());
}
void ScreenFader::StartFadeFromColour(float seconds) {
    // Kept for good: a later call without a time uses this one.
    fadeInTime = seconds;
    StartFadeFromColour();
}
void ScreenFader::StartFadeFromColour(Color colour) {
    fadeColor = colour;
    StartFadeFromColour();
}
void ScreenFader::StartFadeFromColour(Color colour, float seconds) {
    fadeColor = colour;
    StartFadeFromColour(seconds);
}
void ScreenFader::StartFadeToColour() {
    Begin(FadeTo());
}
void ScreenFader::StartFadeToColour(float seconds) {
    fadeOutTime = seconds;
    StartFadeToColour();
}
void ScreenFader::StartFadeToColour(Color colour) {
    fadeColor = colour;
    StartFadeToColour();
}
void ScreenFader::StartFadeToColour(Color colour, float seconds) {
    fadeColor = colour;
    StartFadeToColour(seconds);
}

void ScreenFader::Begin(Routine routine) {
    // Two fades would fight over the same alpha. A stopped fade does not reach its Unregister, so
    // its host stays hooked up and the next Register finds it and returns early.
    if (running) StopCoroutine(running);
    running = StartCoroutine(std::move(routine));
}

Routine ScreenFader::FadeFrom() {
    Register();
    float elapsed = 0;
    fadeMaterial.set_color(fadeColor);
    while (elapsed < fadeInTime) {
        isFading = true;
        elapsed += Time::deltaTime;
        // Opacity falls from 1 to 0: with fadeInTime 2, it is 0.75 after half a second. The
        // colour's own alpha is overridden. A time of 0 skips the loop, so there is no division by
        // zero and the cover goes at once.
        fadeMaterial.set_color(WithAlpha(fadeColor, 1 - std::clamp(elapsed / fadeInTime, 0.0f, 1.0f)));
        co_await Wait::EndOfFrame();
    }
    isFading = false;
    Unregister();
}

Routine ScreenFader::FadeTo() {
    Register();
    float elapsed = 0;
    fadeMaterial.set_color(fadeColor);
    if (!(fadeOutTime > 0)) isFading = true;  // no time to fade: covered at once
    while (elapsed < fadeOutTime) {
        // Waits before raising isFading, so that from a clear view the full colour set above is
        // not drawn ahead of the ramp.
        co_await Wait::EndOfFrame();
        isFading = true;
        elapsed += Time::deltaTime;
        fadeMaterial.set_color(WithAlpha(fadeColor, std::clamp(elapsed / fadeOutTime, 0.0f, 1.0f)));
    }
    // Stays covered: the camera fader keeps drawing until a fade-from runs.
    Unregister();
}

void ScreenFader::Register() {
    if (attachedToCamera || host) return;
    GameObject* ship = PlayerSingleton::player.get().get();
    ScreenFader* f = ship ? ship->GetComponentInChildren<ScreenFader>(true) : nullptr;
    // Without a ship or another fader there is no host, and this fader's quad is not drawn.
    if (!f || f == this) return;
    host = f;
    hostSub = f->postRenderNotification.Add([this] { PostRender(); });
}

void ScreenFader::Unregister() {
    // Drops only the borrowed hook; a fader on a camera keeps cameraSub and goes on drawing.
    hostSub.Reset();
    host = nullptr;
}

void ScreenFader::PostRender() {
    if (isFading) {
        lastDrawn = fadeMaterial.color();
        ++drawnFrames;
        if (plat::World* w = gameObject()->world()) w->System<plat::RenderSystem>().DrawScreenQuad(lastDrawn);
    }
    // Stops a loop if faders are hooked to each other. Hooked faders are told after this one has
    // drawn, so their quads come on top.
    if (notifying) return;
    notifying = true;
    postRenderNotification.Raise();
    notifying = false;
}

void ScreenFader::Awake() {
    if (Camera* c = GetComponent<Camera>()) {
        attachedToCamera = true;
        cameraSub = c->onPostRender.Add([this](Camera*) { PostRender(); });
    }
}

void ScreenFader::OnDestroy() {
    // Both subscriptions hold this, so they end with the object.
    cameraSub.Reset();
    Unregister();
}
