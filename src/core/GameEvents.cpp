/*
 * Keeps one GameEvents per world and hands out a reference to the current one.
 */
#include "core/GameEvents.h"

namespace {
plat::PerWorld<GameEvents> current;
}

GameEvents& GameEvents::Get() {
    return current.get();
}
