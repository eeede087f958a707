#pragma once
// Marks that the current scene is being replaced, so nothing announces changes meanwhile.
#include "platform/engine/core/Component.h"

class IsSceneLoading : public plat::Behaviour {
public:
    KORVANE_COMPONENT(IsSceneLoading)
    bool loadInProgress = false;

    // Sets the flag on the current scene's component; nothing when the scene has none.
    static void OnLoading();
};
