/*
 * Fills one registry by calling the registration function of each engine library, then that of
 * each game folder. A component type added to a folder is registered in that folder's function,
 * while a new folder or library needs its own call here.
 */
#include "missions/GameTypes.h"

#include "ai/AiTypes.h"
#include "cockpit/CockpitTypes.h"
#include "core/CoreTypes.h"
#include "flight/FlightTypes.h"
#include "missions/MissionTypes.h"
#include "multiplayer/MultiplayerTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/net/NetTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

void RegisterGameTypes(plat::TypeRegistry& types) {
    plat::RegisterAnimationTypes(types);
    plat::RegisterAudioTypes(types);
    plat::RegisterNetTypes(types);
    plat::RegisterPhysicsTypes(types);
    plat::RegisterRenderTypes(types);
    plat::RegisterUiTypes(types);
    RegisterAiTypes(types);
    RegisterCoreTypes(types);
    RegisterFlightTypes(types);
    RegisterCockpitTypes(types);
    RegisterMissionTypes(types);
    RegisterMultiplayerTypes(types);
}
