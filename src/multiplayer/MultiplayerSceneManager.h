#pragma once
// The match scene manager: one per match scene. So far the running manager and the call the
// player's death makes; the match flow comes later.
#include "core/GameMode.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"

class MultiplayerSceneManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MultiplayerSceneManager)

    // The same flag as GameMode's, under the name the match code uses.
    static inline plat::PerWorld<bool>& inMultiplayer = GameMode::inMultiplayer;
    // The running match manager; none outside a match scene.
    static inline plat::PerWorld<MultiplayerSceneManager*> instance{nullptr};

    // Puts the local player into the spectator view. Not available yet: logged as an error.
    void Spectate();

    void Awake() override;
    void OnDestroy() override;
};
