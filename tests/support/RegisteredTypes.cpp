// The component types a test program loads, before its first test: the registration function
// its build names (KORVANE_TEST_REGISTER, declared in KORVANE_TEST_TYPES_HEADER; see
// korvane_test_types in cmake/KorvaneModule.cmake). Each program compiles its own copy, so it
// links only the libraries whose types it registers.
#include <gtest/gtest.h>

#include "platform/engine/data/TypeRegistry.h"
#include KORVANE_TEST_TYPES_HEADER

namespace {

class RegisteredTypes : public testing::Environment {
public:
    void SetUp() override { KORVANE_TEST_REGISTER(plat::TypeRegistry::Instance()); }
};

[[maybe_unused]] testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new RegisteredTypes);

}  // namespace
