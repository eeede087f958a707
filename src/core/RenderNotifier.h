#pragma once
// Placed on a camera: tells its subscribers after each render of that camera.
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/render/Camera.h"

class RenderNotifier : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RenderNotifier)

    static inline plat::PerWorld<RenderNotifier*> instance{nullptr};
    plat::Event<> postRenderNotification;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnPostRender(plat::Camera* camera);
    plat::Ref<plat::Camera> camera_;
    plat::Subscription token_;
};
