/*
 * Passes a trigger entry on to whichever doors are set; OpenDoor ignores repeats while its door is
 * busy, so several entries in a row start one slide.
 */
#include "flight/station/DoorManager.h"

#include "flight/station/Door.h"
#include "platform/engine/data/TypeRegistry.h"

void DoorManager::Register(plat::TypeRegistry& types) {
    plat::Register<DoorManager>(types, [](plat::TypeBuilder<DoorManager>& t) {
        t.Field("door1", &DoorManager::door1);
        t.Field("door2", &DoorManager::door2);
    });
}

void DoorManager::OnTriggerEnter(plat::Collider&) {
    if (Door* d = door1.get()) d->OpenDoor();
    if (Door* d = door2.get()) d->OpenDoor();
}
