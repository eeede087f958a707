#pragma once
// A sight sensor: reports to the mission when the player's ship, nearer than maxDistance, has a
// clear line past the "BigMass" layer to the sensor or one of the points around it.
#include <array>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/math/Vector3.h"

class PlayerSeesMe : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PlayerSeesMe)
    int id = 0;
    bool once = true;  // report once, then remove the sensor's object
    bool triggered = false;
    float maxDistance = 1000;
    float radius = 1;                                 // scale of the test points
    std::vector<plat::Ref<plat::GameObject>> ignore;  // their hierarchies do not block the view
    std::array<plat::Vector3, 7> testPoints{
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}};

    void Start() override;
    // One look; true when the player sees the sensor now.
    bool Check();

private:
    plat::Routine Watch();
    bool Seen(const plat::Vector3& from) const;
    float maxDistanceSquared = 0;
    int mask = 0;
};
