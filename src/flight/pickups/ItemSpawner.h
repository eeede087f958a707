#pragma once
// Places a copy of a template at each spawn point when the scene opens, all at once or one per
// frame; each copy is parented under its point.
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/engine/scene/TemplateRef.h"

class ItemSpawner : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ItemSpawner)

    plat::TemplateRef templ;  // "template" in content
    bool spawn = true;
    bool immediate = true;
    std::vector<plat::Ref<plat::GameObject>> spawnPoints;

    void Awake() override;

private:
    void SpawnAt(plat::GameObject* point);
    plat::Routine SpawnOverFrames();
};
