// The component types this test program loads: the animation library's.
#include <gtest/gtest.h>

#include "platform/animation/AnimationTypes.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {

class RegisteredTypes : public testing::Environment {
public:
    void SetUp() override { plat::RegisterAnimationTypes(plat::TypeRegistry::Instance()); }
};

[[maybe_unused]] testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new RegisteredTypes);

}  // namespace
