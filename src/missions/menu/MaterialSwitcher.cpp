/*
 * Swaps the materials of an object and its children for the variants that suit the material
 * setting. Level 1 keeps the materials as they are; level 2 looks for names ending in "_PC" and
 * other levels for "_low".
 */
#include "missions/menu/MaterialSwitcher.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

void MaterialSwitcher::Register(plat::TypeRegistry& types) {
    plat::Register<MaterialSwitcher>(types);
}

void MaterialSwitcher::Start() {
    if (Config::goodMaterials == 1) {
        plat::Destroy(this);
        return;
    }
    StartCoroutine(Switch());
}

plat::Routine MaterialSwitcher::Switch() {
    const std::string suffix = Config::goodMaterials == 2 ? "_PC" : "_low";
    // Held as references because a renderer may be destroyed while the routine waits between
    // frames.
    std::vector<plat::Ref<plat::Renderer>> renderers;
    for (plat::Renderer* r : gameObject()->GetComponentsInChildren<plat::Renderer>()) renderers.emplace_back(r);
    for (plat::Ref<plat::Renderer>& ref : renderers) {
        plat::Renderer* r = ref.get();
        if (!r) continue;
        std::vector<std::shared_ptr<plat::Material>> materials = r->sharedMaterials();
        bool replaced = false;
        for (std::shared_ptr<plat::Material>& m : materials) {
            if (!m) continue;
            // At level 2 a material "Hull" becomes "Materials/Hull_PC"; without such a variant the
            // slot keeps its material.
            if (auto variant = plat::Material::Load("Materials/" + m->name + suffix)) {
                m = std::move(variant);
                replaced = true;
            }
        }
        if (!replaced) continue;
        r->set_sharedMaterials(std::move(materials));
        // Spreads the work over frames, one changed renderer in each.
        co_await plat::Wait::NextFrame();
    }
}
