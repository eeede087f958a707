/*
 * Restores the damage effects saved at an earlier stage and records those showing now. Start
 * matches children to the saved list by name, and Persist writes that list from the active
 * children, so names must stay the same between stages.
 */
#include "flight/damage/PersistDamageEffects.h"

#include <algorithm>

#include "core/PlayerSaveState.h"
#include "flight/damage/Health.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void PersistDamageEffects::Register(TypeRegistry& types) {
    plat::Register<PersistDamageEffects>(types);
}

void PersistDamageEffects::Start() {
    const auto& saved = PlayerSaveState::current->activeDamageEffects;
    if (!saved) return;
    Health* health = GetComponentInParent<Health>();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        damageEffects[child->name()] = child;
        if (std::find(saved->begin(), saved->end(), child->name()) == saved->end()) continue;
        // This must come before SetActive, since activation is what starts a playOnAwake source.
        // Looping sounds keep the flag and resume with their effect.
        for (AudioSource* s : child->GetComponentsInChildren<AudioSource>(true)) {
            if (s->playOnAwake && !s->loop) s->playOnAwake = false;
        }
        child->SetActive(true);
        // Shown already: a later threshold switches on one that is not.
        if (health) {
            auto& pending = health->damageEffects;
            pending.erase(std::remove_if(pending.begin(), pending.end(),
                                         [&](const Ref<GameObject>& fx) { return fx.get() == child; }),
                          pending.end());
        }
    }
}

void PersistDamageEffects::Persist() {
    // Nothing is recorded unless the save state is persisting.
    if (!PlayerSaveState::persist) return;
    std::vector<std::string> active;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeSelf()) active.push_back(child->name());
    }
    // The whole list is replaced, so an effect no longer active drops out; with none active, an
    // empty list is stored.
    PlayerSaveState::current->activeDamageEffects = std::move(active);
}
