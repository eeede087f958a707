#pragma once
// Shows an icon while this player transmits, coloured by where the voice goes: orange to
// everyone, the team's colour to a team.
#include "platform/engine/Essentials.h"
#include "platform/math/Color.h"

namespace plat {
class Image;
}

class VoiceControl;

class VoiceActivityIndicator : public plat::Behaviour {
public:
    KORVANE_COMPONENT(VoiceActivityIndicator)

    plat::Ref<plat::GameObject> canvas;
    plat::Ref<plat::Image> icon;
    plat::Ref<VoiceControl> voiceControl;
    bool showingIcon = false;
    int showingTeam = 0;
    // How long after starting the voice object is looked for a second time.
    float retryAfter = 0.5f;

    static plat::Color GroupColour(int group);

    void Start() override;
    void Update() override;
    void TryGetVoiceControl();
};
