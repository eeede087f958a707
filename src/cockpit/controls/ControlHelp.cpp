/*
 * Builds the whole help text as one rich-text string in Start, from the scheme active at that
 * moment. Later changes to the bindings do not alter it.
 */
#include "cockpit/controls/ControlHelp.h"

#include "core/controls/ShipControlData.h"
#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Text.h"

using namespace plat;

void ControlHelp::Register(TypeRegistry& types) {
    plat::Register<ControlHelp>(types,
                                [](TypeBuilder<ControlHelp>& t) { t.Field("controlList", &ControlHelp::controlList); });
}

void ControlHelp::AppendRow(std::string& output, const std::string& aLabel, const std::string& aValue) {
    output += "<align=left>";
    output += aLabel;
    // The zero line height makes the line break drop by nothing, so the value lands beside its
    // label. The full height is restored before the two breaks that end the row.
    output += "<line-height=0>\n<align=right>";
    output += aValue;
    output += "<line-height=100%>\n\n";
}

void ControlHelp::Start() {
    Text* list = controlList.get();
    if (!list || !enabled()) return;
    // The configuration must be initialised before its bindings are read.
    Config::Init();
    std::string text;
    for (const ShipControlData& d : Config::controlData()) {
        if (ShipControlData::ShowInTutorial(d.control)) AppendRow(text, d.Mnemonic(), d.HardwareName());
    }
    list->set_text(text);
}
