/*
 * Builds the rows of the controls screen from the active scheme's bindings and passes the player's
 * changes on to Config. Awake puts the stored settings into the widgets, then Start builds the
 * rows; choosing another scheme repeats the panel and row steps in that order. A row points at its
 * binding inside Config's list, so an edit made through a row changes the binding itself. Clicking
 * a row hides the screen until OKChooseControlDialog or CancelChooseControlDialog brings it back.
 * While ignoreCallbacks is set, the toggle, slider and list handlers do nothing, so changes made
 * by code are not taken for the player's.
 */
#include "cockpit/controls/GamepadConfig.h"

#include <algorithm>
#include <vector>

#include "cockpit/controls/ChooseControl.h"
#include "cockpit/controls/ConfigButtonParent.h"
#include "core/controls/ShipControlData.h"
#include "core/Config.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/xr/Headset.h"

using namespace plat;

void GamepadConfig::Register(TypeRegistry& types) {
    plat::Register<GamepadConfig>(types, [](TypeBuilder<GamepadConfig>& t) {
        t.Field("chooseControlDialog", &GamepadConfig::chooseControlDialog);
        t.Field("correctionDialog", &GamepadConfig::correctionDialog);
        t.Field("splitAxesToggle", &GamepadConfig::splitAxesToggle);
        t.Field("multipleJoysticksToggle", &GamepadConfig::multipleJoysticksToggle);
        t.Field("controllerList", &GamepadConfig::controllerList);
        t.Field("throttleList", &GamepadConfig::throttleList);
        t.Field("gamepadOptions", &GamepadConfig::gamepadOptions);
        t.Field("virtualControlOptions", &GamepadConfig::virtualControlOptions);
        t.Field("virtualControlMapping", &GamepadConfig::virtualControlMapping);
        t.Field("axisPanel", &GamepadConfig::axisPanel);
        t.Field("desktopMappingExplanation", &GamepadConfig::desktopMappingExplanation);
        t.Field("stickInLeftHandToggle", &GamepadConfig::stickInLeftHandToggle);
        t.Field("stickInRightHandToggle", &GamepadConfig::stickInRightHandToggle);
        t.Field("gripSlider", &GamepadConfig::gripSlider);
        t.Field("deflectionSlider", &GamepadConfig::deflectionSlider);
        t.Field("axisList", &GamepadConfig::axisList);
        t.Field("controlButton", &GamepadConfig::controlButton);
        t.Field("axisColumns", &GamepadConfig::axisColumns);
        t.Field("rowsPerColumn", &GamepadConfig::rowsPerColumn);
        t.Bind("CancelChooseControlDialog", &GamepadConfig::CancelChooseControlDialog);
        t.Bind("OnResetPressed", &GamepadConfig::OnResetPressed);
        t.Bind("OnCorrectionPressed", &GamepadConfig::OnCorrectionPressed);
        t.Bind("OnSplitAxesToggle", &GamepadConfig::OnSplitAxesToggle);
        t.Bind("OnMultipleJoysticksToggle", &GamepadConfig::OnMultipleJoysticksToggle);
        t.Bind("OnVirtualJoystickToggle", &GamepadConfig::OnVirtualJoystickToggle);
        t.Bind("OnGripSensitivityChanged", &GamepadConfig::OnGripSensitivityChanged);
        t.Bind("OnMaxDeflectionChanged", &GamepadConfig::OnMaxDeflectionChanged);
    });
}

void GamepadConfig::Awake() {
    Config::Init();
    ignoreCallbacks = true;
    if (Toggle* t = splitAxesToggle.get()) t->SetIsOnWithoutNotify(*Config::useSplitAxes);
    if (Toggle* t = multipleJoysticksToggle.get()) t->SetIsOnWithoutNotify(*Config::multipleJoysticks);
    UpdateUiOnControllerChange();
    // The handler is added after the stored throttle has been selected above. Later selections
    // from UpdateUiOnControllerChange are held back by ignoreCallbacks instead.
    if (ListView* l = throttleList.get()) l->onSelectedChanged.Add(this, [this](int i, const std::string&) {
        OnThrottleSelect(i);
    });
    // Two toggles show one stored flag as opposites: with the trigger on the right, the left one
    // is off and the right one on.
    if (Toggle* t = stickInLeftHandToggle.get()) t->SetIsOnWithoutNotify(!*Config::virtualPrimaryTriggerOnRight);
    if (Toggle* t = stickInRightHandToggle.get()) t->SetIsOnWithoutNotify(*Config::virtualPrimaryTriggerOnRight);
    if (Slider* s = gripSlider.get()) s->SetValueWithoutNotify(*Config::virtualGripSensitivity);
    if (Slider* s = deflectionSlider.get()) s->SetValueWithoutNotify(*Config::virtualMaxDeflection);
    ignoreCallbacks = false;
}

void GamepadConfig::Start() {
    if (ListView* l = controllerList.get()) {
        if (Headset::Get().isVrEnabled()) {
            ignoreCallbacks = true;
            // Selected before the handler is added and under ignoreCallbacks, so showing the
            // stored scheme does not set it again and rebuild the rows.
            l->Select(int(*Config::motionControllers));
            ignoreCallbacks = false;
            l->onSelectedChanged.Add(this, [this](int i, const std::string&) { OnControllerSelect(i); });
        } else {
            // On a flat screen the scheme is always the pad's.
            l->gameObject()->SetActive(false);
        }
    }
    AddControlButtons();
}

// Reads the scheme from Config, so a new scheme has to be stored before this is called.
void GamepadConfig::UpdateUiOnControllerChange() {
    const Config::ControllerType scheme = *Config::motionControllers;
    // Split axes exist only with the pad scheme. Leaving that scheme switches the stored setting
    // off, so coming back to the pad finds it off too.
    if (*Config::useSplitAxes && scheme != Config::ControllerType::Gamepad) {
        Config::ToggleSplitAxes();
        // The earlier value is put back rather than false, because Awake calls this with the guard
        // already up and still needs it afterwards.
        const bool was = ignoreCallbacks;
        ignoreCallbacks = true;
        if (Toggle* t = splitAxesToggle.get()) t->SetIsOnWithoutNotify(false);
        ignoreCallbacks = was;
    }
    const bool pad = scheme == Config::ControllerType::Gamepad;
    const bool stick = scheme == Config::ControllerType::Virtual;
    if (GameObject* g = gamepadOptions.get()) g->SetActive(pad);
    if (GameObject* g = virtualControlOptions.get()) g->SetActive(stick);
    if (GameObject* g = virtualControlMapping.get()) g->SetActive(stick);
    if (GameObject* g = axisPanel.get()) g->SetActive(!stick);
    // Rows sit under axisList or, once ShowRows has spread them, under the columns, so both are
    // hidden for the virtual stick.
    if (Transform* t = axisList.get()) t->gameObject()->SetActive(!stick);
    for (const Ref<Transform>& c : axisColumns)
        if (Transform* t = c.get()) t->gameObject()->SetActive(!stick);
    if (Text* t = desktopMappingExplanation.get()) t->gameObject()->SetActive(false);
    if (ListView* l = throttleList.get()) {
        const bool was = ignoreCallbacks;
        ignoreCallbacks = true;
        l->Select(int(*Config::gamepadThrottle));
        ignoreCallbacks = was;
    }
}

// The old rows are found through the map, so it is emptied only after they are destroyed. Without
// a row template the screen is left with no rows.
void GamepadConfig::AddControlButtons() {
    for (auto& [name, row] : buttons)
        if (row) plat::Destroy(row->gameObject());
    buttons.clear();
    if (!controlButton) return;
    for (ShipControlData& d : Config::controlData()) {
        GameObject* go = Instantiate(controlButton, axisList.get());
        if (!go) return;
        auto* row = go->GetComponent<ConfigButtonParent>();
        // The same template serves every binding, so one without a ConfigButtonParent ends the
        // build at once instead of failing again for each.
        if (!row) {
            plat::Destroy(go);
            return;
        }
        // A pointer into Config's list, not a copy. It holds only while that list keeps its
        // entries in place, which is why a scheme change has to rebuild the rows.
        row->controlData = &d;
        go->set_name(ShipControlName(d.control));  // "Pitch": found by name, as mnemonics hold slashes
        row->UpdateText();
        // The click handler keeps a Ref instead of a raw pointer; OnButtonClicked checks for null
        // in case the row is gone.
        Ref<ConfigButtonParent> self = row;
        if (Button* b = row->button.get()) b->onClick.Add(this, [this, self] { OnButtonClicked(self.get()); });
        // Mnemonics have to be distinct within a scheme: a second row under the same key would
        // push the first out of the map, beyond the reach of the next rebuild.
        buttons[d.Mnemonic()] = row;
    }
    ShowRows();
}

// Needs the rows to exist already. Full axes show with split axes off, half axes with it on, and
// other controls in both cases.
void GamepadConfig::ShowRows() {
    int shown = 0;
    // In the scheme's order, not the map's.
    for (ShipControlData& d : Config::controlData()) {
        auto it = buttons.find(d.Mnemonic());
        if (it == buttons.end() || !it->second) continue;
        ConfigButtonParent* row = it->second.get();
        const ShipControlType type = d.ControlType();
        const bool show = type == ShipControlType::FullAxis   ? !*Config::useSplitAxes
                          : type == ShipControlType::HalfAxis ? *Config::useSplitAxes
                                                              : true;
        row->gameObject()->SetActive(show);
        if (!show || axisColumns.empty()) continue;
        // Only shown rows are counted, so hidden ones leave no gaps. With 12 rows per column and
        // two columns, rows 0 to 11 go to column 0 and 12 to 23 to column 1; row 24 gives 24 / 12
        // = 2, which is capped to 1. The inner max avoids a division by zero.
        const size_t column = std::min(size_t(shown++ / std::max(1, rowsPerColumn)), axisColumns.size() - 1);
        if (Transform* c = axisColumns[column].get()) row->transform()->SetParent(c, false);
    }
}

// Goes by the rows and not by their visibility, so the half axes hidden at the moment are cleared
// along with the full ones.
void GamepadConfig::ClearAll() {
    // Unbound with their keys deleted: a start with nothing stored takes the defaults, which fit
    // the new setting, unless the player binds something here first (see StoreWholeList).
    for (auto& [name, row] : buttons) {
        if (!row || !row->controlData) continue;
        row->controlData->ClearAndSave();
        row->UpdateText();
    }
}

// Entries that already have stored keys are skipped. Those ClearAll left without keys are written
// as they stand, unbound.
void GamepadConfig::StoreWholeList() {
    // A list stored in part starts on its defaults whole, which would drop this binding: once
    // the player binds anything, the list as the screen shows it is theirs.
    for (ShipControlData& d : Config::controlData())
        if (!d.IsStored()) d.Save();
}

// Remembers the row for OKChooseControlDialog. The screen is hidden only once the dialog is known
// to have a ChooseControl, otherwise the player would be left with neither.
void GamepadConfig::OnButtonClicked(ConfigButtonParent* row) {
    if (!row || !row->controlData) return;
    clickedControl = row;
    GameObject* dialog = chooseControlDialog.get();
    ChooseControl* choose = dialog ? dialog->GetComponent<ChooseControl>() : nullptr;
    if (!choose) return;
    gameObject()->SetActive(false);
    // The control is set first, so the dialog already has it when it becomes active.
    choose->SetControl(*row->controlData);
    dialog->SetActive(true);
}

void GamepadConfig::OKChooseControlDialog(const ShipControlData* chosen) {
    ConfigButtonParent* clicked = clickedControl.get();
    if (clicked && chosen) {
        // One piece of hardware serves one control; with split axes an axis's two directions
        // may serve two half axes.
        for (auto& [name, row] : buttons) {
            // Clearing comes before Set, since afterwards the clicked row would match the choice
            // and lose it again. If a button moves from one control to another, the first row ends
            // up unbound and the clicked one gets the button.
            if (row && row->controlData && row->controlData->IsSameHardware(*chosen, *Config::useSplitAxes))
                row->Clear();
        }
        clicked->Set(*chosen);
    } else if (clicked) {
        clicked->Clear();
    }
    // Unbinding counts as a choice as well, so it also stores the whole list.
    if (clicked) StoreWholeList();
    CancelChooseControlDialog();
}

// Also the last step of OKChooseControlDialog, so it must not undo anything done to the bindings.
void GamepadConfig::CancelChooseControlDialog() {
    if (plat::GameObject* dialog = chooseControlDialog.get()) dialog->SetActive(false);
    gameObject()->SetActive(true);
}

void GamepadConfig::OnResetPressed() {
    // The defaults fit the split-axes and several-sticks settings, so they apply whichever is on.
    Config::ResetButtons();
    // The rows stay and only their texts are renewed, which relies on the reset changing the
    // list's entries in place.
    for (auto& [name, row] : buttons)
        if (row) row->UpdateText();
}

void GamepadConfig::OnCorrectionPressed() {
    GameObject* dialog = correctionDialog.get();
    if (!dialog) return;
    gameObject()->SetActive(false);
    dialog->SetActive(true);
}

void GamepadConfig::OnSplitAxesToggle(bool on) {
    // Config is told to toggle, not which value to take, so a call that already agrees with the
    // setting must stop here or it would reverse it.
    if (ignoreCallbacks || on == *Config::useSplitAxes) return;
    Config::ToggleSplitAxes();
    ClearAll();
    ShowRows();
}

// ShowRows is not needed here, as which rows show depends on split axes and not on this setting.
void GamepadConfig::OnMultipleJoysticksToggle(bool on) {
    if (ignoreCallbacks || on == *Config::multipleJoysticks) return;
    Config::ToggleMultipleJoysticks();
    // The bindings name one stick's axes or several's: none of them fits the other setting.
    ClearAll();
}

// Accepts entries from 0 up to ForwardOnly; an index of -1 or one past the end leaves the stored
// throttle alone.
void GamepadConfig::OnThrottleSelect(int index) {
    if (ignoreCallbacks || index < 0 || index > int(ThrottleAction::ForwardOnly)) return;
    Config::SetThrottle(index);
}

void GamepadConfig::OnControllerSelect(int index) {
    if (ignoreCallbacks || index < 0 || index > int(Config::ControllerType::Gamepad)) return;
    // When Config does not take the scheme, the panels and rows stay as they are.
    if (!Config::SetController(Config::ControllerType(index))) return;
    // Has to run before the rows are built: it may switch split axes off, and ShowRows goes by
    // that setting.
    UpdateUiOnControllerChange();
    AddControlButtons();
}

// Reads the right-hand toggle instead of the argument, so it does not matter which of the two
// toggles called. A missing right-hand toggle counts as the left hand.
void GamepadConfig::OnVirtualJoystickToggle(bool) {
    if (ignoreCallbacks) return;
    Toggle* right = stickInRightHandToggle.get();
    Config::SetVirtualPrimaryTriggerOnRight(right && right->isOn());
}

void GamepadConfig::OnGripSensitivityChanged(float value) {
    if (!ignoreCallbacks) Config::SetGripSensitivity(value);
}

void GamepadConfig::OnMaxDeflectionChanged(float value) {
    if (!ignoreCallbacks) Config::SetVirtualMaxDeflection(value);
}
