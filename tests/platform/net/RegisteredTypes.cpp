// The component types this test program loads: the net library's.
#include <gtest/gtest.h>

#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetTypes.h"

namespace {

class RegisteredTypes : public testing::Environment {
public:
    void SetUp() override { plat::RegisterNetTypes(plat::TypeRegistry::Instance()); }
};

[[maybe_unused]] testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new RegisteredTypes);

}  // namespace
