#pragma once
// Object templates (content/templates/NAME.json) and their instantiation.
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/TemplateRef.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace plat {

class Templates {
public:
    // The parsed template, cached; nullptr (with a logged error) when missing or malformed.
    static const Json* Get(std::string_view name);
    static bool Exists(std::string_view name);
    static std::string PathOf(std::string_view name);
    static void ClearCache();
};

// A new object tree from a template, awake and enabled; nullptr (logged) on a bad template.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr) { return Instantiate(t.name, parent); }
inline GameObject* Instantiate(const TemplateRef& t, const Vector3& p, const Quaternion& r, Transform* parent = nullptr) {
    return Instantiate(t.name, p, r, parent);
}

}  // namespace plat
