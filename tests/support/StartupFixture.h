#pragma once
// A fresh world with the game's start-up state put back to process start: a real preference
// store in a temp folder, Config at its defaults, the network client offline-less, analytics
// recorded in memory.
#include <string>

#include "platform/prefs/PrefStore.h"
#include "support/TestWorld.h"

namespace test {

class StartupTest : public WorldTest {
protected:
    StartupTest();
    ~StartupTest() override;

    plat::PrefStore& prefs() { return plat::PrefStore::Current(); }
    // Steps one frame so injected input, headset state and platform answers arrive.
    void NextFrame() { Frames(1); }

    std::string dir;
};

}  // namespace test
