#include "core/RenderNotifier.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

void RenderNotifier::Awake() {
    if (instance && instance != this) {
        plat::Destroy(this);
        return;
    }
    instance = this;
    camera_ = GetComponent<plat::Camera>();
    if (camera_) token_ = camera_->onPostRender.Add([this](plat::Camera* c) { OnPostRender(c); });
}

void RenderNotifier::OnDestroy() {
    token_.Reset();  // a camera already gone took its event along
    camera_ = nullptr;
    // A duplicate that removed itself must not unregister the notifier that stays.
    if (instance == this) instance = nullptr;
}

void RenderNotifier::OnPostRender(plat::Camera*) {
    if (isActiveAndEnabled() && !postRenderNotification.empty()) postRenderNotification.Raise();
}

void RenderNotifier::Register(plat::TypeRegistry& types) {
    plat::Register<RenderNotifier>(types);
}
