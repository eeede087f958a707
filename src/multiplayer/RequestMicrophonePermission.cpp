/*
 * Keeps one answer, whether the player may be recorded, and up to one open request for it. Start
 * takes a permission already given or calls Request, whose callback stores the answer later.
 */
#include "multiplayer/RequestMicrophonePermission.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/services/PlatformServices.h"

using namespace plat;

void RequestMicrophonePermission::Register(TypeRegistry& types) {
    plat::Register<RequestMicrophonePermission>(types, [](TypeBuilder<RequestMicrophonePermission>&) {});
}

void RequestMicrophonePermission::Start() {
    if (PlatformServices::Get().hasMicrophonePermission()) {
        hasPermission_ = true;
        Log::Info("Have mic permission");
        return;
    }
    Log::Info("Requesting mic permission");
    Request();
}

void RequestMicrophonePermission::Request() {
    if (isRequesting) return;
    // Set before the call, since an answer that came at once would clear it first and leave it
    // stuck on.
    isRequesting = true;
    // The answer may come after this component is gone; the reference then reads as null and the
    // answer is dropped.
    Ref<RequestMicrophonePermission> self(this);
    PlatformServices::Get().RequestMicrophonePermission([self](bool granted) {
        RequestMicrophonePermission* me = self.get();
        if (!me) return;
        me->isRequesting = false;
        me->hasPermission_ = granted;
        Log::Info(granted ? "Granted mic permission" : "Refused mic permission");
    });
}

// Looks without asking again, and leaves an open request to its own callback.
void RequestMicrophonePermission::OnApplicationFocus(bool focus) {
    if (!focus || hasPermission_ || isRequesting) return;
    if (PlatformServices::Get().hasMicrophonePermission()) {
        hasPermission_ = true;
        Log::Info("Granted mic permission");
    }
}
