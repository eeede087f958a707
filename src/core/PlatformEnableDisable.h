/*
 * Holds references in paired lists, one to enable and one to disable, for each of three kinds:
 * objects, behaviours and renderers.
 */
#pragma once
// Desktop-only objects, behaviours and renderers. The headset build applies none of the lists.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/render/Renderer.h"

class PlatformEnableDisable : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PlatformEnableDisable)
    std::vector<plat::Ref<plat::GameObject>> gameObjects_enablePC;
    std::vector<plat::Ref<plat::Behaviour>> behaviours_enablePC;
    std::vector<plat::Ref<plat::Renderer>> renderers_enablePC;
    std::vector<plat::Ref<plat::GameObject>> gameObjects_disablePC;
    std::vector<plat::Ref<plat::Behaviour>> behaviours_disablePC;
    std::vector<plat::Ref<plat::Renderer>> renderers_disablePC;
    // Null until Awake stores the topmost transform of this object's tree; it is not among the
    // registered fields.
    plat::Transform* thisTransformRoot = nullptr;

    void Awake() override;
};
