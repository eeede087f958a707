#pragma once
// A developer's screenshot: with the component enabled, S (or button 5 of the first pad) saves
// the next frame drawn, without the objects tagged "RemoveForScreenshot", as a PNG in the
// "Screenshots" folder of the data folder. Disabled until a scene or a developer enables it.
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class HighResScreenshot : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HighResScreenshot)

    static constexpr const char* kHideTag = "RemoveForScreenshot";

    // The size asked for; the file has the size of the frame drawn, and is named after that.
    int resWidth = 2560;
    int resHeight = 1440;
    std::string filenamePrefix = "screen";

    void Awake() override;
    void Update() override;

    // "<data>/Screenshots/<prefix>_<w>x<h>_<yyyy-MM-dd_HH-mm-ss>.png", local time.
    static std::string ScreenShotName(const std::string& prefix, int width, int height);
    // Hides the tagged objects now; the frame drawn at the end of this one is saved next frame.
    void TakeScreenshot();

    std::string lastPath;  // of the last file written; empty when none was

private:
    void Save();

    bool pending_ = false;
    std::vector<std::pair<plat::Ref<plat::GameObject>, bool>> hidden_;
};
