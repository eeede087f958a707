#pragma once
// The nav computer's Warp tab: the warp drive's readiness checklist in two columns, a sound when
// warping becomes possible or impossible, and the warp button.
#include <memory>
#include <string>

#include "flight/drives/EngineState.h"
#include "flight/drives/WarpDrive.h"
#include "missions/navcomp/NavCompTab.h"

namespace plat {
class AudioClip;
class AudioSource;
}  // namespace plat

class WarpPanel : public NavCompTab {
public:
    KORVANE_COMPONENT(WarpPanel)

    plat::Ref<WarpDrive> warp;
    plat::Ref<plat::Button> warpButton;
    plat::Ref<plat::AudioSource> audioSource;
    plat::Ref<plat::Text> rightJustifiedText;
    std::shared_ptr<plat::AudioClip> driveAvailable, driveUnavailable;

    bool canWarp = false;  // the answer last announced
    // What is shown; the defaults match no real drive so that the first refresh writes.
    EngineState displayedState = EngineState::Charging;
    WarpDrive::SpeedCheck speedCheck = WarpDrive::SpeedCheck::CruiseTooSlow;
    bool distanceCheck = false, alignmentCheck = false, obstructionCheck = false;
    bool destinationCheck = false;
    int denialCheck = -1;

    // The warp button can be pressed: the drive can warp and no scene is loading.
    static bool ButtonAllowed(const WarpDrive& d);

    void OnEnable() override;
    void OnUpdate() override;
    void OnWarpButton();

private:
    void Rewrite(const WarpDrive& d);
    std::string w;  // reused for both columns
};
