#pragma once
// A cockpit panel that lists the active scheme's bindings a pilot needs, each control's name on
// the left and what works it on the right; built once when it starts.
#include <string>

#include "platform/engine/core/Component.h"

namespace plat {
class Text;
}  // namespace plat

class ControlHelp : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ControlHelp)

    plat::Ref<plat::Text> controlList;  // rich text

    // One row: the label left-aligned and the value right-aligned on one line, then an empty line.
    static void AppendRow(std::string& output, const std::string& aLabel, const std::string& aValue);

    void Start() override;
};
