#pragma once
// The in-mission music on the player's ship, on an object of its own that the mission scenes
// switch off in the transit scenes. Once a second it measures the range to the nearest enemy and
// picks a playlist: calm while none is near, combat once one comes within startCombatRange, and
// when the fight is over a short end piece, then calm again. Between startCombatRange and
// endCombatRange whatever plays keeps playing. Changes fade the old clip out and the new one in.
// The volume is the in-game music setting; below the least volume worth playing there is no music.
#include <memory>
#include <random>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"

namespace plat {
class AudioSource;
}

class SituationalMusic : public plat::Behaviour {
public:
    KORVANE_COMPONENT(SituationalMusic)
    enum class NowPlaying { Nothing = 0, Calm = 1, Combat = 2, EndCombat = 3 };

    // The one music player of the world.
    static inline plat::PerWorld<SituationalMusic*> instance{nullptr};

    std::vector<std::shared_ptr<plat::AudioClip>> calm, combat, endCombat;
    float fadeTime = 1;
    float startCombatRange = 2000;
    float endCombatRange = 3000;
    float waitAfterCombatEnds = 2;

    NowPlaying state() const { return state_; }
    plat::AudioSource* source() const { return source_; }

    // Puts the in-game music setting in force on the playing music at once (the settings screen
    // calls it after Config::SetInGameMusic): below the least volume the music pauses, above it
    // it plays on at the new volume.
    static void ApplyVolume();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

private:
    plat::Routine Select();
    plat::Routine SwitchTo(const std::vector<std::shared_ptr<plat::AudioClip>>& playlist, bool fade);

    NowPlaying state_ = NowPlaying::Nothing;
    plat::AudioSource* source_ = nullptr;
    bool fading_ = false;
    bool wasPlayingBeforePause_ = false;
    bool heldByVolume_ = false;
    // The music picks its clips from a generator of its own: drawing from the game's would move
    // every later draw of the fights by whether and when the music changed.
    std::minstd_rand pick_{0x4b6d75};
};
