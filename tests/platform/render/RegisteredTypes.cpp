// The component types this test program loads: the render library's.
#include <gtest/gtest.h>

#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/RenderTypes.h"

namespace {

class RegisteredTypes : public testing::Environment {
public:
    void SetUp() override { plat::RegisterRenderTypes(plat::TypeRegistry::Instance()); }
};

[[maybe_unused]] testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new RegisteredTypes);

}  // namespace
