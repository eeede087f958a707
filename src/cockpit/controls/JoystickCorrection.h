#pragma once
// A dialog of the controls screen: lists every axis that reads beyond half way and every button
// held while the player touches nothing (stuck or drifting hardware); OK stores them as ignored,
// so the capture dialog and the bindings leave them alone from then on.
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/scene/TemplateRef.h"

namespace plat {
class Button;
class Text;
class Transform;
}  // namespace plat
class GamepadConfig;

class JoystickCorrection : public plat::Behaviour {
public:
    KORVANE_COMPONENT(JoystickCorrection)

    plat::TemplateRef lineTemplate;  // one line of text
    plat::Ref<plat::Transform> layoutGroup;
    plat::Ref<GamepadConfig> gamepadConfig;
    plat::Ref<plat::Text> joystickName;
    plat::Ref<plat::Button> okButton;  // the dialog's first button when not given
    std::map<std::string, plat::Ref<plat::Text>, std::less<>> badControls;  // name to its line

    // "{name} Value {value:0.00}".
    static std::string LineText(const std::string& key, float val);
    void AddBadControl(const std::string& key, float val);
    void RemoveBadControl(std::string_view key);
    void OnOK();

    void Start() override;
    void Update() override;
};
