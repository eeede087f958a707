#pragma once
// How one field's JSON value becomes a C++ value. Each Read returns false on a value of the wrong
// shape; references are resolved after the whole tree is built.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/data/EnumNames.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/LoadContext.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace plat {

bool TemplateExists(std::string_view name);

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

// Integers must fit the field: a value that would wrap or truncate is refused, not converted.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, LoadContext&) {
        if (j.is_number_unsigned()) {
            auto u = j.get<unsigned long long>();
            if (!std::in_range<T>(u)) return false;
            v = T(u);
            return true;
        }
        if (j.is_number_integer()) {
            auto n = j.get<long long>();
            if (!std::in_range<T>(n)) return false;
            v = T(n);
            return true;
        }
        if (j.is_number_float()) {
            // Whole numbers written as floats ("3.0"), within the field's range before converting.
            double d = j.get<double>();
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double low = std::is_signed_v<T> ? -limit : 0.0;
            if (!std::isfinite(d) || d != std::trunc(d) || d < low || d >= limit) return false;
            v = T(d);
            return true;
        }
        return false;
    }
    static std::string Expected() {
        return "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& j, T& v, LoadContext&) {
        if (!j.is_number()) return false;
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max())) return false;
        v = T(d);
        return true;
    }
    static const char* Expected() { return "a finite number"; }
};

// An enumeration by value name, or by index; either must name a declared value.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static_assert(
        requires { EnumNamesOf(T{}); }, "declare KORVANE_ENUM_NAMES beside the enumeration");
    static bool Read(const Json& j, T& v, LoadContext&) {
        const auto names = EnumNamesOf(T{});
        if (j.is_number_integer()) {
            auto n = j.get<long long>();
            if (n < 0 || size_t(n) >= names.size()) return false;
            v = T(n);
            return true;
        }
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == text) {
                    v = T(i);
                    return true;
                }
            }
        }
        return false;
    }
    static std::string Expected() {
        std::string out = "one of";
        for (std::string_view n : EnumNamesOf(T{})) (out += out.size() > 6 ? ", " : " ") += n;
        return out;
    }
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
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], v[i], ctx)) return false;
        }
        return true;
    }
    static const char* Expected() { return "an array"; }
};

// An object reference by path (see LoadContext::Resolve); a component reference names the object
// that carries it.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        std::string path = j.get<std::string>();
        GameObject* scope = ctx.scope();
        GameObject* from = ctx.current();
        std::string where = ctx.objectPath();
        Ref<T>* field = &v;
        ctx.Defer([field, path, scope, from, where, &ctx] {
            std::string why;
            GameObject* go = ctx.Resolve(scope, from, path, &why);
            if (!go) {
                ctx.set_objectPath(where);
                ctx.Error("reference '" + path + "': " + why);
                return;
            }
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
