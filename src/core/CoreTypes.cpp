#include "core/CoreTypes.h"

#include "core/AutoCpuGpuSpeed.h"
#include "core/CachedRandom.h"
#include "core/DisableIfLegacyPhone.h"
#include "core/EnableDisableVR.h"
#include "core/ExitByButtonPress.h"
#include "core/GamePause.h"
#include "core/menu/HideDemoVersionText.h"
#include "core/menu/Intro.h"
#include "core/menu/IntroMenu.h"
#include "core/IsSceneLoading.h"
#include "core/menu/LoadMenuScene.h"
#include "core/LoadNextScene.h"
#include "core/menu/MenuSelector.h"
#include "core/PlatformEnableDisable.h"
#include "core/pool/Pool.h"
#include "core/menu/ReactivateMenuByButtonPress.h"
#include "core/menu/RemoveLeaderboard.h"
#include "core/RenderNotifier.h"
#include "core/RoundRobin.h"
#include "core/menu/ShowStoreLink.h"
#include "core/SituationalMusic.h"
#include "core/menu/TouchController.h"
#include "core/menu/UpdateVersionText.h"
#include "core/UserNotification.h"
#include "core/menu/VisitStorePage.h"
#include "platform/engine/data/TypeRegistry.h"

void RegisterCoreTypes(plat::TypeRegistry& types) {
    AutoCpuGpuSpeed::Register(types);
    CachedRandom::Register(types);
    DisableIfLegacyPhone::Register(types);
    EnableDisableVR::Register(types);
    ExitByButtonPress::Register(types);
    GamePause::Register(types);
    HideDemoVersionText::Register(types);
    Intro::Register(types);
    IntroMenu::Register(types);
    MenuSelector::Register(types);
    TouchController::Register(types);
    IsSceneLoading::Register(types);
    LoadMenuScene::Register(types);
    LoadNextScene::Register(types);
    PlatformEnableDisable::Register(types);
    Pool::Register(types);
    ReactivateMenuByButtonPress::Register(types);
    RemoveLeaderboard::Register(types);
    RenderNotifier::Register(types);
    RoundRobin::Register(types);
    ShowStoreLink::Register(types);
    SituationalMusic::Register(types);
    UpdateVersionText::Register(types);
    UserNotification::Register(types);
    VisitStorePage::Register(types);
}
