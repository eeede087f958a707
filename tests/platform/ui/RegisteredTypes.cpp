// The component types this test program loads: the ui library's.
#include <gtest/gtest.h>

#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/UiTypes.h"

namespace {

class RegisteredTypes : public testing::Environment {
public:
    void SetUp() override { plat::RegisterUiTypes(plat::TypeRegistry::Instance()); }
};

[[maybe_unused]] testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new RegisteredTypes);

}  // namespace
