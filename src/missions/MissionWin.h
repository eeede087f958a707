#pragma once
// The cockpit's win dialog on the player ship, inactive until the mission flow completes a
// campaign mission. Shown (after `additonalStartDelay`), it lists the mission's score lines one
// by one, counting each up at `pointsPerSecond` while the running total lights up to three stars
// at 100, 200 and 300 points; then it stores the star level for the current difficulty, reports
// the result and hands back to the flow, which offers the next mission.
#include <memory>
#include <string>
#include <vector>

#include "core/ResultsDialog.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Color.h"

namespace plat {
class AudioClip;
class AudioSource;
class GameObject;
class Graphic;
class Text;
}  // namespace plat
class reticle;

class MissionWin : public ResultsDialog {
public:
    KORVANE_COMPONENT(MissionWin)
    static constexpr int kStarPoints = 100;  // star i (0-based) lights at (i + 1) * 100

    // Extra wait before the next dialog shows; a mission's docking handler may set it, and each
    // dialog puts it back to 0 when it starts. One per world.
    static inline plat::PerWorld<float> additonalStartDelay{0.0f};

    std::vector<plat::Ref<plat::Graphic>> stars;  // in order; a lit one takes `starOn`
    std::vector<float> pitches;                   // of the star sound, per star
    plat::Ref<plat::Text> totalScoreText;
    plat::Ref<plat::GameObject> doneText;  // shown at the end
    plat::Ref<plat::AudioSource> audioSource;
    std::shared_ptr<plat::AudioClip> startSound;
    plat::Ref<reticle> reticule;  // hidden while the dialog plays
    plat::Color starOn{1, 0.8f, 0.25f, 1};
    plat::Ref<plat::GameObject> rowTemplate;  // an inactive row with a ScoreLine
    plat::TemplateRef starBurst;              // optional, placed on a star as it lights
    plat::Ref<plat::GameObject> scoreList;    // the rows' parent
    float pointsPerSecond = 1;
    float delayBeforeStart = 2;
    float delayBeforeDone = 1;

    std::vector<bool> activeStars;
    int starLevel = 0;
    bool done = false;  // the sequence has handed back to the flow
    int begun = 0;      // how many times the flow has started the dialog

    // Shows the dialog after the extra delay, which starts it.
    void Begin();
    void Activate();

    void OnEnable() override;

    // Lights every star not lit yet whose threshold `total` has reached.
    void LightStars(int total);

private:
    plat::Routine Play();
};
