/*
 * Polls Config once a frame and compares it with the copies kept in showingPilot, storedScale and
 * storedHeight, so no setting has to notify the menu. Start must run before the first height
 * change, as it records the camera position that later heights are measured from.
 */
#include "missions/menu/MenuConfigUpdater.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"

void MenuConfigUpdater::Register(plat::TypeRegistry& types) {
    plat::Register<MenuConfigUpdater>(types, [](plat::TypeBuilder<MenuConfigUpdater>& t) {
        t.Field("pilot", &MenuConfigUpdater::pilot);
        t.Field("cam", &MenuConfigUpdater::cam);
        t.Field("farCam", &MenuConfigUpdater::farCam);
        t.Field("tooltipdisplay", &MenuConfigUpdater::tooltipdisplay);
    });
}

void MenuConfigUpdater::Start() {
    if (plat::Transform* c = cam.get()) originalCamPosition = c->position();
    // The menu may use the full resolution.
    Config::UpdateResolution();
}

void MenuConfigUpdater::Update() {
    if (plat::GameObject* p = pilot.get(); p && showingPilot != *Config::pilot) {
        showingPilot = Config::pilot;
        p->SetActive(showingPilot);
    }
    plat::Transform* c = cam.get();
    if (!c) return;
    if (Config::scale != storedScale) {
        storedScale = Config::scale;
        c->set_localScale({storedScale, storedScale, storedScale});
        if (plat::Transform* f = farCam.get()) f->set_localScale({storedScale, storedScale, storedScale});
        if (InvertParentScale* t = tooltipdisplay.get()) t->DoUpdate();
    }
    // The position is rebuilt from the one recorded at the start, so offsets do not add up: going
    // from height 0.5 to 0.2 ends 0.2 above it, not 0.7.
    if (Config::height != storedHeight) {
        storedHeight = Config::height;
        c->set_position(originalCamPosition);
        c->set_position(c->position() + c->up() * storedHeight);
        if (plat::Transform* f = farCam.get()) f->set_position(c->position());
    }
}
