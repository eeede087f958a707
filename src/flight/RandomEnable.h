#pragma once
// Picks one of several variants at random each time it is enabled (a ship's markings, a light
// rig): of `components` one entry is enabled and the others disabled; then, when both are set,
// the components of type componentType on this object and the descendants whose names start
// with gameObjectNamePrefix get their own pick the same way.
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"

class RandomEnable : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RandomEnable)

    std::vector<plat::Ref<plat::Component>> components;
    std::string gameObjectNamePrefix;
    std::string componentType;

    void OnEnable() override;

private:
    // Enables one entry chosen by a uniform index (empty entries included in the draw) and
    // disables the rest; only renderers and behaviours, other kinds are left as they are.
    static void ChooseOne(const std::vector<plat::Component*>& among);

    std::vector<plat::Component*> scratch_;
};
