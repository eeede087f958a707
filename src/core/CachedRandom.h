#pragma once
// Tables of 256 random points, directions and rotations, filled once shortly after creation and
// read through wrapping cursors, so hot paths never call the random generator.
#include "platform/engine/PerWorld.h"
#include <array>
#include <cstdint>

#include "platform/engine/Essentials.h"

class CachedRandom : public plat::Behaviour {
public:
    KORVANE_COMPONENT(CachedRandom)

    static constexpr int MAX_CACHED = 256;

    template <class V>
    struct cache {
        // Value-initialised until the fill: zero vectors, identity rotations (never a zero quaternion).
        std::array<V, MAX_CACHED> array{};
        uint8_t next = 0;  // wraps from 255 to 0 by itself

        V GetNext() { return array[next++]; }
        void ResetNext() { next = 0; }
    };

    static inline plat::PerWorld<CachedRandom*> instance{nullptr};
    // The instance once its tables are filled, else none: what a scene draws as it starts (a
    // fight's spawn, a warp direction) would otherwise be all zeros, so it draws afresh instead.
    static CachedRandom* Filled() {
        CachedRandom* cr = instance;
        return cr && cr->initialised ? cr : nullptr;
    }

    bool initialised = false;
    cache<plat::Vector2> circles;
    cache<plat::Vector3> inSpheres;
    cache<plat::Vector3> onSpheres;
    cache<plat::Quaternion> rots;
    cache<plat::Quaternion> rotsAboutZ;

    void Awake() override;
    void OnDestroy() override;
    void Generate();
};
