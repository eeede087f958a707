#pragma once
// The capture dialog of the controls screen: while it is open, every axis, button or key the
// player moves or presses becomes a candidate in its list, and the player picks one for the
// control being rebound.
#include <string>
#include <vector>

#include "core/controls/ShipControlData.h"
#include "platform/input/XRFeatureUsage.h"
#include "platform/input/XRInputDevice.h"
#include "platform/engine/core/Component.h"

namespace plat {
class Button;
class ListView;
class Text;
class Toggle;
}  // namespace plat
class GamepadConfig;

class ChooseControl : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ChooseControl)

    plat::Ref<GamepadConfig> parent;
    plat::Ref<plat::Text> title, instructions;
    plat::Ref<plat::ListView> listView;
    plat::Ref<plat::Button> clearListButton, okButton;
    plat::Ref<plat::Toggle> touchToggle;  // off: controller features named "...Touch..." are not taken
    std::vector<std::string> uselessFeatures{"IsTracked"};  // never taken, whatever the case
    ShipControlData control;                      // a copy of the binding being set
    std::vector<ShipControlData> activatedControls;  // the candidates, in the order first seen
    int chosenControl = -1;                       // index into the candidates; -1 none

    // Called by the screen before it shows the dialog.
    void SetControl(const ShipControlData& binding);

    void OnSelectedChanged(int index);
    void OnClearList();
    void OnCancel();
    void OnClearControl();
    void OnOK();

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    // Adds a candidate unless one on the same hardware, same direction, is listed.
    bool Offer(const ShipControlData& candidate);
    // The motion scheme: every pressed or moved feature of every connected controller.
    bool CaptureXr(ShipControl c);
    bool IsUseless(const std::string& name) const;
    std::vector<plat::XRInputDevice> devices;      // scratch
    std::vector<plat::XRFeatureUsage> features;    // scratch
    void Rebuild();
};
