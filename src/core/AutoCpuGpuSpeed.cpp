#include "core/AutoCpuGpuSpeed.h"

#include "platform/engine/data/TypeRegistry.h"

void AutoCpuGpuSpeed::Register(plat::TypeRegistry& types) {
    plat::Register<AutoCpuGpuSpeed>(types);
}
