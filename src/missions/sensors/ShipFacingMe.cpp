/*
 * Polls the angle between the player's forward axis and the direction to this object, and raises
 * shipFacing with the sensor itself as the argument. Start launches Watch, which repeats Check;
 * nothing latches, so the event comes again at each look while the ship keeps facing the sensor.
 */
#include "missions/sensors/ShipFacingMe.h"

#include "core/GameEvents.h"
#include "flight/PlayerSingleton.h"
#include "missions/Missions.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Vector3.h"

void ShipFacingMe::Register(plat::TypeRegistry& types) {
    plat::Register<ShipFacingMe>(types, [](plat::TypeBuilder<ShipFacingMe>& t) {
        t.Field("id", &ShipFacingMe::id);
        t.Field("maxAngle", &ShipFacingMe::maxAngle);
    });
}

void ShipFacingMe::Start() {
    StartCoroutine(Watch());
}

plat::Routine ShipFacingMe::Watch() {
    co_await plat::Wait::Seconds(0.1);
    for (;;) {
        Check();
        co_await plat::Wait::Seconds(0.5);
    }
}

bool ShipFacingMe::Check() {
    plat::Transform* player = PlayerSingleton::playerTransform.get().get();
    Missions* r = Missions::instance;
    if (!player || !r) return false;
    const plat::Vector3 toMe = transform()->position() - player->position();
    // The limit itself does not count: at the default 15, an angle of 14.9 reports and 15 does
    // not.
    if (plat::Vector3::Angle(player->forward(), toMe) >= maxAngle) return false;
    GameEvents::Get().shipFacing.Raise(this);
    return true;
}
