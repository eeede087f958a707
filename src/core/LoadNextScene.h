#pragma once
// Loads a named scene on its first frame update.
#include <string>

#include "platform/engine/core/Component.h"

class LoadNextScene : public plat::Behaviour {
public:
    KORVANE_COMPONENT(LoadNextScene)
    std::string sceneName;
    bool startedLoad = false;

    void Update() override;
};
