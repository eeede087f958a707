#pragma once
// The intermission between two maps of a room. The master client loads the next map a second
// after the intermission starts; a member who becomes master during it does the same, so the
// room never stays here when the master leaves.
#include <string>

#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

class IntraMp : public plat::Behaviour {
public:
    KORVANE_COMPONENT(IntraMp)

    // The next map's scene, set by the master before it loads the intermission; empty after use.
    static inline plat::PerWorld<std::string> levelToLoad{};

    void LoadNext();
    void Start() override;

private:
    bool loading_ = false;
};
