#pragma once
// Object templates (content/templates/NAME.json) and their instantiation.
#include <string>
#include <string_view>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace plat {

class Templates {
public:
    // The current world's prototype of a template, compiled on first use: inspect it (its
    // components, its root's scale) but never change or wake it. nullptr (logged) when the
    // template is missing or does not load.
    static const GameObject* Prototype(std::string_view name);
    static bool Exists(std::string_view name);
    static std::string PathOf(std::string_view name);
    // Forgets the current world's prototypes (content changed on disk).
    static void ClearCache();
};

// A new object tree from a template, awake and enabled; nullptr (logged) on a bad template.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr) {
    return Instantiate(t.name, parent);
}
inline GameObject* Instantiate(const TemplateRef& t, const Vector3& p, const Quaternion& r,
                               Transform* parent = nullptr) {
    return Instantiate(t.name, p, r, parent);
}
// A copy of a live object and its subtree (see TreeCopy), awake and enabled, in the parent's
// scene or the active one; nullptr (logged) when it cannot be copied.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace plat
