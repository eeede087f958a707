/*
 * Polls Config::menuMusic once a frame and starts or pauses the object's own AudioSource to match;
 * without that source the component does nothing.
 */
#include "missions/menu/MusicUpdater.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"

void MusicUpdater::Register(plat::TypeRegistry& types) {
    plat::Register<MusicUpdater>(types);
}

void MusicUpdater::Start() {
    Config::Init();
    musicPlayer = GetComponent<plat::AudioSource>();
}

void MusicUpdater::Update() {
    plat::AudioSource* s = musicPlayer.get();
    if (!s) return;
    const float v = Config::menuMusic;
    if (s->volume != v) s->volume = v;
    // A volume exactly at the minimum plays, so this condition and the next never hold together.
    if (v >= Config::MIN_VOLUME_TO_PLAY && !s->isPlaying()) s->Play();
    if (v < Config::MIN_VOLUME_TO_PLAY && s->isPlaying()) s->Pause();
}

void MusicUpdater::OnApplicationFocus(bool focus) {
    if (!focus)
        if (plat::AudioSource* s = musicPlayer.get()) s->Pause();
}
