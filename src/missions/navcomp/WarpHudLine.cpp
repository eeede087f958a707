/*
 * Picks one line for the HUD from the warp drive's checks and writes it only when it changes.
 * LineFor is a pure choice among string literals; Update calls it each frame and remembers the
 * last pointer. Readiness comes from WarpPanel::ButtonAllowed, so the line and the tab's button
 * agree.
 */
#include "missions/navcomp/WarpHudLine.h"

#include "flight/drives/WarpDrive.h"
#include "missions/navcomp/WarpPanel.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"

using namespace plat;

void WarpHudLine::Register(TypeRegistry& types) {
    plat::Register<WarpHudLine>(types, [](TypeBuilder<WarpHudLine>& t) {
        t.Field("textDisplay", &WarpHudLine::textDisplay);
    });
}

// The search starts at the root of the hierarchy and runs once, so this component has to sit under
// the same root as the drive.
void WarpHudLine::Start() {
    drive = transform()->root()->gameObject()->GetComponentInChildren<WarpDrive>(true);
}

// In the order the tab lists its checks, each with the tab's label and red value.
const char* WarpHudLine::LineFor(const WarpDrive& d) {
    if (!d.destinationCheck) return "";
    if (WarpPanel::ButtonAllowed(d)) return "Warp: Ready - press Warp on the nav computer";
    // Only Ready goes on to the checks below; any other state is itself the reason. With the drive
    // Charging and the ship misaligned, the line says Charging, and alignment comes up once the
    // drive is Ready.
    switch (d.state) {
    case EngineState::Ready: break;
    case EngineState::Offline: return "Warp Drive: <color=red>Offline</color>";
    case EngineState::Jammed: return "Warp Drive: <color=red>Jammed</color>";
    case EngineState::Charging: return "Warp Drive: Charging";
    default: return "Warp Drive: <color=red>Not Ready</color>";
    }
    if (!d.distanceCheck || d.denialCheck != 0)
        return "Space-Time Curvature: <color=red>Too close to large mass</color>";
    if (!d.alignmentCheck) return "Alignment: <color=red>Turn ship to face destination</color>";
    if (!d.obstructionCheck) return "Obstructions: <color=red>Obstructed path</color>";
    switch (d.speedCheck) {
    case WarpDrive::SpeedCheck::NormalTooSlow:
        return "Real Space Speed: <color=red>Insufficient - Activate Cruise Mode</color>";
    case WarpDrive::SpeedCheck::CruiseTooSlow: return "Real Space Speed: <color=red>Insufficient</color>";
    case WarpDrive::SpeedCheck::FastEnough: break;
    }
    return "Warp: <color=red>Wait</color>";  // the flow is between scenes
}

void WarpHudLine::Update() {
    Text* display = textDisplay.get();
    if (!display) return;
    const WarpDrive* d = drive.get();
    const char* line = d && !Headset::Get().isVrEnabled() ? LineFor(*d) : "";
    // Comparing addresses is enough because LineFor returns literals, which live as long as the
    // program. Equal texts at different addresses would cost one extra write at most. As shown
    // starts null, the first update writes even an empty line and so clears whatever text the
    // display came with.
    if (line == shown) return;
    shown = line;
    display->set_text(line);
}
