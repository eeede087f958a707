#pragma once
// A button's way back: notes where `go` stood when it started; Reset() puts it back and brings
// the player's ship to a stop.
#include "platform/engine/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
class ResetPosition : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ResetPosition)

    plat::Ref<plat::Transform> go;

    void Reset();

    void Start() override;

private:
    plat::Vector3 position{};
    plat::Quaternion rotation = plat::Quaternion::identity();
};
