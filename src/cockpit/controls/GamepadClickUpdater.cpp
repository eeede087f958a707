/*
 * Makes the button bound to Tap also the one that clicks in the pointer's input module. By default
 * of the flag's off state it does this once in Start and then removes itself; when continuous is
 * set it stays and repeats the copy each frame, so a rebound Tap takes effect without a reload.
 */
#include "cockpit/controls/GamepadClickUpdater.h"

#include "core/Config.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/PointerInputModule.h"

using namespace plat;

void GamepadClickUpdater::Register(TypeRegistry& types) {
    plat::Register<GamepadClickUpdater>(types, [](TypeBuilder<GamepadClickUpdater>& t) {
        t.Field("continuous", &GamepadClickUpdater::continuous);
        t.Field("inputModule", &GamepadClickUpdater::inputModule);
    });
}

void GamepadClickUpdater::Start() {
    Config::Init();
    // A module wired in the scene takes precedence; the search runs just when none is set.
    if (!inputModule) inputModule = Ref<PointerInputModule>(FindObjectOfType<PointerInputModule>(true));
    SetKey();
    // Comes after SetKey, since without continuous this is the component's single chance to set
    // the key.
    if (!continuous) plat::Destroy(this);
}

void GamepadClickUpdater::Update() {
    if (continuous) SetKey();
}

void GamepadClickUpdater::SetKey() {
    PointerInputModule* module = inputModule.get();
    // The table is indexed by the control's enumeration value, and the entry can be null, hence
    // the test below.
    const ShipControlData* tap = Config::controlDataByEnum()[size_t(ShipControl::Tap)];
    // Only a button can click; anything else leaves the key as it was.
    if (module && tap && tap->hardwareType == ShipControlData::Hardware::Button) module->gamepadClickKey = tap->keyCode;
}
