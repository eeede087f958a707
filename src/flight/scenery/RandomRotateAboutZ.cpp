/*
 * Sets a new cached turn about z every frame, replacing the local rotation; until the tables are
 * filled, the rotation stays as it was.
 */
#include "flight/scenery/RandomRotateAboutZ.h"

#include "core/CachedRandom.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void RandomRotateAboutZ::Register(TypeRegistry& types) { plat::Register<RandomRotateAboutZ>(types); }

void RandomRotateAboutZ::Update() {
    if (CachedRandom* r = CachedRandom::Filled()) transform()->set_localRotation(r->rotsAboutZ.GetNext());
}
