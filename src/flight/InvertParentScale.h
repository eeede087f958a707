#pragma once
// Keeps an object at unit size under a scaled parent (the tool-tip display under the scaled
// camera rig): on DoUpdate its scale and its noted local position are divided by the parent's.
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

class InvertParentScale : public plat::Behaviour {
public:
    KORVANE_COMPONENT(InvertParentScale)

    plat::Ref<plat::Transform> parentTransform;

    void DoUpdate();

    void Awake() override;

private:
    plat::Vector3 originalPosition;
};
