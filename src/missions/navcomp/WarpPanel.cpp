/*
 * Mirrors the warp drive's checks as two text columns, announces changes in readiness with a sound
 * and enables the button. OnUpdate compares the drive with the copies of what was last shown and
 * calls Rewrite only on a difference, while the sound follows a separate remembered answer from
 * CanWarp. Pressing the button only raises an event, and the panel itself never commands the
 * drive.
 */
#include "missions/navcomp/WarpPanel.h"

#include "core/GameEvents.h"
#include "flight/drives/EngineState.h"
#include "missions/Missions.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace plat;

void WarpPanel::Register(TypeRegistry& types) {
    plat::Register<WarpPanel>(types, [](TypeBuilder<WarpPanel>& t) {
        DescribeTabFields(t);
        t.Field("rightJustifiedText", &WarpPanel::rightJustifiedText);
        t.Field("driveAvailable", &WarpPanel::driveAvailable);
        t.Field("driveUnavailable", &WarpPanel::driveUnavailable);
        t.Bind("OnWarpButton", &WarpPanel::OnWarpButton);
    });
}

void WarpPanel::OnEnable() {
    warp = GetComponentInParent<WarpDrive>(true);
    warpButton = GetComponentInChildren<Button>(true);
    audioSource = GetComponent<AudioSource>();
    // Room for either column up front, so that rewriting the text does not need to grow the
    // buffer.
    w.reserve(1000);
}

// The columns are separate texts that line up only by their line count, so a row added to one
// needs its partner in the other. With a destination both have five lines. The left column must be
// handed over before the buffer is refilled for the right one.
void WarpPanel::Rewrite(const WarpDrive& d) {
    w.assign("Warp Drive: ");
    if (d.destinationCheck)
        w.append("\nSpace-Time Curvature:\nAlignment:\nObstructions:\nReal Space Speed:");
    else
        w.append("\n<color=red>No warp destination</color>");
    SetMainText(w);

    w.assign(ToRtf(d.state));
    if (d.destinationCheck) {
        w.append(d.distanceCheck && d.denialCheck == 0 ? "\nFlat" : "\n<color=red>Too close to large mass</color>");
        w.append(d.alignmentCheck ? "\nWithin Tolerance" : "\n<color=red>Turn ship to face destination</color>");
        // Obstruction is reported only once the ship is aligned. With alignment false, this row
        // reads "Align to target first" whatever obstructionCheck holds.
        if (!d.alignmentCheck)
            w.append("\n<color=red>Align to target first</color>");
        else
            w.append(d.obstructionCheck ? "\nClear" : "\n<color=red>Obstructed path</color>");
        switch (d.speedCheck) {
        case WarpDrive::SpeedCheck::FastEnough: w.append("\nSufficient"); break;
        case WarpDrive::SpeedCheck::CruiseTooSlow: w.append("\n<color=red>Insufficient</color>"); break;
        case WarpDrive::SpeedCheck::NormalTooSlow:
            w.append("\n<color=red>Insufficient - Activate Cruise Mode</color>");
            break;
        }
    }
    if (Text* right = rightJustifiedText.get()) right->set_text(w);
}

void WarpPanel::OnUpdate() {
    const WarpDrive* d = warp.get();
    if (!d) return;
    // Whether a destination exists is part of what is shown, so it is part of the change test.
    if (d->state != displayedState || d->speedCheck != speedCheck || d->distanceCheck != distanceCheck ||
        d->denialCheck != denialCheck || d->alignmentCheck != alignmentCheck ||
        d->obstructionCheck != obstructionCheck || d->destinationCheck != destinationCheck) {
        displayedState = d->state;
        speedCheck = d->speedCheck;
        distanceCheck = d->distanceCheck;
        denialCheck = d->denialCheck;
        alignmentCheck = d->alignmentCheck;
        obstructionCheck = d->obstructionCheck;
        destinationCheck = d->destinationCheck;
        Rewrite(*d);
    }
    // The remembered answer starts false, so a drive that cannot warp at first makes no sound,
    // while one that already can plays driveAvailable on the first update. The answer is stored
    // even without a clip or source, so a sound missed that way is not played later.
    const bool can = d->CanWarp();
    if (can != canWarp) {
        canWarp = can;
        const auto& clip = can ? driveAvailable : driveUnavailable;
        if (AudioSource* s = audioSource.get(); s && clip) s->PlayOneShot(clip);
    }
    // Set on each update, outside the change test, because it also depends on scene loading, which
    // none of the compared fields reflect.
    if (Button* b = warpButton.get()) b->interactable = ButtonAllowed(*d);
}

// Without a Missions instance the answer is no. WarpHudLine asks the same question for its Ready
// line.
bool WarpPanel::ButtonAllowed(const WarpDrive& d) {
    const Missions* registry = Missions::instance;
    return registry && !registry->loadingScene() && d.CanWarp();
}

void WarpPanel::OnWarpButton() {
    GameEvents::Get().warpOrdered.Raise();
}
