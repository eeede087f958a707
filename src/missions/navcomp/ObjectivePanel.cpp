/*
 * Rewrites the whole objective list at each refresh, with a fixed line in its place when there are
 * none.
 */
#include "missions/navcomp/ObjectivePanel.h"

#include "missions/Objective.h"

void ObjectivePanel::Register(plat::TypeRegistry& types) {
    plat::Register<ObjectivePanel>(types, [](plat::TypeBuilder<ObjectivePanel>& t) { DescribeTabFields(t); });
}

void ObjectivePanel::OnUpdate() {
    const std::string all = Objective::AllToString(true);
    SetMainText(all.empty() ? "No objectives" : all);
}
