#pragma once
// Keeps the UI event system and its pointer module, which cast rays every frame, running only
// while some object needs them.
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

namespace plat {
class EventSystem;
class PointerInputModule;
}  // namespace plat

class EventSystemWatcher : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EventSystemWatcher)

    static inline plat::PerWorld<EventSystemWatcher*> instance{nullptr};
    static EventSystemWatcher* Instance() { return instance; }

    plat::Ref<plat::EventSystem> eventSystem;
    plat::Ref<plat::PointerInputModule> inputModule;

    // Records whether the object needs the event system and re-evaluates; nothing without a
    // watcher.
    static void NeedEventSystem(plat::GameObject* obj, bool needs);
    // On exactly while a recorded object that still exists needs it.
    void SetState();
    bool Wanted() const;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Need {
        plat::Ref<plat::GameObject> obj;  // a handle: a destroyed object reads as none and is dropped
        bool needs = false;
    };
    std::vector<Need> needsEventSystem;
};
