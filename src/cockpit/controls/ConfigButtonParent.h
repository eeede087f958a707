#pragma once
// One row of the controls screen: a control's name and what it is bound to. Clicking the row
// asks the screen to rebind it.
#include "platform/engine/core/Component.h"

namespace plat {
class Button;
class Text;
}  // namespace plat
class ShipControlData;

class ConfigButtonParent : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ConfigButtonParent)

    ShipControlData* controlData = nullptr;  // a binding of the active scheme's list
    plat::Ref<plat::Text> label;             // the control's name
    plat::Ref<plat::Text> control;           // its binding
    plat::Ref<plat::Button> button;

    void UpdateText();
    // Unbound, and stored so.
    void Clear();
    // Bound as `other` is, and stored.
    void Set(const ShipControlData& other);
};
