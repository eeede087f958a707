/*
 * Takes a screenshot over two updates: TakeScreenshot hides the tagged objects and sets pending_,
 * the engine draws the frame without them, and the next Update calls Save, which shows them again
 * and has the render backend write that frame to a file. hidden_ carries the objects between the
 * two steps, with the active state each had. A failed save leaves lastPath empty and a warning in
 * the log.
 */
#include "core/HighResScreenshot.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"

void HighResScreenshot::Register(plat::TypeRegistry& types) {
    plat::Register<HighResScreenshot>(types, [](plat::TypeBuilder<HighResScreenshot>& t) {
        t.Field("resWidth", &HighResScreenshot::resWidth);
        t.Field("resHeight", &HighResScreenshot::resHeight);
        t.Field("filenamePrefix", &HighResScreenshot::filenamePrefix);
    });
}

void HighResScreenshot::Awake() {
    set_enabled(false);
}

std::string HighResScreenshot::ScreenShotName(const std::string& prefix, int width, int height) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &tm);
    // Inside the data folder, not beside it: the game writes nowhere else.
    return plat::Application::persistentDataPath() + "/Screenshots/" + prefix + "_" + std::to_string(width) + "x" +
           std::to_string(height) + "_" + stamp + ".png";
}

void HighResScreenshot::Update() {
    // Saving comes before the key check: a press in this update then starts a new request, whose
    // frame is yet to be drawn, rather than being saved at once.
    if (pending_) Save();
    if (plat::Input::GetKeyDown(plat::KeyCode::S) || plat::Input::GetKeyDown(plat::KeyCode::Joystick1Button5))
        TakeScreenshot();
}

void HighResScreenshot::TakeScreenshot() {
    // One request at a time: hidden_ must hold the states from before the hiding until Save puts
    // them back.
    if (pending_) return;
    for (plat::GameObject* go : plat::GameObject::FindGameObjectsWithTag(kHideTag)) {
        hidden_.emplace_back(go, go->activeSelf());
        go->SetActive(false);
    }
    pending_ = true;
}

void HighResScreenshot::Save() {
    pending_ = false;
    // Restored first, so the early returns below cannot leave objects hidden. A reference whose
    // object was destroyed meanwhile gives null and is skipped.
    for (auto& [go, wasActive] : hidden_)
        if (plat::GameObject* g = go.get()) g->SetActive(wasActive);
    hidden_.clear();
    lastPath.clear();
    // Without a camera nothing was drawn: an empty picture would only mislead.
    if (!plat::Camera::main() && plat::Camera::allCameras().empty()) {
        plat::Log::Warning("No screenshot: no camera");
        return;
    }
    const plat::RenderBackend* backend = plat::World::Current().System<plat::RenderSystem>().backend();
    int w = 0, h = 0;
    if (!backend || !backend->FrameSize(w, h)) {
        plat::Log::Warning("No screenshot: no frame is drawn");
        return;
    }
    const std::string path = ScreenShotName(filenamePrefix, w, h);
    std::error_code ec;
    // With ec passed in, a failure is reported there rather than thrown, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string why;
    if (ec) {
        plat::Log::WarningFormat("No screenshot: cannot make {0} ({1})", std::filesystem::path(path).parent_path().string(),
                                 ec.message());
    } else if (!backend->SaveFrame(path, why)) {
        plat::Log::WarningFormat("No screenshot: {0}", why);
    } else {
        lastPath = path;
        plat::Log::InfoFormat("Took screenshot to: {0}", path);
    }
}
