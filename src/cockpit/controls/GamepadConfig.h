#pragma once
// The controls screen of the main menu: one row per control of the active scheme with what it is
// bound to; clicking a row opens the capture dialog to rebind it. The scheme list (with a headset),
// the pad scheme's options (split axes, several sticks, throttle), the virtual stick's options
// and a reset to the scheme's defaults sit beside the rows.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/scene/TemplateRef.h"

namespace plat {
class ListView;
class Slider;
class Text;
class Toggle;
class Transform;
}  // namespace plat
class ChooseControl;
class ConfigButtonParent;
class ShipControlData;

class GamepadConfig : public plat::Behaviour {
public:
    KORVANE_COMPONENT(GamepadConfig)

    plat::Ref<plat::GameObject> chooseControlDialog;
    plat::Ref<plat::GameObject> correctionDialog;  // lists stuck axes and buttons to ignore
    plat::Ref<plat::Toggle> splitAxesToggle, multipleJoysticksToggle;
    plat::Ref<plat::ListView> controllerList;  // entry index = scheme value; shown only with a headset
    plat::Ref<plat::ListView> throttleList;   // entry index = throttle value
    plat::Ref<plat::GameObject> gamepadOptions, virtualControlOptions, virtualControlMapping, axisPanel;
    plat::Ref<plat::Text> desktopMappingExplanation;
    plat::Ref<plat::Toggle> stickInLeftHandToggle, stickInRightHandToggle;
    plat::Ref<plat::Slider> gripSlider, deflectionSlider;
    plat::Ref<plat::Transform> axisList;  // parent of the rows
    plat::TemplateRef controlButton;      // the row
    // Columns the shown rows fill in turn, rowsPerColumn each (the last takes the rest); without
    // them every row stays under axisList.
    std::vector<plat::Ref<plat::Transform>> axisColumns;
    int rowsPerColumn = 12;
    std::map<std::string, plat::Ref<ConfigButtonParent>> buttons;  // by mnemonic
    plat::Ref<ConfigButtonParent> clickedControl;
    bool ignoreCallbacks = false;

    // Destroys the rows and makes one per binding of the active scheme.
    void AddControlButtons();
    void OnButtonClicked(ConfigButtonParent* row);
    // The dialog's choice, or none to unbind the clicked control.
    void OKChooseControlDialog(const ShipControlData* chosen);
    // The dialog closes and the screen returns, with nothing changed.
    void CancelChooseControlDialog();
    void OnResetPressed();
    // The screen gives way to the stuck-controls dialog.
    void OnCorrectionPressed();
    void OnSplitAxesToggle(bool on);
    void OnMultipleJoysticksToggle(bool on);
    void OnThrottleSelect(int index);
    void OnControllerSelect(int index);
    void OnVirtualJoystickToggle(bool on);
    void OnGripSensitivityChanged(float value);
    void OnMaxDeflectionChanged(float value);
    // Shows the options and rows the active scheme has.
    void UpdateUiOnControllerChange();

    void Awake() override;
    void Start() override;

private:
    void ShowRows();
    void ClearAll();
    void StoreWholeList();
};
