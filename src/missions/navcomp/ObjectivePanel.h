#pragma once
// The nav computer's Objectives tab: the current stage's objectives in full.
#include "missions/navcomp/NavCompTab.h"

class ObjectivePanel : public NavCompTab {
public:
    KORVANE_COMPONENT(ObjectivePanel)
    void OnUpdate() override;
};
