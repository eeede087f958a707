/*
 * Turns the object each frame by `angleX` times the frame's seconds, so 90 makes a quarter turn
 * per second at any frame rate.
 */
#include "flight/scenery/TurnAndMove.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"

using namespace plat;

void TurnAndMove::Register(TypeRegistry& types) {
    plat::Register<TurnAndMove>(types, [](TypeBuilder<TurnAndMove>& t) { t.Field("angleX", &TurnAndMove::angleX); });
}

void TurnAndMove::Update() { transform()->Rotate(Vector3{angleX * Time::deltaTime, 0, 0}, Transform::Space::Self); }
