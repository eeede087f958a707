/*
 * Follows the voice object and mirrors its state in an icon. Start hides the icon and looks for
 * the voice object, with one later retry by name if it is not there yet. Update then compares the
 * voice's state with what is shown and touches the canvas and colour only on a change.
 */
#include "multiplayer/VoiceActivityIndicator.h"

#include "multiplayer/Multiplayer.h"
#include "multiplayer/VoiceControl.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Image.h"

using namespace plat;

void VoiceActivityIndicator::Register(TypeRegistry& types) {
    plat::Register<VoiceActivityIndicator>(types, [](TypeBuilder<VoiceActivityIndicator>& t) {
        t.Field("canvas", &VoiceActivityIndicator::canvas);
        t.Field("icon", &VoiceActivityIndicator::icon);
        t.Field("retryAfter", &VoiceActivityIndicator::retryAfter);
        // The delayed Invoke in Start looks the method up by this name.
        t.Bind("TryGetVoiceControl", &VoiceActivityIndicator::TryGetVoiceControl);
    });
}

Color VoiceActivityIndicator::GroupColour(int group) {
    // The match's team colours; everyone is orange, as the scores show no team.
    switch (group) {
        case int(Multiplayer::Team::Blue):
            return {0.2f, 0.45f, 1, 1};
        case int(Multiplayer::Team::Red):
            return {1, 0.2f, 0.15f, 1};
        default:
            return {1, 0.6f, 0.1f, 1};
    }
}

void VoiceActivityIndicator::Start() {
    if (canvas) canvas->SetActive(false);
    showingIcon = false;
    TryGetVoiceControl();
    if (!voiceControl) Invoke("TryGetVoiceControl", retryAfter);
}

void VoiceActivityIndicator::TryGetVoiceControl() {
    // Keeps a voice object already found, so a further call does no harm.
    if (!voiceControl) voiceControl = VoiceControl::instance.get();
}

void VoiceActivityIndicator::Update() {
    VoiceControl* vc = voiceControl.get();
    if (!vc || !canvas || !icon) return;
    const bool on = vc->transmitting();
    // The group is read again at each start, since it may have changed while the icon was hidden.
    if (on != showingIcon) {
        showingIcon = on;
        canvas->SetActive(on);
        if (on) {
            showingTeam = vc->transmitGroup();
            icon->color = GroupColour(showingTeam);
        }
    } else if (on && vc->transmitGroup() != showingTeam) {
        showingTeam = vc->transmitGroup();
        icon->color = GroupColour(showingTeam);
    }
}
