#pragma once
// Puts the chosen quality's variant of each material of its children's renderers in place:
// "Materials/<name>_PC" for the best, "Materials/<name>_low" for the lowest; a material without
// that variant stays. One renderer changed a frame, so that a big scene does not stall; with the
// shipped quality (1) it leaves at once.
#include "platform/engine/core/Component.h"
#include "platform/engine/Routine.h"

class MaterialSwitcher : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MaterialSwitcher)

    void Start() override;

private:
    plat::Routine Switch();
};
