/*
 * Waits for the mission system to begin loading the next level, then schedules the exit sound
 * once. The fade is separate: StartFadeOut does not check that the exit has begun, so its caller
 * decides the moment.
 */
#include "missions/ExitAlongPath.h"

#include "core/ScreenFade.h"
#include "flight/PlayerSingleton.h"
#include "missions/Missions.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ExitAlongPath::Register(TypeRegistry& types) {
    plat::Register<ExitAlongPath>(types, [](TypeBuilder<ExitAlongPath>& t) {
        t.Field("expectedTime", &ExitAlongPath::expectedTime);
        t.Field("fadeStartTime", &ExitAlongPath::fadeStartTime);
        t.Field("soundTime", &ExitAlongPath::soundTime);
        t.Field("sound", &ExitAlongPath::sound);
        t.Field("distance", &ExitAlongPath::distance);
        t.Field("path", &ExitAlongPath::path);
        t.Bind("StartSound", &ExitAlongPath::StartSound);
        t.Bind("StartFadeOut", &ExitAlongPath::StartFadeOut);
    });
}

void ExitAlongPath::Update() {
    // Latches the exit, so the sound is scheduled once although Update keeps running.
    if (exiting) return;
    Missions* missions = Missions::instance;
    // Without a Missions instance there is no load to wait for, and the exit starts on the first
    // update.
    if (missions && !missions->IsLoadingNextLevel()) return;
    exiting = true;
    Invoke("StartSound", soundTime);
}

void ExitAlongPath::StartSound() {
    if (auto* source = GetComponent<AudioSource>(); source && sound) source->PlayOneShot(sound);
}

void ExitAlongPath::StartFadeOut() {
    GameObject* player = PlayerSingleton::player.get().get();
    if (!player) return;
    // A fade that should already be over (fadeStartTime past expectedTime) is at once.
    const float seconds = expectedTime > fadeStartTime ? expectedTime - fadeStartTime : 0;
    // With the defaults the fade lasts 3 - 2 = 1 s.
    if (auto* fader = player->GetComponentInChildren<ScreenFade>(true)) fader->StartFadeToColour(Color::white(), seconds);
}
