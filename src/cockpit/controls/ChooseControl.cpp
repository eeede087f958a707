/*
 * Polls the input devices each frame and collects what the player moves or presses as candidates
 * for one control. SetControl names the control, OnEnable empties the list, and Update gathers
 * candidates either from the motion controllers through CaptureXr or from axes, buttons and keys.
 * Both ways go through Offer, which drops duplicates, and end in one Rebuild when something new
 * came in. Positions in the list view and in activatedControls must match, because the selected
 * index is used directly on the candidates. The dialog changes no binding itself: the parent
 * screen receives the result.
 */
#include "cockpit/controls/ChooseControl.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "cockpit/controls/GamepadConfig.h"
#include "core/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/input/XRInputDevices.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"

using namespace plat;

namespace {
// The mouse axes a desktop player can fly or aim with.
constexpr const char* kMouseAxes[] = {"Mouse X", "Mouse Y"};
}  // namespace

void ChooseControl::Register(TypeRegistry& types) {
    plat::Register<ChooseControl>(types, [](TypeBuilder<ChooseControl>& t) {
        t.Field("parent", &ChooseControl::parent);
        t.Field("title", &ChooseControl::title);
        t.Field("instructions", &ChooseControl::instructions);
        t.Field("listView", &ChooseControl::listView);
        t.Field("clearListButton", &ChooseControl::clearListButton);
        t.Field("okButton", &ChooseControl::okButton);
        t.Field("touchToggle", &ChooseControl::touchToggle);
        t.Bind("OnClearList", &ChooseControl::OnClearList);
        t.Bind("OnCancel", &ChooseControl::OnCancel);
        t.Bind("OnClearControl", &ChooseControl::OnClearControl);
        t.Bind("OnOK", &ChooseControl::OnOK);
    });
}

void ChooseControl::Start() {
    // A click by the player and a Select made by Rebuild both arrive here, so OnSelectedChanged is
    // the one place that sets the choice and the OK button.
    if (ListView* l = listView.get()) l->onSelectedChanged.Add(this, [this](int i, const std::string&) {
        OnSelectedChanged(i);
    });
    if (Button* b = clearListButton.get()) b->interactable = false;
    if (Button* b = okButton.get()) b->interactable = false;
}

// The capture takes just the control's identity from this copy; its present hardware type decides
// the instructions shown, not which kinds of input are accepted.
void ChooseControl::SetControl(const ShipControlData& binding) {
    control = binding;
    if (Text* t = title.get()) t->set_text("Set Control For " + control.Mnemonic());
    const char* how = nullptr;
    switch (control.hardwareType) {
        case ShipControlData::Hardware::Axis:
            how = "Move the axis (thumbstick / joystick / touchpad) you wish to use, then select it from the list below.";
            break;
        case ShipControlData::Hardware::Button:
            how = "Press the button you wish to use, then select it from the list below.";
            break;
        case ShipControlData::Hardware::XR:
            how = "Move the axis or press the button you wish to use, then select it from the list below.";
            break;
        case ShipControlData::Hardware::VirtualJoystick:
            how = "Grab the virtual joystick you wish to use, rotate it or slide it around, then select it from the "
                  "list below.";
            break;
        default:
            break;  // an unbound control keeps the text as it was
    }
    if (Text* t = instructions.get(); t && how) t->set_text(how);
}

void ChooseControl::OnEnable() {
    // Candidates carry the control they were captured for, so those of an earlier opening must not
    // remain when the dialog is shown for another control.
    OnClearList();
    // Only controllers have touch sensors.
    if (Toggle* t = touchToggle.get())
        t->gameObject()->SetActive(*Config::motionControllers == Config::ControllerType::Motion);
}

// Returns true when the candidate was added, which tells the callers that the list view needs
// rebuilding. Direction counts as part of the match, so pushing an axis one way and then the other
// gives two entries, one of them inverted.
bool ChooseControl::Offer(const ShipControlData& candidate) {
    for (const ShipControlData& c : activatedControls)
        if (c.IsSameHardware(candidate, true)) return false;
    activatedControls.push_back(candidate);
    return true;
}

void ChooseControl::Update() {
    if (*Config::motionControllers == Config::ControllerType::Virtual) {
        Log::Error("Shouldn't be choosing an axis/button when using virtual controls");
        return;
    }
    const ShipControl c = control.control;
    bool added = false;
    if (*Config::motionControllers == Config::ControllerType::Motion) {
        if (CaptureXr(c)) Rebuild();
        return;
    }
    // On a flat screen the scheme is always the pad's, with the keyboard and mouse beside it.
    // Checked before anything is made, so a held key costs nothing once it is listed.
    auto listed = [this](auto same) {
        for (const ShipControlData& d : activatedControls)
            if (same(d)) return true;
        return false;
    };
    auto axis = [&](const std::string& name) {
        const float v = Input::GetAxisRaw(name);
        // The threshold itself does not count as movement. With a threshold of 0.5, a value of 0.5
        // is ignored, 0.6 gives a normal candidate and -0.6 an inverted one.
        if (v <= Config::axisThreshold && v >= -Config::axisThreshold) return;
        const bool inv = v < 0;
        if (listed([&](const ShipControlData& d) {
                return d.hardwareType == ShipControlData::Hardware::Axis && d.axis == name && d.inverted == inv;
            }))
            return;
        // Stuck axes the player listed as ignored would swamp the list.
        if (Config::IgnoreControl(name)) return;
        // The |= operator does not short-circuit, so Offer runs even when an earlier input this
        // frame has already set added.
        added |= Offer(ShipControlData(c, name, inv));
    };
    for (const std::string& name : *Config::knownAxes) axis(name);
    for (const char* name : kMouseAxes) axis(name);
    auto button = [&](KeyCode k) {
        // Tests for a held key rather than a fresh press, so a button already down when the dialog
        // opens is listed too.
        if (!Input::GetKey(k)) return;
        if (listed([&](const ShipControlData& d) {
                return d.hardwareType == ShipControlData::Hardware::Button && d.keyCode == k;
            }))
            return;
        if (Config::IgnoreControl(std::string(KeyCodeName(k)))) return;
        added |= Offer(ShipControlData(c, k, false));
    };
    for (KeyCode k : Config::knownButtons()) button(k);
    // Keyboard keys and mouse buttons: every code below the joystick buttons.
    for (int k = 1; k < int(KeyCode::JoystickButton0); ++k) button(KeyCode(k));
    // One rebuild covers everything found this frame, and frames with nothing new leave the list
    // view and its selection alone.
    if (added) Rebuild();
}

// Turns each active controller feature into candidates and returns whether any was new. The
// device's characteristics are stored with the feature name, so the same feature on the left and
// right controllers can be told apart.
bool ChooseControl::CaptureXr(ShipControl c) {
    bool added = false;
    // A missing toggle counts as off, so touch features are then skipped.
    const bool touch = touchToggle && touchToggle->isOn();
    devices.clear();
    XRInputDevices::GetDevices(devices);
    for (const XRInputDevice& device : devices) {
        if (!device.TryGetFeatureUsages(features)) continue;
        for (const XRFeatureUsage& u : features) {
            if (IsUseless(u.name)) continue;
            // This match is case-sensitive, unlike the one in IsUseless.
            if (!touch && u.name.find("Touch") != std::string::npos) continue;
            // The sign of the value becomes the inverted flag. Pressed buttons pass 1 and so are
            // never inverted.
            auto offer = [&](XrAxisDirection dir, float v) {
                added |= Offer(ShipControlData(c, device.characteristics(), u.name, dir, v < 0));
            };
            bool b = false;
            float f = 0;
            Vector2 v;
            // The type is checked before the read so that each value lands in a variable of its
            // own kind; a failed read offers nothing.
            if (u.type == XRFeatureType::Bool && device.TryGetFeatureValue(u.name, b)) {
                if (b) offer(XrAxisDirection::None, 1);
            } else if (u.type == XRFeatureType::Float && device.TryGetFeatureValue(u.name, f)) {
                if (std::fabs(f) > Config::axisThreshold) offer(XrAxisDirection::None, f);
            } else if (u.type == XRFeatureType::Vector2 && device.TryGetFeatureValue(u.name, v)) {
                // The two directions are tested separately, so one push can give two candidates:
                // (0.8, -0.9) with a threshold of 0.5 offers X as normal and Y as inverted.
                if (std::fabs(v.x) > Config::axisThreshold) offer(XrAxisDirection::X, v.x);
                if (std::fabs(v.y) > Config::axisThreshold) offer(XrAxisDirection::Y, v.y);
            }
        }
    }
    return added;
}

bool ChooseControl::IsUseless(const std::string& name) const {
    for (const std::string& u : uselessFeatures) {
        // The comparison below takes its length from u alone, so unequal sizes must be ruled out
        // first or it could read past the end of name.
        if (u.size() != name.size()) continue;
        // The cast keeps characters outside ASCII from reaching tolower as negative values, which
        // it does not allow. "istracked" matches "IsTracked"; "IsTracked2" has already failed on
        // size.
        if (std::equal(u.begin(), u.end(), name.begin(),
                       [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); }))
            return true;
    }
    return false;
}

void ChooseControl::Rebuild() {
    if (ListView* l = listView.get()) {
        std::vector<std::string> items;
        // Keeps the candidates' order, so row i of the view stands for activatedControls[i].
        for (const ShipControlData& c : activatedControls) items.push_back(c.ToDisplayString());
        l->SetItems(std::move(items));
    }
    if (Button* b = clearListButton.get()) b->interactable = !activatedControls.empty();
    // A lone candidate is selected at once, so the player can confirm without touching the list.
    // When more are present, no selection is made here. Without a list view there is no selection
    // event, so the handler is called directly.
    if (activatedControls.size() == 1) {
        if (ListView* l = listView.get())
            l->Select(0);
        else
            OnSelectedChanged(0);
    }
}

void ChooseControl::OnSelectedChanged(int index) {
    // Any index outside the candidates becomes -1: with three of them, 2 is kept while 3 and -1
    // both mean no choice.
    chosenControl = index >= 0 && size_t(index) < activatedControls.size() ? index : -1;
    if (Button* b = okButton.get()) b->interactable = chosenControl >= 0;
}

// The candidates go first, so a selection event raised while the view clears finds none and
// resolves to -1. The explicit call after it gives the same result when there is no view or it
// raises nothing.
void ChooseControl::OnClearList() {
    activatedControls.clear();
    if (ListView* l = listView.get()) l->Clear();
    OnSelectedChanged(-1);
    if (Button* b = clearListButton.get()) b->interactable = false;
}

void ChooseControl::OnCancel() {
    if (GamepadConfig* p = parent.get()) p->CancelChooseControlDialog();
}

// Sends null in place of a candidate, so it works with nothing selected.
void ChooseControl::OnClearControl() {
    if (GamepadConfig* p = parent.get()) p->OKChooseControlDialog(nullptr);
}

void ChooseControl::OnOK() {
    // OK needs a choice: -1 converted to size_t would index far outside the candidates.
    if (chosenControl < 0) return;
    // A copy on the stack, so the pointer handed over stays valid even if the parent's handling
    // empties the candidate list.
    const ShipControlData chosen = activatedControls[size_t(chosenControl)];
    if (GamepadConfig* p = parent.get()) p->OKChooseControlDialog(&chosen);
}
