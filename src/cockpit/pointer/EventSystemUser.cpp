/*
 * Reports this object's need to the event system watcher: on when enabled, off when disabled or
 * destroyed. A repeated report rewrites the same record, so the second "off" on destruction
 * changes nothing.
 */
#include "cockpit/pointer/EventSystemUser.h"

#include "cockpit/pointer/EventSystemWatcher.h"
#include "platform/engine/data/TypeRegistry.h"

void EventSystemUser::OnEnable() {
    EventSystemWatcher::NeedEventSystem(gameObject(), true);
}

void EventSystemUser::OnDisable() {
    EventSystemWatcher::NeedEventSystem(gameObject(), false);
}

void EventSystemUser::OnDestroy() {
    EventSystemWatcher::NeedEventSystem(gameObject(), false);
}

void EventSystemUser::Register(plat::TypeRegistry& types) {
    plat::Register<EventSystemUser>(types);
}
