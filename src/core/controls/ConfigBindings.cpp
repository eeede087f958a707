// The control-binding half of Config: the three scheme lists, joystick detection, known axes and
// buttons, default mappings, display names of recognised controllers and the ignore list.
#include <algorithm>
#include <exception>

#include "core/Config.h"
#include "core/StoredSetting.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/xr/Headset.h"

using plat::KeyCode;
using plat::Log;
using plat::XRController;
using plat::XRDeviceCharacteristics;
using Axis = VirtualJoystick::Axis;
using Dir = XrAxisDirection;
using SC = ShipControl;

// Nine codes spaced 20 apart. AnyJoystickButton0Down and AnyJoystickButton0Up poll them all, so it
// does not matter which stick was pressed.
const std::array<KeyCode, 9> Config::joystickFirstButtons = {KeyCode(330), KeyCode(350), KeyCode(370),
                                                             KeyCode(390), KeyCode(410), KeyCode(430),
                                                             KeyCode(450), KeyCode(470), KeyCode(490)};

namespace {

plat::PrefStore& Prefs() {
    return plat::PrefStore::Current();
}

// Decides whether the flat-screen controls are listed at all. PopulateControlData and the default
// tables both ask here; if they disagreed, UpdateControlData would log errors for controls that
// have no entry.
bool HeadsetActive() {
    return plat::Headset::Get().isVrEnabled();
}

// The hand bit in these flags is what GetControllerFor later reads to tell which controller a
// binding belongs to.
constexpr XRDeviceCharacteristics kRight =
    XRDeviceCharacteristics::Right | XRDeviceCharacteristics::Controller |
    XRDeviceCharacteristics::TrackedDevice | XRDeviceCharacteristics::HeldInHand;
constexpr XRDeviceCharacteristics kLeft =
    XRDeviceCharacteristics::Left | XRDeviceCharacteristics::Controller |
    XRDeviceCharacteristics::TrackedDevice | XRDeviceCharacteristics::HeldInHand;

// The binding of a control in the active scheme, or null when the scheme does not list it.
ShipControlData* Slot(ShipControl c) {
    // The range check comes before the index, so an enum value beyond the table gives null like an
    // unlisted control, and callers need only one test.
    int v = int(c);
    if (v < 0 || v >= Config::kControlSlots) return nullptr;
    return Config::controlDataByEnum()[size_t(v)];
}

// Stick 0 gives the codes that name no particular stick, the ones the display names are stored
// under.
KeyCode Button(int n) {
    return Config::JoystickButton(0, n);
}

std::string AxisName(int n) {
    return "Axis " + std::to_string(n);
}

// One row of a gamepad table: an axis name or a button number, inverted or not.
struct PadRow {
    // An axis above 0 wins over the button. A row with neither, axis 0 and button -1, binds
    // nothing.
    SC control;
    int axis;    // 0: none
    int button;  // -1: none
    bool inverted;
};

// The two half axes a full axis splits into, the one that reads its negative side first.
struct SplitPair {
    // For a listed pair, GetSplitAxis yields the positive half minus the negative one after the
    // multiplier.
    SC full, negative, positive;
};
constexpr SplitPair kSplitPairs[] = {{SC::Pitch, SC::PitchUp, SC::PitchDown},
                                     {SC::Yaw, SC::YawLeft, SC::YawRight},
                                     {SC::Roll, SC::RollLeft, SC::RollRight},
                                     {SC::Speed, SC::SpeedDown, SC::SpeedUp},
                                     {SC::CursorVertical, SC::CursorDown, SC::CursorUp},
                                     {SC::CursorHorizontal, SC::CursorLeft, SC::CursorRight}};

// The tables name the first stick's axes and buttons and full axes. With several sticks they name
// the first stick's as that setting does, and with split axes each full axis's row also binds its
// two halves, so the defaults fly whichever way the options are set.
void ApplyPadRows(std::initializer_list<PadRow> rows) {
    // The name must have the form InitKnownAxes uses for the same setting: axis 2 is "Axis 2" with
    // one stick and "J1 Axis 2" with several.
    const bool several = *Config::multipleJoysticks;
    for (const PadRow& r : rows) {
        if (r.axis > 0) {
            const std::string name = several ? "J1 " + AxisName(r.axis) : AxisName(r.axis);
            Config::UpdateControlData(Config::gamepadControlData, ShipControlData(r.control, name, r.inverted));
            if (!*Config::useSplitAxes) continue;
            for (const SplitPair& p : kSplitPairs) {
                if (p.full != r.control) continue;
                if (!(*Config::gamepadControlDataByEnum)[size_t(p.positive)]) break;  // not listed here
                // Both halves read the same axis with opposite inversion. The inverted Pitch row
                // on axis 2 gives PitchDown "Axis 2" inverted and PitchUp "Axis 2" not inverted.
                Config::UpdateControlData(Config::gamepadControlData, ShipControlData(p.positive, name, r.inverted));
                Config::UpdateControlData(Config::gamepadControlData, ShipControlData(p.negative, name, !r.inverted));
            }
        } else if (r.button >= 0) {
            // Button 5 becomes the code of "JoystickButton5" with one stick and of
            // "Joystick1Button5" with several.
            Config::UpdateControlData(Config::gamepadControlData,
                                      ShipControlData(r.control, Config::JoystickButton(several ? 1 : 0, r.button),
                                                      r.inverted));
        }
    }
}

void FlightStickDefaults() {
    ApplyPadRows({{SC::Pitch, 2, -1, true},
                  {SC::Yaw, 1, -1, false},
                  {SC::Roll, 4, -1, false},
                  {SC::Speed, 3, -1, true},
                  {SC::PrimaryFire, 0, 0, false},
                  {SC::SecondaryFire, 0, 1, false},
                  {SC::Tap, 0, 2, false},
                  {SC::SelectTarget, 0, 3, false},
                  {SC::Menu, 0, 10, false},
                  {SC::PushToTalkAll, 0, 4, false},
                  {SC::PushToTalkTeam, 0, 5, false},
                  {SC::Cruise, 0, 6, false}});
    // The nav computer has an entry only without a headset, so binding it with one would just log
    // an error.
    if (!HeadsetActive()) ApplyPadRows({{SC::NavComp, 0, 7, false}});
}

void GenericDefaults() {
    ApplyPadRows({{SC::Pitch, 2, -1, true},
                  {SC::Yaw, 1, -1, false},
                  {SC::Roll, 3, -1, false},
                  {SC::Speed, 4, -1, true},
                  {SC::PrimaryFire, 0, 5, false},
                  {SC::SecondaryFire, 0, 4, false},
                  {SC::Tap, 0, 0, false},
                  {SC::SelectTarget, 0, 1, false},
                  {SC::Menu, 0, 10, false},
                  {SC::PushToTalkAll, 0, 2, false},
                  {SC::PushToTalkTeam, 0, 3, false},
                  {SC::Cruise, 0, 8, false}});
    // Without a headset the nav computer is the only way to warp, so a pad that cannot open it
    // cannot leave a fight: button 9, free on this table and the Xbox pad's own.
    if (!HeadsetActive()) ApplyPadRows({{SC::NavComp, 0, 9, false}});
}

// A list counts as stored only when every binding of it is: a start killed while the defaults
// were saved by an older version left part of one, and the rest must not stay unbound for good.
bool LoadAll(Config::ControlList& list) {
    // Counts before loading anything, so a partly stored list is left untouched for the caller to
    // fill with defaults. With 12 of 20 stored it warns and returns false; with none stored, as on
    // a first start, it returns false silently.
    size_t stored = 0;
    for (const ShipControlData& d : list) stored += d.IsStored() ? 1 : 0;
    if (stored < list.size()) {
        if (stored > 0 && !list.empty()) {
            Log::WarningFormat("Only {0} of the {1} bindings under \"{2}\" are stored; using the defaults",
                               stored, list.size(), list.front().persistPrefix);
        }
        return false;
    }
    for (ShipControlData& d : list) d.Load();
    return true;
}

// One commit for the whole list, so no start ever finds part of it.
void SaveAll(const Config::ControlList& list) {
    plat::PrefStore::Transaction tx(Prefs());
    for (const ShipControlData& d : list) d.Save();
}

void PrettyAxes(std::initializer_list<std::pair<int, const char*>> axes) {
    // The key is the single-stick axis name, since GetPrettyName looks names up only in that mode.
    for (auto& [n, name] : axes) (*Config::prettyAxisNames)[AxisName(n)] = name;
}

void PrettyButtons(std::initializer_list<std::pair<int, const char*>> buttons) {
    for (auto& [n, name] : buttons) (*Config::prettyButtonNames)[Button(n)] = name;
}

}  // namespace

// This and controlDataByEnum must pick the same scheme, because the by-enum table holds pointers
// into the list chosen here. Any value other than Virtual or Gamepad falls to the XR scheme.
Config::ControlList& Config::controlData() {
    switch (motionControllers) {
        case ControllerType::Virtual:
            return virtualControlData;
        case ControllerType::Gamepad:
            return gamepadControlData;
        default:
            return xrControlData;
    }
}

Config::ControlsByEnum& Config::controlDataByEnum() {
    switch (motionControllers) {
        case ControllerType::Virtual:
            return virtualControlDataByEnum;
        case ControllerType::Gamepad:
            return gamepadControlDataByEnum;
        default:
            return xrControlDataByEnum;
    }
}

// Reads one control in the active scheme. The outputs are zeroed first, so an unlisted control
// gives 0 and false, and a caller that ignores the result still sees a centred stick.
bool Config::GetAxis(ShipControl control, float& raw, float& direction_multiplier) {
    raw = 0;
    direction_multiplier = 0;
    try {
        if (ShipControlData* d = Slot(control)) return d->GetAxis(raw, direction_multiplier);
    } catch (const std::exception&) {
        // The failed read may already have written one of the outputs, so both are cleared again.
        raw = 0;
        direction_multiplier = 0;
    }
    return false;
}

// A control that is unlisted or whose read throws counts as not pressed, so one bad binding does
// not stop the caller's input handling. GetKeyDown and GetKeyUp follow the same rule.
bool Config::GetKey(ShipControl control) {
    try {
        ShipControlData* d = Slot(control);
        return d && d->GetKey();
    } catch (const std::exception&) {
        return false;
    }
}

bool Config::GetKeyDown(ShipControl control) {
    try {
        ShipControlData* d = Slot(control);
        return d && d->GetKeyDown();
    } catch (const std::exception&) {
        return false;
    }
}

bool Config::GetKeyUp(ShipControl control) {
    try {
        ShipControlData* d = Slot(control);
        return d && d->GetKeyUp();
    } catch (const std::exception&) {
        return false;
    }
}

// Each scheme has its own throttle setting, so switching the scheme also switches the throttle.
// SetThrottle changes only the gamepad's.
ThrottleAction Config::throttle() {
    switch (motionControllers) {
        case ControllerType::Virtual:
            return virtualThrottle;
        case ControllerType::Gamepad:
            return gamepadThrottle;
        default:
            return xrThrottle;
    }
}

// Tells which hand a control belongs to. In the virtual scheme only the two fire controls have
// one: the primary trigger sits on the hand that virtualPrimaryTriggerOnRight picks and the
// secondary on the opposite hand.
XRController Config::GetControllerFor(ShipControl control) {
    if (motionControllers == ControllerType::Virtual) {
        XRController stick = virtualPrimaryTriggerOnRight ? XRController::RTouch : XRController::LTouch;
        XRController other = virtualPrimaryTriggerOnRight ? XRController::LTouch : XRController::RTouch;
        if (control == SC::PrimaryFire) return stick;
        if (control == SC::SecondaryFire) return other;
        return XRController::None;
    }
    try {
        ShipControlData* d = Slot(control);
        if (!d) return XRController::None;
        // The device flags mean something only for XR bindings, so other hardware is answered
        // before they are read.
        if (d->hardwareType != ShipControlData::Hardware::XR) return XRController::Gamepad;
        if (plat::HasAll(d->xrDeviceFlags, XRDeviceCharacteristics::Left)) return XRController::LTouch;
        if (plat::HasAll(d->xrDeviceFlags, XRDeviceCharacteristics::Right)) return XRController::RTouch;
    } catch (const std::exception&) {
    }
    // Reached by an XR binding whose flags name neither hand, and after an exception.
    return XRController::None;
}

// InitControls fills both sets, so switching the joystick mode needs no rebuild here, unlike the
// axis names.
const std::set<KeyCode>& Config::knownButtons() {
    return multipleJoysticks ? knownMultipleJoystickButtons : knownSingleJoystickButtons;
}

// An empty result means there is no special name. With several sticks it is always empty, because
// the names are stored under single-stick codes and would not tell the sticks apart.
std::string Config::GetPrettyName(KeyCode keyCode) {
    if (multipleJoysticks) return "";
    auto it = prettyButtonNames->find(keyCode);
    return it == prettyButtonNames->end() ? std::string() : it->second;
}

std::string Config::GetPrettyName(const std::string& axis) {
    if (multipleJoysticks) return "";
    auto it = prettyAxisNames->find(axis);
    return it == prettyAxisNames->end() ? std::string() : it->second;
}

// A control is ignored if it is on the stored ignore list or on the built-in list of the connected
// controller. The built-in list is found by the whole joystick name, not by a part of it as the
// default mappings are.
bool Config::IgnoreControl(const std::string& name) {
    if (ignoredControls->contains(name)) return true;
    auto it = badControls->find(joystickName);
    return it != badControls->end() &&
           std::find(it->second.begin(), it->second.end(), name) != it->second.end();
}

// Relies on SetJoystickName having run; the placeholder name it sets after a dismissed warning
// counts as connected too.
bool Config::IsJoystickConnected() {
    return !joystickName->empty();
}

// Sets only the flag. The connection state changes when SetJoystickName next runs.
void Config::DismissJoystickWarning() {
    dismissedJoystickWarning = true;
}

// Builds a full axis from its two halves. The caller multiplies raw by direction_multiplier, as
// with GetAxis. Controls without halves, and pairs with a half missing from the active scheme,
// give zeros and false.
bool Config::GetSplitAxis(ShipControl control, float& raw, float& direction_multiplier) {
    raw = 0;
    direction_multiplier = 0;
    switch (control) {
        case SC::Pitch:
            return SumSplitAxes(SC::PitchUp, SC::PitchDown, raw, direction_multiplier);
        case SC::Yaw:
            return SumSplitAxes(SC::YawLeft, SC::YawRight, raw, direction_multiplier);
        case SC::Roll: {
            // The halves go in swapped here, so raw is left minus right. RollRight at 0.8 alone
            // gives raw -0.8, and the multiplier of -1 turns it into 0.8.
            bool ok = SumSplitAxes(SC::RollRight, SC::RollLeft, raw, direction_multiplier);
            // RollRight minus RollLeft once the caller multiplies.
            if (ok) direction_multiplier = -1;
            return ok;
        }
        case SC::StrafeRight:
            return SumSplitAxes(SC::StrafeHorizLeft, SC::StrafeHorizRight, raw, direction_multiplier);
        case SC::StrafeUp:
            return SumSplitAxes(SC::StrafeVertDown, SC::StrafeVertUp, raw, direction_multiplier);
        case SC::Speed:
            return SumSplitAxes(SC::SpeedDown, SC::SpeedUp, raw, direction_multiplier);
        case SC::CursorVertical:
            return SumSplitAxes(SC::CursorDown, SC::CursorUp, raw, direction_multiplier);
        case SC::CursorHorizontal:
            return SumSplitAxes(SC::CursorLeft, SC::CursorRight, raw, direction_multiplier);
        default:
            return false;
    }
}

// Both halves must be listed in the active scheme; a single one is not enough and gives zeros and
// false.
bool Config::SumSplitAxes(ShipControl neg, ShipControl pos, float& raw, float& direction_multiplier) {
    ShipControlData* n = Slot(neg);
    ShipControlData* p = Slot(pos);
    if (!n || !p) {
        raw = 0;
        direction_multiplier = 0;
        return false;
    }
    float nRaw = 0, nMul = 0, pRaw = 0, pMul = 0;
    // The results are not checked: a half that leaves its outputs alone counts as 0 thanks to the
    // start values above.
    n->GetAxis(nRaw, nMul);
    p->GetAxis(pRaw, pMul);
    // Each half counts only in its own direction, so a half reading backwards cannot add to the
    // other. Products of 0.7 and 0.2 give 0.5; products of 0.7 and -0.7, as when both share one
    // axis, give 0.7 and not 1.4.
    raw = std::max(0.0f, pRaw * pMul) - std::max(0.0f, nRaw * nMul);
    direction_multiplier = 1;
    return true;
}

bool Config::AnyJoystickButton0Down() {
    return std::any_of(joystickFirstButtons.begin(), joystickFirstButtons.end(),
                       [](KeyCode k) { return plat::Input::GetKeyDown(k); });
}

bool Config::AnyJoystickButton0Up() {
    return std::any_of(joystickFirstButtons.begin(), joystickFirstButtons.end(),
                       [](KeyCode k) { return plat::Input::GetKeyUp(k); });
}

// Returns whether the scheme changed; choosing the current one writes nothing to the store. The
// scheme's bindings are already in their own list, so controlData simply answers with another one.
bool Config::SetController(ControllerType type) {
    if (type == motionControllers) return false;
    motionControllers = type;
    Prefs().SetInt("motionControllers", int(type));
    return true;
}

// The index is not checked here, but InitControls accepts only 0 to 2, so another value would be
// ignored with a warning at the next start.
void Config::SetThrottle(int index) {
    gamepadThrottle = ThrottleAction(index);
    Prefs().SetInt("gamepadThrottle", index);
}

// Changes only the setting; the bindings stay as they are until defaults are applied again, for
// instance by ResetButtons.
void Config::ToggleSplitAxes() {
    useSplitAxes = !useSplitAxes;
    Prefs().SetInt("useSplitAxes", useSplitAxes ? 1 : 0);
}

void Config::ToggleMultipleJoysticks() {
    multipleJoysticks = !multipleJoysticks;
    Prefs().SetInt("multipleJoysticks", multipleJoysticks ? 1 : 0);
    // The axis names have another form in the other mode, so the old set would no longer match.
    InitKnownAxes();
}

// The virtual bindings name their stick by hand, so they are rebuilt at once; without that, the
// triggers would change hands while the steering stayed on the old one.
void Config::SetVirtualPrimaryTriggerOnRight(bool onRight) {
    virtualPrimaryTriggerOnRight = onRight;
    Prefs().SetInt("virtualPrimaryTriggerOnRight", onRight ? 1 : 0);
    InitDefaultVirtualControls();
}

void Config::ToggleVirtualPrimaryTriggerOnRight() {
    SetVirtualPrimaryTriggerOnRight(!virtualPrimaryTriggerOnRight);
}

// Refused before the field changes, so the value in use and the stored one stay the same.
// SetVirtualMaxDeflection does likewise.
void Config::SetGripSensitivity(float value) {
    if (!StoredSetting::Writable("virtualGripSensitivity", value)) return;
    virtualGripSensitivity = value;
    Prefs().SetFloat("virtualGripSensitivity", value);
}

void Config::SetVirtualMaxDeflection(float value) {
    if (!StoredSetting::Writable("virtualMaxDeflection", value)) return;
    virtualMaxDeflection = value;
    Prefs().SetFloat("virtualMaxDeflection", value);
}

// Writes each name followed by a comma, as in "Axis 3,Axis 5,". The comma is the only separator,
// so a name must not contain one.
void Config::SaveIgnoreList() {
    std::string text;
    for (const std::string& name : *ignoredControls) text += name + ",";
    Prefs().SetString("ignored", text);
}

// Adds the stored names to the set without clearing it first. A missing key leaves the set as it
// is.
void Config::LoadIgnoreList() {
    if (!Prefs().HasKey("ignored")) return;
    std::string text = Prefs().GetString("ignored", "");
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        ignoredControls->insert(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// Puts the active scheme back to its defaults and leaves the other two alone.
void Config::ResetButtons() {
    // Opened before the clearing, so that the cleared bindings and the defaults that replace them
    // are written under one transaction.
    plat::PrefStore::Transaction tx(Prefs());
    // The default tables do not name all the controls, so without this step a player's binding of
    // an unnamed one would survive the reset.
    for (ShipControlData& d : controlData()) d.ClearAndSave();
    switch (motionControllers) {
        case ControllerType::Gamepad:
            InitDefaultGamepadControls();
            SaveGamepadControls();
            break;
        case ControllerType::Virtual:
            // Nothing is saved here: InitControls sets the virtual defaults at each start instead
            // of loading them.
            InitDefaultVirtualControls();
            break;
        default:
            InitDefaultXrControls();
            SaveXrControls();
            break;
    }
}

// Builds the empty entries of one scheme and the table that finds them by enum value. It must run
// before loading or applying defaults, since both only fill entries that exist.
void Config::PopulateControlData(ControlList& list, ControlsByEnum& byEnum, const std::string& prefix) {
    static constexpr SC kAlways[] = {
        SC::Pitch,   SC::Yaw,       SC::Roll,         SC::Speed,    SC::PrimaryFire,   SC::SecondaryFire,
        SC::Tap,     SC::Cruise,    SC::SelectTarget, SC::Menu,     SC::PushToTalkAll, SC::PushToTalkTeam,
        SC::PitchUp, SC::PitchDown, SC::YawLeft,      SC::YawRight, SC::RollLeft,      SC::RollRight,
        SC::SpeedUp, SC::SpeedDown};
    static constexpr SC kFlatScreen[] = {SC::NavComp,    SC::CursorHorizontal, SC::CursorVertical,
                                         SC::CursorUp,   SC::CursorDown,       SC::CursorLeft,
                                         SC::CursorRight};
    list.clear();
    // Controls that are not listed stay null, which is how Slot and ApplyPadRows recognise them.
    byEnum.fill(nullptr);
    for (SC c : kAlways) list.emplace_back(prefix, c, "", false);
    // The list has 20 entries with a headset and 27 without. LoadAll compares the stored bindings
    // with this size.
    if (!HeadsetActive()) {
        for (SC c : kFlatScreen) list.emplace_back(prefix, c, "", false);
    }
    // Only now: the list no longer moves.
    for (ShipControlData& d : list) byEnum[size_t(d.control)] = &d;
}

bool Config::LoadXrControls() {
    return LoadAll(xrControlData);
}
bool Config::LoadGamepadControls() {
    return LoadAll(gamepadControlData);
}
bool Config::LoadVirtualControls() {
    return LoadAll(virtualControlData);
}
void Config::SaveXrControls() {
    SaveAll(xrControlData);
}
void Config::SaveGamepadControls() {
    SaveAll(gamepadControlData);
}
void Config::SaveVirtualControls() {
    SaveAll(virtualControlData);
}

// The half axes have no rows, because InitControls turns split axes off outside the gamepad
// scheme.
void Config::InitDefaultXrControls() {
    struct Row {
        SC control;
        XRDeviceCharacteristics flags;
        const char* feature;
        Dir direction;
    };
    static const Row kRows[] = {
        {SC::Pitch, kRight, "Primary2DAxis", Dir::Y},
        {SC::Yaw, kRight, "Primary2DAxis", Dir::X},
        {SC::Roll, kLeft, "Primary2DAxis", Dir::X},
        {SC::Speed, kLeft, "Primary2DAxis", Dir::Y},
        {SC::PrimaryFire, kRight, "Trigger", Dir::None},
        {SC::SecondaryFire, kLeft, "Trigger", Dir::None},
        {SC::Tap, kRight, "PrimaryButton", Dir::None},
        {SC::Cruise, kRight, "SecondaryButton", Dir::None},
        {SC::SelectTarget, kLeft, "Grip", Dir::None},
        {SC::Menu, kLeft, "MenuButton", Dir::None},
        {SC::PushToTalkAll, kLeft, "PrimaryButton", Dir::None},
        {SC::PushToTalkTeam, kLeft, "SecondaryButton", Dir::None},
    };
    // Fills the entries in place, so the by-enum pointers stay good. Controls without a row keep
    // what they had.
    for (const Row& r : kRows)
        UpdateControlData(xrControlData, ShipControlData(r.control, r.flags, r.feature, r.direction, false));
}

// Picks the mapping by a part of the joystick name, so SetJoystickName must have run. An unknown
// controller, or none at all, gets the generic table.
void Config::InitDefaultGamepadControls() {
    if (joystickName->find("Xbox") != std::string::npos) {
        Log::InfoFormat("Loading default mapping for {0}", joystickName);
        InitDefaultXboxGamepadControls();
    } else if (joystickName->find("T.Flight Hotas X") != std::string::npos) {
        Log::InfoFormat("Loading default mapping for {0}", joystickName);
        FlightStickDefaults();
        // Stored, so the stick keeps its throttle once its bindings load from the store.
        SetThrottle(int(ThrottleAction::FullRange));
    } else {
        GenericDefaults();
    }
}

// By the display names for this pad, the right stick steers pitch and yaw and the left one roll
// and speed.
void Config::InitDefaultXboxGamepadControls() {
    ApplyPadRows({{SC::Pitch, 5, -1, true},
                  {SC::Yaw, 4, -1, false},
                  {SC::Roll, 1, -1, false},
                  {SC::Speed, 2, -1, true},
                  {SC::PrimaryFire, 0, 5, false},
                  {SC::SecondaryFire, 0, 4, false},
                  {SC::Tap, 0, 0, false},
                  {SC::SelectTarget, 0, 1, false},
                  {SC::Menu, 0, 7, false},
                  {SC::PushToTalkAll, 0, 2, false},
                  {SC::PushToTalkTeam, 0, 3, false},
                  {SC::Cruise, 0, 8, false}});
    if (!HeadsetActive()) {
        // The cursor uses the directional pad's axes and, like the nav computer, is listed only
        // without a headset. With split axes on, these two rows also bind the four cursor halves.
        ApplyPadRows({{SC::NavComp, 0, 9, false},
                      {SC::CursorHorizontal, 6, -1, false},
                      {SC::CursorVertical, 7, -1, false}});
    }
}

// Stick 1 steers and stick 0 sets the speed when the primary trigger is on the right; otherwise
// they swap. The fire controls are not bound here, as GetControllerFor assigns their hands
// directly.
void Config::InitDefaultVirtualControls() {
    int stick = virtualPrimaryTriggerOnRight ? 1 : 0;
    int other = 1 - stick;
    UpdateControlData(virtualControlData, ShipControlData(SC::Pitch, stick, Axis::RotateX, false));
    UpdateControlData(virtualControlData, ShipControlData(SC::Yaw, stick, Axis::RotateZ, false));
    UpdateControlData(virtualControlData, ShipControlData(SC::Roll, stick, Axis::RotateY, false));
    UpdateControlData(virtualControlData, ShipControlData(SC::Speed, other, Axis::SlideZ, false));
}

// Copies the new binding into the existing entry instead of replacing it, so pointers in the
// by-enum table stay valid. A control that is not listed is never added, only logged as an error.
void Config::UpdateControlData(ControlList& list, const ShipControlData& newData) {
    for (ShipControlData& d : list) {
        if (d.control == newData.control) {
            d.LoadFrom(newData);
            return;
        }
    }
    Log::ErrorFormat("Tried to update control {0} but it wasn't in controlData", newData.ToDisplayString());
}

// The first name that is not empty becomes the joystick name and decides the default mapping, the
// display names and the built-in ignore list. For the names "", "A" and "B" it is "A", and "B" is
// only logged.
void Config::SetJoystickName() {
    const std::vector<std::string>& names = plat::Input::GetJoystickNames();
    joystickName->clear();
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (joystickName->empty()) {
            joystickName = name;
        } else {
            Log::InfoFormat("More than one joystick detected. First was {0} latest was {1}", joystickName,
                            name);
        }
    }
    // An unnamed joystick still counts as connected once the warning about it was dismissed.
    if (!names.empty() && joystickName->empty() && dismissedJoystickWarning) joystickName = "Dismissed";
}

// Lists the axis names for the current joystick mode, so it must run again when the mode changes.
// Axis 5 is "Axis 5" with one stick, and "J1 Axis 5", "J2 Axis 5" and so on with several.
void Config::InitKnownAxes() {
    knownAxes->clear();
    for (int n = 1; n <= 27; ++n) {
        if (!multipleJoysticks) {
            knownAxes->insert(AxisName(n));
            continue;
        }
        // Despite its name, MAX_JOYSTICK_AXIS limits the stick number m here; the axis number is
        // n.
        for (int m = 1; m <= MAX_JOYSTICK_AXIS; ++m)
            knownAxes->insert("J" + std::to_string(m) + " Axis " + std::to_string(n));
    }
}

void Config::AddKnownButtons(std::set<KeyCode>& set, const std::vector<KeyRange>& ranges) {
    for (const KeyRange& r : ranges) {
        // Both ends of a range are included. Ranges may span gaps: numbers that are no defined key
        // code are skipped.
        for (int k = int(r.begin); k <= int(r.end); ++k) {
            if (plat::IsDefinedKeyCode(k)) set.insert(KeyCode(k));
        }
    }
}

// Fills the display names for the controllers it recognises by a part of their name. For others
// the maps stay as they are, and GetPrettyName returns an empty string for what they lack.
void Config::InitPrettyControllerNames() {
    auto has = [](const char* part) { return joystickName->find(part) != std::string::npos; };
    if (has("Xbox 360") || has("Xbox One")) {
        // Two names lead into this branch; a name containing both parts counts as the older pad
        // and gets its labels for buttons 6 and 7.
        bool one = !has("Xbox 360");
        AddABXY();
        PrettyButtons({{4, "LB"},
                       {5, "RB"},
                       {6, one ? "View" : "Back"},
                       {7, one ? "Menu" : "Start"},
                       {8, "Left Stick"},
                       {9, "Right Stick"}});
        PrettyAxes({{1, "L Stick Horizontal"},
                    {2, "L Stick Vertical"},
                    {4, "R Stick Horizontal"},
                    {5, "R Stick Vertical"},
                    {6, "D-Pad Horizontal"},
                    {7, "D-Pad Vertical"},
                    {9, "LT"},
                    {10, "RT"}});
    } else if (has("T.Flight Hotas X")) {
        PrettyButtons({{0, "Trigger"}});
        // The labels count from 1 while the codes count from 0, so button 1 is shown as "Button 2"
        // and button 11 as "Button 12".
        for (int n = 1; n <= 11; ++n) (*prettyButtonNames)[Button(n)] = "Button " + std::to_string(n + 1);
        PrettyAxes({{1, "Stick Horizontal"},
                    {2, "Stick Vertical"},
                    {3, "Throttle"},
                    {4, "Stick Rotate"},
                    {5, "Rocker"},
                    {6, "Hat Horizontal"},
                    {7, "Hat Vertical"}});
    } else if (has("Moga Pro 2 HID") || has("SteelSeries Stratus XL")) {
        AddABXY();
        PrettyButtons({{4, "L1"},
                       {5, "R1"},
                       {8, "Left Stick"},
                       {9, "Right Stick"},
                       {10, has("SteelSeries Stratus XL") ? "Right Triangle" : "Start"}});
        PrettyAxes({{1, "L Stick Horizontal"},
                    {2, "L Stick Vertical"},
                    {3, "R Stick Horizontal"},
                    {4, "R Stick Vertical"},
                    {5, "D-Pad Horizontal"},
                    {6, "D-Pad Vertical"},
                    {13, "L2"},
                    {12, "R2"}});
    }
}

void Config::AddABXY() {
    PrettyButtons({{0, "A"}, {1, "B"}, {2, "X"}, {3, "Y"}});
}

// Goes through the key code's name: stick 0 and button 3 give "JoystickButton3", stick 2 and
// button 3 give "Joystick2Button3". A name that does not parse yields None rather than an error.
KeyCode Config::JoystickButton(int stick, int button) {
    std::string name = stick == 0 ? "JoystickButton" + std::to_string(button)
                                  : "Joystick" + std::to_string(stick) + "Button" + std::to_string(button);
    return plat::ParseKeyCode(name).value_or(KeyCode::None);
}

// Loads the choices that InitControls builds on: the scheme, the joystick mode and name, and the
// trigger hand. It must therefore run first. A missing or refused value leaves the field's default
// in place.
void Config::LoadControllerSettings() {
    SetJoystickName();
    StoredSetting::Enum("motionControllers", *motionControllers, 0, 2);
    StoredSetting::Bool("useSplitAxes", useSplitAxes);
    StoredSetting::Bool("multipleJoysticks", multipleJoysticks);
    StoredSetting::Bool("virtualPrimaryTriggerOnRight", virtualPrimaryTriggerOnRight);
    StoredSetting::Float("virtualGripSensitivity", virtualGripSensitivity);
    StoredSetting::Float("virtualMaxDeflection", virtualMaxDeflection);
}

// Builds the three lists, then fills each from the store or from its defaults. Each step uses what
// the ones before it set up, so the order matters.
void Config::InitControls() {
    // Split axes are read only in the gamepad scheme. Decided against the scheme in force for
    // this run, so a flat-screen player (always on the gamepad) keeps them.
    if (motionControllers != ControllerType::Gamepad) useSplitAxes = false;
    InitKnownAxes();
    const KeyCode k8 = KeyCode(8), k9 = KeyCode(9), k13 = KeyCode(13), k296 = KeyCode(296),
                  k303 = KeyCode(303), k310 = KeyCode(310);
    // The two sets share the first three ranges. The last one is a single block of 20 codes here
    // and eight such blocks, 350 to 509, for several sticks; the blocks start at the codes in
    // joystickFirstButtons.
    AddKnownButtons(knownSingleJoystickButtons,
                    {{k8, k9}, {k13, k296}, {k303, k310}, {KeyCode(330), KeyCode(349)}});
    AddKnownButtons(knownMultipleJoystickButtons,
                    {{k8, k9}, {k13, k296}, {k303, k310}, {KeyCode(350), KeyCode(509)}});
    PopulateControlData(gamepadControlData, gamepadControlDataByEnum, "gamepad");
    PopulateControlData(xrControlData, xrControlDataByEnum, "motion");
    PopulateControlData(virtualControlData, virtualControlDataByEnum, "virtual");
    // Read before the gamepad defaults are applied, because these may set and store a throttle of
    // their own, which an old stored value must not override.
    StoredSetting::Enum("gamepadThrottle", *gamepadThrottle, 0, 2);
    LoadIgnoreList();
    (*badControls)["Moga Pro 2 HID"] = {"Axis 16"};
    // Defaults are saved right away, so the next start finds the whole list stored and loads it.
    if (!LoadXrControls()) {
        InitDefaultXrControls();
        SaveXrControls();
    }
    // The defaults depend on the joystick name, the joystick mode and split axes, all settled by
    // now.
    if (!LoadGamepadControls()) {
        InitDefaultGamepadControls();
        SaveGamepadControls();
    }
    // Follows the stored trigger hand at each start, so the virtual bindings need no saving of
    // their own.
    InitDefaultVirtualControls();
    InitPrettyControllerNames();
}
