/*
 * Slides a door out and back as a chain of callbacks: OpenDoor starts a tween, its end starts a
 * wait, the wait starts the return tween, and that one's end clears `busy`. The tweens find their
 * callbacks by text, so the names passed to them must match those bound in Register.
 */
#include "flight/station/Door.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"

void Door::Register(plat::TypeRegistry& types) {
    plat::Register<Door>(types, [](plat::TypeBuilder<Door>& t) {
        t.Field("translateValue", &Door::translateValue);
        t.Field("easeTime", &Door::easeTime);
        t.Field("ease", &Door::ease);
        t.Field("waitTime", &Door::waitTime);
        t.Bind("OpenDoor", &Door::OpenDoor);
        t.Bind("UpdateOpenDoor", &Door::UpdateOpenDoor);
        t.Bind("EndOpen", &Door::EndOpen);
        t.Bind("UpdateCloseDoor", &Door::UpdateCloseDoor);
        t.Bind("EndClose", &Door::EndClose);
    });
}

void Door::Start() { StartlocalPos = transform()->localPosition(); }

plat::Vector3 Door::SlideAxis() const { return transform()->localRotation() * plat::Vector3::right(); }

void Door::PlaySound() const {
    if (auto* s = GetComponent<plat::AudioSource>()) s->Play();
}

void Door::OpenDoor() {
    if (busy) return;
    busy = true;
    // By default the offset runs from 0 to -2 along the slide axis.
    OTween::ValueTo(gameObject(), ease, 0.0f, -translateValue, easeTime, 0, "StartOpen", "UpdateOpenDoor", "EndOpen");
    PlaySound();
}

void Door::UpdateOpenDoor(float f) { transform()->set_localPosition(StartlocalPos + SlideAxis() * f); }

void Door::EndOpen() {
    // The return slide adds its 0 to +2 offset to this open position.
    endlocalPos = transform()->localPosition();
    StartCoroutine(WaitThenClose());
}

plat::Routine Door::WaitThenClose() {
    co_await plat::Wait::RealSeconds(waitTime);
    OTween::ValueTo(gameObject(), ease, 0.0f, translateValue, easeTime, 0, "StartClose", "UpdateCloseDoor",
                    "EndClose");
    PlaySound();
}

void Door::UpdateCloseDoor(float f) { transform()->set_localPosition(endlocalPos + SlideAxis() * f); }

void Door::EndClose() {
    // Setting the stored position outright keeps rounding errors from adding up over many cycles.
    transform()->set_localPosition(StartlocalPos);
    busy = false;
}
