/*
 * Converts JSON values into typed fields by choosing a FieldCodec specialisation from the field's
 * C++ type. Read stores the value and reports whether the shape fitted, and Expected names the
 * accepted shape in words. Vectors apply the codec of their element type to each item. Object
 * references cannot be resolved while the tree is still being built, so their codec leaves a
 * deferred step with the LoadContext. Problems with a well-shaped value, such as an unknown
 * template or a dangling path, go to the context as errors and do not make Read return false.
 */
#pragma once
// How one field's JSON value becomes a C++ value. Each Read returns false on a value of the wrong
// shape; references are resolved after the whole tree is built.
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/LoadContext.h"
#include "platform/engine/Object.h"
#include "platform/engine/TemplateRef.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace plat {

// Names of an enum's values, for scene files that spell them out.
class EnumNames {
public:
    template <class E>
    static void Set(std::vector<std::string> names) {
        // A name's position in the list is its enum value, so the list must follow the values from
        // 0 without gaps. Setting the same enum again replaces its names.
        Table()[std::type_index(typeid(E))] = std::move(names);
    }
    template <class E>
    static const std::vector<std::string>* Get() {
        auto it = Table().find(std::type_index(typeid(E)));
        return it == Table().end() ? nullptr : &it->second;
    }

private:
    static std::map<std::type_index, std::vector<std::string>>& Table();
};

bool TemplateExists(std::string_view name);

// Only declared, so a field type without a specialisation fails to compile. Enable gives the
// specialisations below a place for their type conditions.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    }
    static const char* Expected() { return "a boolean"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, LoadContext&) {
        if (j.is_number_integer()) {
            v = T(j.get<long long>());
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // Accepts a float only when it holds a whole number: 3.0 is read as 3, while 3.5 is
            // refused.
            if (d != double((long long)d)) return false;
            v = T((long long)d);
            return true;
        }
        return false;
    }
    static const char* Expected() { return "an integer"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& j, T& v, LoadContext&) {
        // Whole numbers are accepted too, so 2 and 2.0 give the same value.
        if (!j.is_number()) return false;
        v = T(j.get<double>());
        return true;
    }
    static const char* Expected() { return "a number"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& j, T& v, LoadContext&) {
        // A number is taken as the value itself and needs no list of names.
        if (j.is_number_integer()) {
            v = T(j.get<long long>());
            return true;
        }
        if (j.is_string()) {
            // Without a registered list, a string is refused. With the names "Low" and "High", the
            // string "High" gives value 1.
            if (const auto* names = EnumNames::Get<T>()) {
                for (size_t i = 0; i < names->size(); ++i) {
                    if ((*names)[i] == j.get<std::string>()) {
                        v = T(i);
                        return true;
                    }
                }
            }
        }
        return false;
    }
    static const char* Expected() { return "an enumeration value"; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static const char* Expected() { return "a string"; }
};

template <>
struct FieldCodec<Json> {
    static bool Read(const Json& j, Json& v, LoadContext&) {
        v = j;
        return true;
    }
    static const char* Expected() { return "JSON"; }
};

bool ReadFloats(const Json& j, float* out, size_t n);

template <>
struct FieldCodec<Vector2> {
    static bool Read(const Json& j, Vector2& v, LoadContext&) {
        float f[2];
        // The numbers go into a local array first, so v keeps its old value when the read fails.
        // The other vector codecs work the same way.
        if (!ReadFloats(j, f, 2)) return false;
        v = Vector2{f[0], f[1]};
        return true;
    }
    static const char* Expected() { return "[x, y]"; }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const Json& j, Vector3& v, LoadContext&) {
        float f[3];
        if (!ReadFloats(j, f, 3)) return false;
        v = Vector3{f[0], f[1], f[2]};
        return true;
    }
    static const char* Expected() { return "[x, y, z]"; }
};

template <>
struct FieldCodec<Vector4> {
    static bool Read(const Json& j, Vector4& v, LoadContext&) {
        float f[4];
        if (!ReadFloats(j, f, 4)) return false;
        v = Vector4{f[0], f[1], f[2], f[3]};
        return true;
    }
    static const char* Expected() { return "[x, y, z, w]"; }
};

// Euler angles [x, y, z] in degrees, or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const Json& j, Quaternion& v, LoadContext&);
    static const char* Expected() { return "[x, y, z] degrees or [x, y, z, w]"; }
};

// [r, g, b], [r, g, b, a] or "#RRGGBB[AA]".
template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& v, LoadContext&);
    static const char* Expected() { return "[r, g, b, a] or \"#RRGGBB\""; }
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const Json& j, TemplateRef& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = TemplateRef{};
            return true;
        }
        if (!j.is_string()) return false;
        v = TemplateRef{j.get<std::string>()};
        // An unknown name is reported, but v keeps it and Read still returns true, since a string
        // is the right shape. An empty name means no template and is not looked up.
        if (!v.name.empty() && !TemplateExists(v.name)) ctx.Error("unknown template '" + v.name + "'");
        return true;
    }
    static const char* Expected() { return "a template name"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) return false;
        v.clear();
        // Sized once before any element is read, because a Ref element hands its own address to a
        // deferred step. Growing the vector item by item could move elements and leave those
        // addresses dangling.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // The first bad element ends the read, with the elements before it already stored.
            if (!FieldCodec<T>::Read(j[i], v[i], ctx)) return false;
        }
        return true;
    }
    static const char* Expected() { return "an array"; }
};

// An object reference by path; a component reference names the object that carries it.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        std::string path = j.get<std::string>();
        // Scope and path are saved now, because the context may be at another object by the time
        // the deferred step runs.
        GameObject* scope = ctx.scope();
        std::string where = ctx.objectPath();
        Ref<T>* field = &v;
        // The step writes through the field's address and uses ctx by reference, so both must stay
        // alive and in place until it has run.
        ctx.Defer([field, path, scope, where, &ctx] {
            GameObject* go = ctx.Resolve(scope, path);
            if (!go) {
                // Puts back the path of the object that holds the reference, so the error names
                // that object.
                ctx.set_objectPath(where);
                ctx.Error("dangling reference '" + path + "'");
                return;
            }
            // An object is stored directly. For other types the path names the carrier, and the
            // component is looked up on it.
            if constexpr (std::is_same_v<T, GameObject>) {
                *field = go;
            } else {
                T* c = go->GetComponent<T>();
                if (!c) {
                    ctx.set_objectPath(where);
                    ctx.Error("reference '" + path + "' has no component of the wanted type");
                    return;
                }
                *field = c;
            }
        });
        return true;
    }
    static const char* Expected() { return "an object path"; }
};

}  // namespace plat
