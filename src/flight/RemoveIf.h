#pragma once
// Removes its object when it starts if any of its flags holds for this build: content made for
// one kind of build (a headset, a monitor, a store) leaves the others. Destroyed, or only
// deactivated with disableInsteadOfRemove.
//
// This is the desktop build, so: pc, notMovie and notDesktopStore always hold; monitor holds when
// no headset is active and vr when one is; android, movie and desktopStore never hold (there is
// no phone build, no movie-capture build and no store build of this game).
#include "platform/engine/core/Component.h"

class RemoveIf : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RemoveIf)

    bool disableInsteadOfRemove = false;
    bool pc = false;
    bool monitor = false;
    bool vr = false;
    bool android = false;
    bool notMovie = false;
    bool movie = false;
    bool desktopStore = false;
    bool notDesktopStore = false;

    // Whether a flag set holds in this build, with a headset active or not.
    bool Holds(bool headsetActive) const;

    void Start() override;
};
