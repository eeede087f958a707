#pragma once
// Radio lines that teach a control name it by what the player's bindings give: "{SelectTarget}"
// in a line's text (the control's enumerator name in braces) shows as the hardware bound to it
// in the current control scheme, as the controls screen shows it ("Button 1", "Axis 4
// Inverted"), or says it is unbound. The voice clip cannot know the bindings: the line names the
// control in words and puts the token in brackets after them, which the voices tool leaves out.
#include <string>

class ChatterControls {
public:
    // `text` with every control token replaced; a brace that does not name a control stays.
    static std::string ForDisplay(const std::string& text);
    // What a token shows: the binding of the control named `name`, or "" when no control is.
    static std::string BindingName(const std::string& name);
};
