/*
 * Hands one registry to each of seventeen core components in turn, and each registers itself
 * there. The calls run straight through, with no branch on platform or game mode and no result to
 * check.
 */
#include "core/CoreTypes.h"

#include "core/AutoCpuGpuSpeed.h"
#include "core/CachedRandom.h"
#include "core/ChangesForArtScenes.h"
#include "core/DisableIfLegacyPhone.h"
#include "core/EnableDisableVR.h"
#include "core/GamePause.h"
#include "core/IsSceneLoading.h"
#include "core/LoadNextScene.h"
#include "core/MultiplayerEnableDisable.h"
#include "core/PlatformEnableDisable.h"
#include "core/RenderNotifier.h"
#include "core/RoundRobin.h"
#include "core/UserNotification.h"
#include "core/AdvancedFPS.h"
#include "core/BasicFps.h"
#include "core/HighResScreenshot.h"
#include "core/LogToGUI.h"
#include "platform/engine/data/TypeRegistry.h"

// RegisterGameTypes names eleven of these components itself instead of calling this function, so a
// component added here is not thereby added there.
void RegisterCoreTypes(plat::TypeRegistry& types) {
    AutoCpuGpuSpeed::Register(types);
    CachedRandom::Register(types);
    DisableIfLegacyPhone::Register(types);
    EnableDisableVR::Register(types);
    GamePause::Register(types);
    IsSceneLoading::Register(types);
    LoadNextScene::Register(types);
    PlatformEnableDisable::Register(types);
    RenderNotifier::Register(types);
    RoundRobin::Register(types);
    UserNotification::Register(types);
    AdvancedFPS::Register(types);
    BasicFps::Register(types);
    HighResScreenshot::Register(types);
    LogToGUI::Register(types);
    MultiplayerEnableDisable::Register(types);
    ChangesForArtScenes::Register(types);
}
