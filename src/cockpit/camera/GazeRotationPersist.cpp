#include "cockpit/camera/GazeRotationPersist.h"

#include <cmath>

#include "core/PlayerSaveState.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void GazeRotationPersist::Register(plat::TypeRegistry& types) {
    plat::Register<GazeRotationPersist>(types, [](TypeBuilder<GazeRotationPersist>& t) {
        t.Field("camNear", &GazeRotationPersist::camNear);
        t.Bind("Save", &GazeRotationPersist::Save);
    });
}

void GazeRotationPersist::Start() {
    // The save state always has a current state here.
    const float yaw = PlayerSaveState::current.get().gazeRotationAboutY;
    if (yaw != 0) transform()->Rotate(Vector3::up(), yaw, Transform::Space::Self);
}

void GazeRotationPersist::Save() {
    GameObject* head = camNear.get();
    if (!head || !PlayerSaveState::persist) return;
    const float angle = transform()->localEulerAngles().y + head->transform()->localEulerAngles().y;
    // fmod keeps the sign, which is bringing it into -360..360 by whole turns.
    PlayerSaveState::current.get().gazeRotationAboutY = std::fmod(angle, 360.0f);
}
