/*
 * Holds the steps the pools share for reading a template, building an instance, handing it out and
 * parking it. Messages reach active objects only, so PreparePooled activates before OnSpawned is
 * sent, and ParkPooled sends OnDespawned before it deactivates.
 */
#include "flight/pool/PoolObjects.h"

#include "flight/projectiles/Projectile.h"
#include "platform/engine/scene/Templates.h"

using namespace plat;

PoolTemplateFacts ReadPoolTemplate(std::string_view templateName) {
    PoolTemplateFacts facts;
    // The world's compiled prototype: read, never built or woken for the question.
    const GameObject* proto = Templates::Prototype(templateName);
    if (!proto) return facts;
    facts.found = true;
    facts.localScale = proto->transform()->localScale();
    facts.carriesProjectile = proto->GetComponent<Projectile>() != nullptr;
    return facts;
}

void SendPoolMessage(GameObject* go, std::string_view method) {
    if (!go || !go->activeInHierarchy()) return;
    // A handler may destroy the object, so this reference is tested after each call before the
    // transform is touched again.
    Ref<GameObject> self(go);
    go->SendMessage(method);
    if (!self) return;
    Transform* t = go->transform();
    // The child count is read each round because handlers may add or remove children.
    for (size_t i = 0; i < t->children().size(); ++i) {
        SendPoolMessage(t->children()[i]->gameObject(), method);
        if (!self) return;
    }
}

GameObject* InstantiatePooled(std::string_view templateName, Transform* pool, bool active) {
    GameObject* go = Instantiate(templateName);
    if (!go) return nullptr;
    if (!active) go->SetActive(false);
    DontDestroyOnLoad(go);
    if (!active && pool) go->transform()->SetParent(pool, false);
    return go;
}

void PreparePooled(GameObject* go, const Vector3& templateScale) {
    Transform* t = go->transform();
    t->SetParent(nullptr, false);
    t->set_localPosition(Vector3{});
    t->set_localRotation(Quaternion::identity());
    t->set_localScale(templateScale);
    // Activated last, so code that runs on enabling sees the reset transform and the template's
    // scale.
    go->SetActive(true);
}

bool ParkPooled(GameObject* go, Transform* pool) {
    // An inactive object counts as parked: it gets no message and keeps its present parent.
    if (!go->activeSelf()) return true;
    Ref<GameObject> self(go);
    SendPoolMessage(go, "OnDespawned");
    if (!self) return false;
    go->SetActive(false);
    if (!self) return false;
    go->transform()->SetParent(pool, false);
    return true;
}
