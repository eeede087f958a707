/*
 * Rebuilds one text component every frame from references that Start looks up once, beginning at
 * the root object. The frame rate is worked out first; then an override text wins over the exit
 * notice, and both win over the normal readout. That readout is appended piece by piece to a
 * member string, and a source that was not found leaves its value or its lines out.
 */
#include "cockpit/displays/HudScript.h"

#include <cmath>
#include <cstdio>

#include "cockpit/radar/TargetByGazing.h"
#include "flight/ExitByButtonPress.h"
#include "flight/drives/Engine.h"
#include "flight/PlayerMovement.h"
#include "flight/weapons/WeaponSystem.h"
#include "cockpit/rounds/RoundSystem.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Text.h"

using namespace plat;

// Engine, weapons and exit button are looked up only when the root has a PlayerMovement; otherwise
// they stay null and Update passes over them. The gaze targeting and the round system do not
// depend on that.
void HudScript::Start() {
    GameObject* root = transform()->root()->gameObject();
    ship = root->GetComponent<PlayerMovement>();
    if (ship) {
        engine = root->GetComponent<Engine>();
        ws = root->GetComponent<WeaponSystem>();
        exit = root->GetComponentInChildren<ExitByButtonPress>();
    }
    gaze = root->GetComponentInChildren<TargetByGazing>();
    if (GameObject* round = GameObject::Find("RoundSystem")) rs = round->GetComponent<RoundSystem>();
}

void HudScript::Update() {
    Text* display = textDisplay.get();
    if (!display) return;
    // While paused the frame time is 0: keep showing the last rate.
    const float dt = Time::deltaTime;
    // This is the rate of the last frame alone, without smoothing: 0.02 s gives 50. It stands
    // before the early returns, so the number stays current under an override.
    if (dt > 0) fps = int(std::lround(1.0f / dt));
    if (!overriddenText.empty()) {
        display->alignment = TextAnchor::MiddleCenter;
        display->set_text(overriddenText);
        return;
    }
    if (exit && exit->returningToMenu) {
        display->alignment = TextAnchor::MiddleCenter;
        display->set_text("Exiting to Menu...");
        return;
    }
    display->alignment = TextAnchor::UpperLeft;
    char buf[64];
    text.clear();
    if (engine) {
        if (engine->State() == EngineState::Active) {
            // Speeds are rounded and padded to three digits: 7.6 and 120 print as "008 120".
            std::snprintf(buf, sizeof buf, "Spd Req/Act: %03ld %03ld", std::lround(engine->requested_speed),
                          std::lround(engine->speed));
            text += buf;
        } else {
            // The state's numeric value is the index into the name list, so the list needs an
            // entry at that position.
            text += EnumNamesOf(engine->State())[size_t(engine->State())];
        }
    }
    if (ws) {
        Weapon* pri = ws->GetPrimary();
        Weapon* sec = ws->GetSecondary();
        text += "\nPri Ammo: ";
        if (pri) text += pri->GetAmmoReadout();
        text += "\nSec Ammo: ";
        if (sec) text += sec->GetAmmoReadout();
    }
    text += "\nLock: ";
    if (gaze) text += gaze->GetLockReadout();
    if (rs) {
        std::snprintf(buf, sizeof buf, "\nEnemies: %d\nScore: %d", rs->remainingEnemies, rs->score);
        text += buf;
    }
    std::snprintf(buf, sizeof buf, "\nFPS: %d", fps);
    text += buf;
    display->set_text(text);
}

void HudScript::Register(plat::TypeRegistry& types) {
    plat::Register<HudScript>(types, [](TypeBuilder<HudScript>& t) {
        t.Field("textDisplay", &HudScript::textDisplay);
        t.Bind("OverrideHudText", &HudScript::OverrideHudText);
        t.Bind("CancelHudTextOverride", &HudScript::CancelHudTextOverride);
    });
}
