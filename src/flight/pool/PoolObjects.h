#pragma once
// The scene-object steps that the pool and its sub-pools share.
#include <string_view>

#include "platform/engine/Essentials.h"

// What the pool needs to know of a template before it has made anything from it.
struct PoolTemplateFacts {
    plat::Vector3 localScale{1, 1, 1};
    bool carriesProjectile = false;
    bool found = false;
};
PoolTemplateFacts ReadPoolTemplate(std::string_view templateName);

// Calls the named method on every component of the object and of its active descendants,
// without allocating (handlers may reparent children; the walk re-reads the child list).
void SendPoolMessage(plat::GameObject* go, std::string_view method);

// A new instance kept across scene loads: inactive under the pool's transform, or active at the
// top level when it is handed out at once. nullptr when the template could not be instantiated.
plat::GameObject* InstantiatePooled(std::string_view templateName, plat::Transform* pool, bool active);

// Makes an inactive instance ready to hand out: detached, at the local origin with the template's
// scale, and active.
void PreparePooled(plat::GameObject* go, const plat::Vector3& templateScale);

// Takes an instance back: "OnDespawned", inactive, under the pool's transform. Only an active
// instance is touched. False when the object was destroyed on the way.
bool ParkPooled(plat::GameObject* go, plat::Transform* pool);
