/*
 * Lists the axes and buttons that are active right now and turns that list into the ignore list on
 * OK. Update polls the known hardware each frame, adding or refreshing a line while a control is
 * active and removing it once the control comes to rest. badControls holds both the names and
 * their lines, so what OnOK stores is what the dialog shows. OnOK then clears affected bindings
 * and hands over to the controls screen.
 */
#include "cockpit/controls/JoystickCorrection.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "cockpit/controls/GamepadConfig.h"
#include "core/Config.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace plat;

void JoystickCorrection::Register(TypeRegistry& types) {
    plat::Register<JoystickCorrection>(types, [](TypeBuilder<JoystickCorrection>& t) {
        t.Field("lineTemplate", &JoystickCorrection::lineTemplate);
        t.Field("layoutGroup", &JoystickCorrection::layoutGroup);
        t.Field("gamepadConfig", &JoystickCorrection::gamepadConfig);
        t.Field("joystickName", &JoystickCorrection::joystickName);
        t.Field("okButton", &JoystickCorrection::okButton);
        t.Bind("OnOK", &JoystickCorrection::OnOK);
    });
}

// A reading of 0.756 on axis "X" gives "X Value 0.76", and a held button shows "Value 1.00".
std::string JoystickCorrection::LineText(const std::string& key, float val) {
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", double(val));
    return key + " Value " + value;
}

void JoystickCorrection::Start() {
    Config::Init();
    // The search passes true so that it also covers a button that is inactive at this point.
    if (!okButton) okButton = Ref<Button>(GetComponentInChildren<Button>(true));
    if (Button* b = okButton.get()) b->onClick.Add(this, [this] { OnOK(); });
    if (Text* t = joystickName.get()) t->set_text(*Config::joystickName);
}

void JoystickCorrection::Update() {
    for (const std::string& name : *Config::knownAxes) {
        const float v = Input::GetAxisRaw(name);
        // The absolute value catches an axis stuck in either direction. One exactly at the
        // threshold counts as at rest.
        if (std::fabs(v) > Config::axisThreshold)
            AddBadControl(name, v);
        else if (badControls.contains(name))
            RemoveBadControl(name);
    }
    for (KeyCode k : Config::knownButtons()) {
        const std::string_view name = KeyCodeName(k);
        if (Input::GetKey(k))
            AddBadControl(std::string(name), 1);
        else if (badControls.contains(name))
            RemoveBadControl(name);
    }
}

void JoystickCorrection::AddBadControl(const std::string& key, float val) {
    const std::string text = LineText(key, val);
    auto it = badControls.find(key);
    if (it != badControls.end() && it->second) {
        // Called every frame for a stuck control, so the text is set only when the rounded value
        // has changed.
        if (it->second->text() != text) it->second->set_text(text);
        return;
    }
    GameObject* line = Instantiate(lineTemplate, layoutGroup.get());
    // A control whose line cannot be made stays out of badControls, so OnOK does not ignore it
    // either.
    Text* t = line ? line->GetComponentInChildren<Text>(true) : nullptr;
    if (!t) {
        if (line) plat::Destroy(line);
        return;
    }
    t->set_text(text);
    badControls[key] = Ref<Text>(t);
}

void JoystickCorrection::RemoveBadControl(std::string_view key) {
    auto it = badControls.find(key);
    if (it == badControls.end()) return;
    if (Text* t = it->second.get()) plat::Destroy(t->gameObject());
    badControls.erase(it);
}

void JoystickCorrection::OnOK() {
    // The old list is replaced, not extended: a control ignored earlier that is at rest now
    // becomes usable again.
    Config::ignoredControls->clear();
    for (const auto& [name, line] : badControls) Config::ignoredControls->insert(name);
    Config::SaveIgnoreList();
    // Bindings on what is now ignored go at once, as they would at the next start, and the
    // screen shows them so.
    std::vector<ShipControlData*> cleared;
    for (ShipControlData& d : Config::controlData()) {
        // The hardware type decides which field counts, so an axis name is not checked for a
        // button binding, nor a key code for an axis.
        const bool axis = d.hardwareType == ShipControlData::Hardware::Axis && Config::IgnoreControl(d.axis);
        const bool button = d.hardwareType == ShipControlData::Hardware::Button &&
                            Config::IgnoreControl(std::string(KeyCodeName(d.keyCode)));
        if (!axis && !button) continue;
        Log::Info("Clearing " + d.Mnemonic() + " as it is an ignored control");
        d.Clear();
        // Saved after clearing, so that the stored binding does not bring the ignored control
        // back.
        d.Save();
    }
    if (GamepadConfig* screen = gamepadConfig.get()) {
        screen->gameObject()->SetActive(true);
        // The rows are rebuilt after the clearing above, so they show those controls as unbound.
        screen->AddControlButtons();
    }
    gameObject()->SetActive(false);
}
