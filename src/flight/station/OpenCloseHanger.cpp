/*
 * Runs one endless coroutine that opens and closes the HangerDoors objects found when the
 * component starts. The list is gathered once, so doors created later are not driven.
 */
#include "flight/station/OpenCloseHanger.h"

#include <vector>

#include "flight/station/HangerDoors.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"

void OpenCloseHanger::Register(plat::TypeRegistry& types) { plat::Register<OpenCloseHanger>(types); }

void OpenCloseHanger::Start() { StartCoroutine(Loop()); }

plat::Routine OpenCloseHanger::Loop() {
    std::vector<plat::Ref<HangerDoors>> doors;
    for (HangerDoors* d : plat::FindObjectsOfType<HangerDoors>()) doors.emplace_back(d);
    // With no doors the coroutine ends here instead of waking every 5 s for nothing.
    if (doors.empty()) co_return;
    co_await plat::Wait::Seconds(2);
    for (;;) {
        for (auto& d : doors)
            if (HangerDoors* h = d.get()) h->OpenDoors();
        co_await plat::Wait::Seconds(5);
        for (auto& d : doors)
            if (HangerDoors* h = d.get()) h->CloseDoors();
        co_await plat::Wait::Seconds(5);
    }
}
