// The component types this test program loads: the game's and the engine's.
#include <gtest/gtest.h>

#include "core/GameTypes.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {

class RegisteredTypes : public testing::Environment {
public:
    void SetUp() override { RegisterGameTypes(plat::TypeRegistry::Instance()); }
};

[[maybe_unused]] testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new RegisteredTypes);

}  // namespace
