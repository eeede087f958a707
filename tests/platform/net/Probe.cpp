/*
 * Registers the probe component and its two remote methods by name during static initialisation.
 */
#include "NetRoomFixture.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {
plat::RegisterType<test::Probe> reg("NetProbe", [](plat::TypeBuilder<test::Probe>& t) {
    t.Bind("Hit", &test::Probe::Hit);
    t.Bind("Named", &test::Probe::Named);
});
}  // namespace
