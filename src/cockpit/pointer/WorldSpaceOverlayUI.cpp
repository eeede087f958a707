/*
 * Runs once at start: gathers the target graphics, then replaces each one's material with a copy
 * that carries the desired depth comparison. The mapping list remembers which copy belongs to
 * which source, so graphics that shared a material still share one.
 */
#include "cockpit/pointer/WorldSpaceOverlayUI.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void WorldSpaceOverlayUI::Start() {
    if (uiElementsToApplyTo.empty())
        for (Graphic* g : GetComponentsInChildren<Graphic>(true)) uiElementsToApplyTo.emplace_back(g);
    for (const Ref<Graphic>& ref : uiElementsToApplyTo) {
        Graphic* g = ref.get();
        if (!g) continue;
        const std::shared_ptr<Material>& source = g->material;
        if (!source) {
            Log::Error(std::string("WorldSpaceOverlayUI: skipping target without material ") +
                       g->gameObject()->name() + "." + g->TypeName());
            continue;
        }
        std::shared_ptr<Material> copy;
        // Five graphics on two materials end up with two copies.
        for (const auto& [from, to] : materialMappings)
            if (from == source) copy = to;
        if (!copy) {
            copy = std::make_shared<Material>(*source);
            // Set on the copy, so other users of the source material keep their depth test.
            copy->SetFloat(Graphic::kDepthTestProperty, float(desiredUIComparison));
            materialMappings.emplace_back(source, copy);
        }
        // Must come after the mapping is stored: source is a reference to this same member and
        // changes with it.
        g->material = copy;
    }
}

void WorldSpaceOverlayUI::Register(plat::TypeRegistry& types) {
    plat::Register<WorldSpaceOverlayUI>(types, [](TypeBuilder<WorldSpaceOverlayUI>& t) {
        t.Field("desiredUIComparison", &WorldSpaceOverlayUI::desiredUIComparison);
        t.Field("uiElementsToApplyTo", &WorldSpaceOverlayUI::uiElementsToApplyTo);
    });
}
