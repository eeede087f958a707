#include "flight/RandomBlinker.h"

#include "platform/engine/data/TypeRegistry.h"

void RandomBlinker::Register(plat::TypeRegistry& types) {
    plat::Register<RandomBlinker>(types, [](plat::TypeBuilder<RandomBlinker>& t) {
        t.Field("blinkObjects", &RandomBlinker::blinkObjects);
    });
}
