/*
 * Keeps the fixed table of bindable controls and answers lookups into it by enumerator. The
 * numeric value of a control is its row number, so both lookups are a range check followed by one
 * array access. They differ in their bounds: the info lookup refuses the two end markers NONE and
 * COUNT, while the name lookup accepts them so that they can be printed.
 */
#include "core/controls/ShipControl.h"

#include <string>

namespace {

// Row order must match the enumerator values exactly: row 0 is NONE, row 13 is PitchUp and row 35
// is COUNT. The array takes its length from the initialiser, so a row that is missing or out of
// place still compiles and shifts every later control onto its neighbour's text and kind. The
// second string is also part of the preference keys, so rewording it detaches bindings that
// players have already stored.
constexpr ShipControlInfo kControls[] = {
    {"NONE", nullptr, ShipControlType::Button, nullptr},
    {"Pitch", "Pitch Up/Down", ShipControlType::FullAxis,
     "Turns the nose of the ship up and down (like nodding your head in a 'Yes' gesture)."},
    {"Yaw", "Yaw Right/Left", ShipControlType::FullAxis,
     "Turns the nose of the ship left and right (like shaking your head in a 'No' gesture)."},
    {"Roll", "Roll Right/Left", ShipControlType::FullAxis, "Tilts/rotates the ship around its forward axis."},
    {"StrafeRight", "Strafe Right/Left", ShipControlType::FullAxis, "Slide left/right."},
    {"StrafeUp", "Strafe Up/Down", ShipControlType::FullAxis, "Slide up/down."},
    {"Speed", "Speed Up/Down", ShipControlType::FullAxis,
     "Increase or decrease the requested speed. The ships engine will take a little time to match the "
     "requested speed."},
    {"PrimaryFire", "Primary Fire", ShipControlType::Button,
     "Fire the ship's guns. Hold down to continue firing."},
    {"SecondaryFire", "Secondary Fire", ShipControlType::Button,
     "Fire the ship's missile, mine or similiar secondary weapon. Only fires once per press, not "
     "continuously while held down."},
    {"NavComp", "NavComp", ShipControlType::Button,
     "Focus the viewpoint on the NavComp. Press again to return to the forward facing cockpit view."},
    {"Tap", "Use / Select", ShipControlType::Button, "Activate a UI control."},
    {"SelectTarget", "Select Target", ShipControlType::Button,
     "Select the nearest target to the centre of the view. Distance to the target does not matter."},
    {"Menu", "Return To Menu", ShipControlType::Button, "Hold down this button to return to the menu."},
    {"PitchUp", "Pitch Up", ShipControlType::HalfAxis, "Turns the nose of the ship up."},
    {"PitchDown", "Pitch Down", ShipControlType::HalfAxis, "Turns the nose of the ship down."},
    {"YawLeft", "Yaw Left", ShipControlType::HalfAxis, "Turns the nose of the ship left."},
    {"YawRight", "Yaw Right", ShipControlType::HalfAxis, "Turns the nose of the ship right."},
    {"RollLeft", "Roll Left", ShipControlType::HalfAxis, "Tilts/rotates anti-clockwise"},
    {"RollRight", "Roll Right", ShipControlType::HalfAxis, "Tilts/rotates clockwise"},
    {"StrafeHorizLeft", "Strafe Left", ShipControlType::HalfAxis, "Slide left."},
    {"StrafeHorizRight", "Strafe Right", ShipControlType::HalfAxis, "Slide right."},
    {"StrafeVertUp", "Strafe Up", ShipControlType::HalfAxis, "Slide up."},
    {"StrafeVertDown", "Strafe Down", ShipControlType::HalfAxis, "Slide down."},
    {"SpeedUp", "Speed Up", ShipControlType::HalfAxis, "Increase requested speed."},
    {"SpeedDown", "Speed Down", ShipControlType::HalfAxis, "Decrease requested speed."},
    {"Recentre", "Reset Viewpoint", ShipControlType::Button, "Recentre the headset."},
    {"PushToTalkAll", "Push To Talk (All)", ShipControlType::Button,
     "Hold down this button to transmit your voice to all players in the multiplayer match"},
    {"PushToTalkTeam", "Push To Talk (Team)", ShipControlType::Button,
     "Hold down this button in a team match this transmits on a voice channel that only your team can "
     "hear.\nIn a non-team match it works the same way as the 'All' button."},
    {"Cruise", "Cruise", ShipControlType::Button,
     "Start charging the cruise drive. The ship will enter cruise mode a few seconds later when drive is "
     "charged.\nIf the cruise drive is active then pressing this button will exit cruise mode."},
    {"CursorVertical", "Cursor Up/Down", ShipControlType::FullAxis,
     "Move the menu/NavComp cursor up/down. Arrow keys, WASD and the mouse always move the cursor."},
    {"CursorHorizontal", "Cursor Left/Right", ShipControlType::FullAxis,
     "Move the menu/NavComp cursor left/right. Arrow keys, WASD and the mouse always move the cursor."},
    {"CursorUp", "Cursor Up", ShipControlType::HalfAxis,
     "Move the menu/NavComp cursor up. Arrow keys, WASD and the mouse always move the cursor."},
    {"CursorDown", "Cursor Down", ShipControlType::HalfAxis,
     "Move the menu/NavComp cursor down. Arrow keys, WASD and the mouse always move the cursor."},
    {"CursorLeft", "Cursor Left", ShipControlType::HalfAxis,
     "Move the menu/NavComp cursor left. Arrow keys, WASD and the mouse always move the cursor."},
    {"CursorRight", "Cursor Right", ShipControlType::HalfAxis,
     "Move the menu/NavComp cursor right. Arrow keys, WASD and the mouse always move the cursor."},
    {"COUNT", nullptr, ShipControlType::Button, nullptr},
};
}  // namespace

// The pointer refers to static storage, so it stays valid for the whole run and the caller must
// not free it.
const ShipControlInfo* ShipControlInfoOf(ShipControl control) {
    int v = int(control);
    // NONE and COUNT have rows, but their display name and help are null pointers. Turning them
    // away here means that a caller who gets a non-null result can build a std::string from any of
    // its fields.
    if (v <= int(ShipControl::NONE) || v >= int(ShipControl::COUNT)) return nullptr;
    return &kControls[v];
}

// Safe to use in error messages, since it accepts values that the info lookup rejects.
std::string ShipControlName(ShipControl control) {
    int v = int(control);
    // Both ends are inclusive here because the marker rows do have a name. Value 35 gives "COUNT",
    // whereas 36 or -1 would fall outside the array and comes back as the text "36" or "-1".
    if (v >= int(ShipControl::NONE) && v <= int(ShipControl::COUNT)) return kControls[v].name;
    return std::to_string(v);
}
