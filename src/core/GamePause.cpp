#include "core/GamePause.h"

#include "core/GameMode.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/xr/Headset.h"

namespace {

void ForActiveSources(void (plat::AudioSource::*action)()) {
    // Copied: pausing must not be disturbed by a source that enables or disables meanwhile.
    std::vector<plat::AudioSource*> sources = plat::AudioSource::All();
    for (plat::AudioSource* s : sources) {
        if (s->isActiveAndEnabled()) (s->*action)();
    }
}
}  // namespace

void GamePause::OnEnable() {
    headset_ = &plat::Headset::Get();
    auto pause = [this] { PauseGame(); };
    auto resume = [this] { UnPauseGame(); };
    tokens_[0] = headset_->HMDUnmounted.Add(pause);
    tokens_[1] = headset_->VrFocusLost.Add(pause);
    tokens_[2] = headset_->InputFocusLost.Add(pause);
    tokens_[3] = headset_->HMDMounted.Add(resume);
    tokens_[4] = headset_->VrFocusAcquired.Add(resume);
    tokens_[5] = headset_->InputFocusAcquired.Add(resume);
}

void GamePause::OnDisable() {
    if (!headset_) return;
    for (auto& t : tokens_) t.Reset();
    headset_ = nullptr;
}

void GamePause::PauseGame() {
    for (auto& obj : listOfObjectsToHideOnPause) {
        if (plat::GameObject* go = obj.get()) go->SetActive(false);
    }
    ForActiveSources(&plat::AudioSource::Pause);
    // A match runs on for everyone else, so its clock does too.
    if (!GameMode::inMultiplayer) plat::Time::timeScale = 0;
}

void GamePause::UnPauseGame() {
    plat::Headset& h = plat::Headset::Get();
    // Present means worn: a headset lying on the desk keeps the game paused.
    if (!(h.hasVrFocus() && h.isUserPresent() && h.hasInputFocus())) return;
    for (auto& obj : listOfObjectsToHideOnPause) {
        if (plat::GameObject* go = obj.get()) go->SetActive(true);
    }
    ForActiveSources(&plat::AudioSource::UnPause);
    plat::Time::timeScale = 1;
}

void GamePause::Register(plat::TypeRegistry& types) {
    plat::Register<GamePause>(types, [](plat::TypeBuilder<GamePause>& t) {
        t.Field("listOfObjectsToHideOnPause", &GamePause::listOfObjectsToHideOnPause);
    });
}
