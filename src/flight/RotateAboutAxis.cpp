#include "flight/RotateAboutAxis.h"

#include "platform/engine/data/TypeRegistry.h"

void RotateAboutAxis::Register(plat::TypeRegistry& types) { plat::Register<RotateAboutAxis>(types); }
