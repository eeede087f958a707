/*
 * Gathers candidates into scratch_ and lets ChooseOne enable one of them, first from the listed
 * references, then from a search by name and type down the hierarchy. The two passes draw
 * separately, so each can leave its own winner enabled.
 */
#include "flight/RandomEnable.h"

#include "platform/engine/Random.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

namespace {

bool Switchable(const Component* c) { return dynamic_cast<const Behaviour*>(c) != nullptr; }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Depth first from t. An object whose name does not match is still searched below, and one that
// matches adds at most one component, the first whose type name is equal.
void CollectNamed(Transform* t, const std::string& prefix, const std::string& type, std::vector<Component*>& out) {
    if (StartsWith(t->gameObject()->name(), prefix)) {
        for (const auto& c : t->gameObject()->components())
            if (type == c->TypeName()) {
                out.push_back(c.get());
                break;
            }
    }
    for (Transform* child : t->children()) CollectNamed(child, prefix, type, out);
}

}  // namespace

void RandomEnable::Register(TypeRegistry& types) {
    plat::Register<RandomEnable>(types, [](TypeBuilder<RandomEnable>& t) {
        t.Field("components", &RandomEnable::components);
        t.Field("gameObjectNamePrefix", &RandomEnable::gameObjectNamePrefix);
        t.Field("componentType", &RandomEnable::componentType);
    });
}

void RandomEnable::ChooseOne(const std::vector<Component*>& among) {
    if (among.empty()) return;
    const int pick = Random::Range(0, int(among.size()));
    // If the draw falls on an empty or unswitchable entry, the switchable ones all end up
    // disabled.
    for (size_t i = 0; i < among.size(); ++i)
        if (Component* c = among[i]; c && Switchable(c)) c->set_enabled(int(i) == pick);
}

void RandomEnable::OnEnable() {
    scratch_.clear();
    for (const Ref<Component>& r : components) scratch_.push_back(r.get());
    ChooseOne(scratch_);
    if (gameObjectNamePrefix.empty() || componentType.empty()) return;
    scratch_.clear();
    CollectNamed(transform(), gameObjectNamePrefix, componentType, scratch_);
    ChooseOne(scratch_);
}
