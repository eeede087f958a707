/*
 * Combines the needs of many objects into one on/off state for the event system and its input
 * module. Reports arrive through the static NeedEventSystem, which reaches the watcher through the
 * instance that Awake sets. A report made before then is dropped, not queued.
 */
#include "cockpit/pointer/EventSystemWatcher.h"

#include <algorithm>

#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerInputModule.h"

using namespace plat;

void EventSystemWatcher::Awake() {
    instance = this;
}

void EventSystemWatcher::OnDestroy() {
    // A later watcher may have taken the slot already; clearing it then would cut that one off.
    if (instance == this) instance = nullptr;
}

void EventSystemWatcher::NeedEventSystem(GameObject* obj, bool needs) {
    EventSystemWatcher* w = instance;
    if (!w || !obj) return;
    // There is one entry per game object, not per component, so an object's latest report replaces
    // its earlier one.
    auto it = std::find_if(w->needsEventSystem.begin(), w->needsEventSystem.end(),
                           [obj](const Need& n) { return n.obj.get() == obj; });
    if (it != w->needsEventSystem.end()) {
        it->needs = needs;
    } else {
        w->needsEventSystem.push_back(Need{obj, needs});
    }
    w->SetState();
}

bool EventSystemWatcher::Wanted() const {
    for (const Need& n : needsEventSystem)
        if (n.obj && n.needs) return true;
    return false;
}

void EventSystemWatcher::SetState() {
    // Objects destroyed since they last reported no longer count.
    std::erase_if(needsEventSystem, [](const Need& n) { return !n.obj; });
    const bool want = Wanted();
    // Comparing first means the setter runs only on a real change.
    if (eventSystem && eventSystem->enabled() != want) eventSystem->set_enabled(want);
    if (inputModule && inputModule->enabled() != want) inputModule->set_enabled(want);
}

void EventSystemWatcher::Register(plat::TypeRegistry& types) {
    plat::Register<EventSystemWatcher>(types, [](TypeBuilder<EventSystemWatcher>& t) {
        t.Field("eventSystem", &EventSystemWatcher::eventSystem);
        t.Field("inputModule", &EventSystemWatcher::inputModule);
    });
}
