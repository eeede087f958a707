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
#include "platform/ui/Toggle.h"

using namespace plat;

void GamepadConfig::Register(TypeRegistry& types) {
    plat::Register<GamepadConfig>(types, [](TypeBuilder<GamepadConfig>& t) {
        t.Field("chooseControlDialog", &GamepadConfig::chooseControlDialog);
        t.Field("splitAxesToggle", &GamepadConfig::splitAxesToggle);
        t.Field("axisList", &GamepadConfig::axisList);
        t.Field("controlButton", &GamepadConfig::controlButton);
        t.Field("axisColumns", &GamepadConfig::axisColumns);
        t.Field("rowsPerColumn", &GamepadConfig::rowsPerColumn);
        t.Bind("CancelChooseControlDialog", &GamepadConfig::CancelChooseControlDialog);
        t.Bind("OnResetPressed", &GamepadConfig::OnResetPressed);
        t.Bind("OnSplitAxesToggle", &GamepadConfig::OnSplitAxesToggle);
    });
}

void GamepadConfig::Awake() {
    Config::Init();
    ignoreCallbacks = true;
    if (Toggle* t = splitAxesToggle.get()) t->SetIsOnWithoutNotify(*Config::useSplitAxes);
    ignoreCallbacks = false;
}

void GamepadConfig::Start() {
    AddControlButtons();
}

void GamepadConfig::AddControlButtons() {
    for (auto& [name, row] : buttons)
        if (row) plat::Destroy(row->gameObject());
    buttons.clear();
    if (!controlButton) return;
    for (ShipControlData& d : Config::controlData()) {
        GameObject* go = Instantiate(controlButton, axisList.get());
        if (!go) return;
        auto* row = go->GetComponent<ConfigButtonParent>();
        if (!row) {
            plat::Destroy(go);
            return;
        }
        row->controlData = &d;
        go->set_name(ShipControlName(d.control));  // "Pitch": found by name, as mnemonics hold slashes
        row->UpdateText();
        Ref<ConfigButtonParent> self = row;
        if (Button* b = row->button.get()) b->onClick.Add(this, [this, self] { OnButtonClicked(self.get()); });
        buttons[d.Mnemonic()] = row;
    }
    ShowRows();
}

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
        const size_t column = std::min(size_t(shown++ / std::max(1, rowsPerColumn)), axisColumns.size() - 1);
        if (Transform* c = axisColumns[column].get()) row->transform()->SetParent(c, false);
    }
}

void GamepadConfig::ClearAll() {
    for (auto& [name, row] : buttons)
        if (row) row->Clear();
}

void GamepadConfig::OnButtonClicked(ConfigButtonParent* row) {
    if (!row || !row->controlData) return;
    clickedControl = row;
    GameObject* dialog = chooseControlDialog.get();
    ChooseControl* choose = dialog ? dialog->GetComponent<ChooseControl>() : nullptr;
    if (!choose) return;
    gameObject()->SetActive(false);
    choose->SetControl(*row->controlData);
    dialog->SetActive(true);
}

void GamepadConfig::OKChooseControlDialog(const ShipControlData* chosen) {
    ConfigButtonParent* clicked = clickedControl.get();
    if (clicked && chosen) {
        // One piece of hardware serves one control; with split axes an axis's two directions
        // may serve two half axes.
        for (auto& [name, row] : buttons) {
            if (row && row->controlData && row->controlData->IsSameHardware(*chosen, *Config::useSplitAxes))
                row->Clear();
        }
        clicked->Set(*chosen);
    } else if (clicked) {
        clicked->Clear();
    }
    CancelChooseControlDialog();
}

void GamepadConfig::CancelChooseControlDialog() {
    if (plat::GameObject* dialog = chooseControlDialog.get()) dialog->SetActive(false);
    gameObject()->SetActive(true);
}

void GamepadConfig::OnResetPressed() {
    Config::ResetButtons();
    // The defaults name single-stick full axes: with either option on they do not apply.
    if (*Config::multipleJoysticks || *Config::useSplitAxes) {
        ClearAll();
    } else {
        for (auto& [name, row] : buttons)
            if (row) row->UpdateText();
    }
}

void GamepadConfig::OnSplitAxesToggle(bool on) {
    if (ignoreCallbacks || on == *Config::useSplitAxes) return;
    Config::ToggleSplitAxes();
    ClearAll();
    ShowRows();
}
