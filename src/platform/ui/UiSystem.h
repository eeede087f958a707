#pragma once
// The UI's part of the frame: overlays follow the screen, then the event system turns the
// pointer into enter, exit, down, up and click events. Runs after input has been polled.
#include <vector>

#include "platform/engine/WorldSystem.h"

namespace plat {

class Canvas;
class Component;
class EventSystem;

class UiSystem : public WorldSystem {
public:
    UiSystem();
    // The UI facility of the world a component lives in (created on first use); null when the
    // component is in no world.
    static UiSystem* Of(const Component* c);

    int Order() const override { return 100; }
    void Poll() override;

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<EventSystem*>& eventSystems() const { return eventSystems_; }
    void Add(Canvas* c);
    void Remove(Canvas* c);
    void Add(EventSystem* e);
    void Remove(EventSystem* e);

private:
    std::vector<Canvas*> canvases_;
    std::vector<EventSystem*> eventSystems_;
};

}  // namespace plat
