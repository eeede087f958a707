// The component types this test program loads: the audio library's.
#include <gtest/gtest.h>

#include "platform/audio/AudioTypes.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {

class RegisteredTypes : public testing::Environment {
public:
    void SetUp() override { plat::RegisterAudioTypes(plat::TypeRegistry::Instance()); }
};

[[maybe_unused]] testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new RegisteredTypes);

}  // namespace
