#pragma once
// A field of rocks placed from a seed: `count` rocks of radius `minSize` to `maxSize`, each one
// of the `rocks` templates (a rock of radius 1, scaled to its size), turned at random and lying
// wholly inside a sphere of `radius` about the field. The same seed gives the same field on every
// peer of a match: the field draws from a generator of its own, seeded with `seed`, never from the
// process-wide one that other code steps.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class AsteroidField : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AsteroidField)

    int64_t seed = 1;
    int count = 0;
    float radius = 1000;
    float minSize = 20, maxSize = 100;
    std::vector<plat::TemplateRef> rocks;

    struct Rock {
        plat::Vector3 position;  // relative to the field
        plat::Quaternion rotation;
        float size = 0;
        int kind = 0;  // index into `rocks`
    };
    // Where the field's rocks go, from its settings alone; empty, with the reason in `why`, when the
    // settings cannot make a field.
    std::vector<Rock> Plan(std::string* why = nullptr) const;

    // Places the rocks as children, before anything in the scene starts.
    void Awake() override;
};
