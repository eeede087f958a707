/*
 * One coroutine, Select, checks the enemy range, moves state_ between the playlists and awaits
 * SwitchTo, which fades out, swaps the clip and fades in; no range is checked while a switch runs.
 * Awake must claim the world's instance and find source_ before OnEnable can start the coroutine.
 * ApplyVolume and the focus handler act on the same source from outside: fading_ tells ApplyVolume
 * to leave the volume to a running fade, and heldByVolume_ records a pause made for the setting.
 */
#include "flight/SituationalMusic.h"

#include <cmath>
#include <random>

#include "core/Config.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

namespace {
bool Audible(float volume) {
    return volume >= Config::MIN_VOLUME_TO_PLAY;
}
}  // namespace

void SituationalMusic::Awake() {
    // A duplicate, or a player created with the setting too low, takes its whole object with it.
    // The return leaves source_ null, which keeps OnEnable and OnApplicationFocus from doing
    // anything meanwhile.
    if ((*instance && *instance != this) || !Audible(*Config::inGameMusic)) {
        Destroy(gameObject());
        return;
    }
    *instance = this;
    // The music brings its own source when its object has none.
    source_ = GetComponent<AudioSource>();
    if (!source_) source_ = gameObject()->AddComponent<AudioSource>();
    source_->loop = false;  // a clip that ends leaves the next check to pick again
    source_->playOnAwake = false;
    source_->volume = *Config::inGameMusic;
    for (auto* list : {&calm, &combat, &endCombat})
        if (list->empty()) Log::Warning("SituationalMusic on '" + gameObject()->name() + "' has an empty playlist");
}

void SituationalMusic::OnEnable() {
    // Started on every enabling rather than once: the mission scenes switch the object off in
    // transit and on again after, and the music must go on choosing then.
    if (*instance == this && source_) {
        // A leftover Calm would make Select skip its choice while the old clip still counts as
        // playing.
        state_ = NowPlaying::Nothing;
        fading_ = false;
        StartCoroutine(Select());
    }
}

void SituationalMusic::OnDisable() {
    StopAllCoroutines();
    // A fade stopped halfway cannot clear this itself, and ApplyVolume would go on leaving the
    // volume alone.
    fading_ = false;
}

void SituationalMusic::OnDestroy() {
    // A duplicate destroyed by Awake must not unregister the player that stays.
    if (*instance == this) *instance = nullptr;
}

void SituationalMusic::ApplyVolume() {
    SituationalMusic* m = *instance;
    if (!m || !m->source_) return;
    const float volume = *Config::inGameMusic;
    if (!Audible(volume)) {
        if (!m->heldByVolume_ && m->source_->clipPlaying()) {
            m->source_->Pause();
            m->heldByVolume_ = true;
        }
        return;
    }
    if (m->heldByVolume_) {
        m->heldByVolume_ = false;
        m->source_->UnPause();
    }
    if (!m->fading_) m->source_->volume = volume;  // a fade reads the setting as it goes
}

void SituationalMusic::OnApplicationFocus(bool focus) {
    if (!source_) return;
    if (!focus) {
        // Music that was not playing when the focus went is not started by its return.
        wasPlayingBeforePause_ = source_->isPlaying();
        source_->Pause();
    } else if (wasPlayingBeforePause_) {
        source_->UnPause();
    }
}

Routine SituationalMusic::Select() {
    for (;;) {
        co_await Wait::Seconds(1);
        if (!isActiveAndEnabled()) co_return;
        // The clip ended (a pause does not count: the clip is still there).
        if (!source_->clipPlaying()) state_ = NowPlaying::Nothing;
        const float r = Enemy::RangeToNearest(transform()->position(), Team::Enemy, nullptr);
        if (r < startCombatRange && state_ != NowPlaying::Combat) {
            state_ = NowPlaying::Combat;
            co_await SwitchTo(combat, true);
        }
        // Between the two ranges the state is kept: with the defaults, an enemy at 2500 neither
        // starts combat music nor ends it. A range that is not finite counts as no enemy and
        // passes on.
        if ((std::isfinite(r) && r <= endCombatRange) || state_ == NowPlaying::Calm) continue;
        if (state_ != NowPlaying::Combat) {
            state_ = NowPlaying::Calm;
            co_await SwitchTo(calm, true);
            continue;
        }
        // Enemies remain but are out of range: wait, then go to calm without the end piece. With
        // none left, the end piece cuts in at once, unfaded, and gets the wait as its playing time
        // before calm fades in.
        if (std::isfinite(r)) {
            co_await Wait::Seconds(waitAfterCombatEnds);
            if (!isActiveAndEnabled()) co_return;
        } else {
            state_ = NowPlaying::EndCombat;
            co_await SwitchTo(endCombat, false);
            co_await Wait::Seconds(waitAfterCombatEnds);
            if (!isActiveAndEnabled()) co_return;
        }
        state_ = NowPlaying::Calm;
        co_await SwitchTo(calm, true);
    }
}

Routine SituationalMusic::SwitchTo(const std::vector<std::shared_ptr<AudioClip>>& playlist, bool fade) {
    // An empty playlist has nothing to switch to: what plays goes on (its emptiness was logged at
    // creation), rather than a null clip that would stop the music.
    if (playlist.empty()) co_return;
    // Set before the first volume change, so that ApplyVolume does not overwrite the fade's steps.
    fading_ = fade;
    if (fade && source_->isPlaying()) {
        const double start = Time::time;
        for (;;) {
            const float v = MyUtils::MapInterval(float(Time::time - start), 0, fadeTime, *Config::inGameMusic, 0);
            source_->volume = v;
            // Ends at the least audible volume, not at zero, so the inaudible tail is not waited
            // for.
            if (v <= Config::MIN_VOLUME_TO_PLAY) break;
            co_await Wait::NextFrame();
            if (!isActiveAndEnabled()) co_return;
        }
    }
    // The distribution includes both ends, hence size - 1. On an empty list that would wrap round
    // to a huge index, which the return above prevents.
    source_->clip = playlist[std::uniform_int_distribution<size_t>(0, playlist.size() - 1)(pick_)];
    source_->Play();
    // Play would break the silence while the setting holds the music paused. Paused again, the new
    // clip is the one ApplyVolume later resumes.
    if (heldByVolume_) source_->Pause();
    if (!fade) {
        source_->volume = *Config::inGameMusic;
        co_return;
    }
    source_->volume = 0;
    const double start = Time::time;
    for (;;) {
        co_await Wait::NextFrame();
        if (!isActiveAndEnabled()) co_return;
        // Read again each frame, so a setting changed during the fade becomes the volume it ends
        // at.
        const float target = *Config::inGameMusic;
        const float v = MyUtils::MapInterval(float(Time::time - start), 0, fadeTime, 0, target);
        source_->volume = v;
        if (v >= target) break;
    }
    source_->volume = *Config::inGameMusic;
    fading_ = false;
}

void SituationalMusic::Register(plat::TypeRegistry& types) {
    plat::Register<SituationalMusic>(types, [](plat::TypeBuilder<SituationalMusic>& t) {
        t.Field("calm", &SituationalMusic::calm);
        t.Field("combat", &SituationalMusic::combat);
        t.Field("endCombat", &SituationalMusic::endCombat);
        t.Field("fadeTime", &SituationalMusic::fadeTime);
        t.Field("startCombatRange", &SituationalMusic::startCombatRange);
        t.Field("endCombatRange", &SituationalMusic::endCombatRange);
        t.Field("waitAfterCombatEnds", &SituationalMusic::waitAfterCombatEnds);
    });
}
