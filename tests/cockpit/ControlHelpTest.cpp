// The cockpit's control help lists the active scheme's bindings a pilot needs, by the split-axes
// setting, with "None" for a control that is not bound.
#include <gtest/gtest.h>

#include <string>

#include "cockpit/controls/ControlHelp.h"
#include "core/controls/ShipControlData.h"
#include "core/Config.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

class ControlHelpTest : public test::StartupTest {
protected:
    // The headset state and joystick name are set and a frame is run before Config::Init, so the
    // config starts from a flat screen with one generic pad.
    ControlHelpTest() {
        Headset::Get().SimulateHeadset(false);
        InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        NextFrame();
        Config::Init();
    }
    // Each call builds a new help object and reads its text one frame later, so a second call
    // shows the settings of that moment. controlList must be set before that frame runs.
    std::string Help() {
        auto* go = GameObject::Create("Help");
        auto* text = go->AddComponent<Text>();
        go->AddComponent<ControlHelp>()->controlList = text;
        NextFrame();
        return text->text();
    }
    // AppendRow adds to the string it is given, so starting from an empty one yields a single row
    // to search for.
    static std::string Row(const std::string& label, const std::string& value) {
        std::string r;
        ControlHelp::AppendRow(r, label, value);
        return r;
    }
};

TEST_F(ControlHelpTest, ListsTheBoundHardwareOfTheControlsAPilotNeedsBySplitAxes) {
    ShipControlData* fire = Config::controlDataByEnum()[size_t(ShipControl::PrimaryFire)];
    ShipControlData* tap = Config::controlDataByEnum()[size_t(ShipControl::Tap)];
    // With its binding cleared, this control must show "None" in the Use / Select row.
    tap->Clear();
    std::string help = Help();
    // Spells the markup out once, because the searches built with Row would follow a changed
    // format unnoticed.
    EXPECT_EQ(Row("Primary Fire", "X"), "<align=left>Primary Fire<line-height=0>\n<align=right>X<line-height=100%>\n\n");
    EXPECT_NE(help.find(Row("Primary Fire", fire->HardwareName())), std::string::npos) << help;
    EXPECT_NE(help.find(Row("Use / Select", "None")), std::string::npos) << help;
    EXPECT_NE(help.find("Pitch Up/Down"), std::string::npos);
    // The brackets match a whole label: "Pitch Up/Down" has a slash after "Up", so it does not
    // count as ">Pitch Up<".
    EXPECT_EQ(help.find(">Pitch Up<"), std::string::npos);
    EXPECT_NE(help.find(">NavComp<"), std::string::npos) << "a flat screen lists the nav computer";
    EXPECT_NE(help.find(">Cursor Up/Down<"), std::string::npos);
    EXPECT_EQ(help.find("Push To Talk"), std::string::npos);

    Config::ToggleSplitAxes();
    help = Help();
    EXPECT_EQ(help.find("Pitch Up/Down"), std::string::npos);
    EXPECT_NE(help.find(">Pitch Up<"), std::string::npos) << help;
    EXPECT_NE(help.find(">Cursor Up<"), std::string::npos);
}

}  // namespace
