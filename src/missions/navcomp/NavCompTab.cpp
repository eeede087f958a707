/*
 * Registers the fields shared by the tabs and writes the main text, doing nothing when no text is
 * attached.
 */
#include "missions/navcomp/NavCompTab.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void NavCompTab::Register(plat::TypeRegistry& types) {
    plat::Register<NavCompTab>(types, [](plat::TypeBuilder<NavCompTab>& t) { DescribeTabFields(t); });
}

void NavCompTab::SetMainText(std::string_view text) {
    if (plat::Text* m = mainDataText.get()) m->set_text(text);
}
