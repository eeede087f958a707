#pragma once
// How one field's JSON value becomes a C++ value. Each Read returns false on a value of the wrong
// shape; references are resolved after the whole tree is built. The JSON work happens in
// FieldCodec.cpp, so this header needs only the JSON type's declaration; the templates keep just
// the C++ side (ranges, element types, deferred references).
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/LoadContext.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace plat {

bool TemplateExists(std::string_view name);

namespace detail {

// A JSON number as it was written: unsigned, signed or with a fraction; kNone for anything else.
struct JsonNumber {
    enum Kind { kNone, kUnsigned, kSigned, kFloat } kind = kNone;
    unsigned long long u = 0;
    long long n = 0;
    double d = 0;
};
JsonNumber ReadNumber(const Json& j);
// Any JSON number as a double; false for anything else.
bool ReadDouble(const Json& j, double& out);
// An index or a name among names; false when it names none of them.
bool ReadEnumIndex(const Json& j, std::span<const std::string_view> names, size_t& index);
// The size of an array; false when j is not one.
bool ArraySize(const Json& j, size_t& size);
const Json& ArrayElement(const Json& j, size_t i);
// A string, or null (isNull set); false for anything else.
bool ReadStringOrNull(const Json& j, std::string& out, bool& isNull);
// A reference: a path, null, or {"path": ..., "type": ...} naming one component type on the
// object (`type` left empty for the first two forms); false for anything else.
bool ReadReference(const Json& j, std::string& path, std::string& type, bool& isNull);
// Whether c is of the registered component type `type` (or derives from it).
bool IsOfType(const Component& c, std::string_view type);

}  // namespace detail

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& v, LoadContext&);
    static const char* Expected() { return "a boolean"; }
};

// Integers must fit the field: a value that would wrap or truncate is refused, not converted.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, LoadContext&) {
        const detail::JsonNumber num = detail::ReadNumber(j);
        switch (num.kind) {
            case detail::JsonNumber::kUnsigned:
                if (!std::in_range<T>(num.u)) return false;
                v = T(num.u);
                return true;
            case detail::JsonNumber::kSigned:
                if (!std::in_range<T>(num.n)) return false;
                v = T(num.n);
                return true;
            case detail::JsonNumber::kFloat: {
                // Whole numbers written as floats ("3.0"), within the field's range before converting.
                const double d = num.d;
                const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
                const double low = std::is_signed_v<T> ? -limit : 0.0;
                if (!std::isfinite(d) || d != std::trunc(d) || d < low || d >= limit) return false;
                v = T(d);
                return true;
            }
            case detail::JsonNumber::kNone:
                break;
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
        double d = 0;
        if (!detail::ReadDouble(j, d)) return false;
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
        size_t index = 0;
        if (!detail::ReadEnumIndex(j, EnumNamesOf(T{}), index)) return false;
        v = T(index);
        return true;
    }
    static std::string Expected() {
        std::string out = "one of";
        for (std::string_view n : EnumNamesOf(T{})) (out += out.size() > 6 ? ", " : " ") += n;
        return out;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, LoadContext&);
    static const char* Expected() { return "a string"; }
};

template <>
struct FieldCodec<Json> {
    static bool Read(const Json& j, Json& v, LoadContext&);
    static const char* Expected() { return "JSON"; }
};

bool ReadFloats(const Json& j, float* out, size_t n);

template <>
struct FieldCodec<Vector2> {
    static bool Read(const Json& j, Vector2& v, LoadContext&);
    static const char* Expected() { return "[x, y]"; }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const Json& j, Vector3& v, LoadContext&);
    static const char* Expected() { return "[x, y, z]"; }
};

template <>
struct FieldCodec<Vector4> {
    static bool Read(const Json& j, Vector4& v, LoadContext&);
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
    static bool Read(const Json& j, TemplateRef& v, LoadContext& ctx);
    static const char* Expected() { return "a template name"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        size_t n = 0;
        if (!detail::ArraySize(j, n)) return false;
        v.clear();
        v.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if (!FieldCodec<T>::Read(detail::ArrayElement(j, i), v[i], ctx)) return false;
        }
        return true;
    }
    static const char* Expected() { return "an array"; }
};

// An object reference by path (see LoadContext::Resolve); a component reference names the object
// that carries it and takes its first component of the field's type, or, written
// {"path": ".", "type": "Shield"}, its first component of that type (for a field of a base type
// on an object with several of them).
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        std::string path, type;
        bool isNull = false;
        if (!detail::ReadReference(j, path, type, isNull)) return false;
        if (isNull) {
            v = nullptr;
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            if (!type.empty()) return false;
        }
        GameObject* scope = ctx.scope();
        GameObject* from = ctx.current();
        std::string where = ctx.objectPath();
        Ref<T>* field = &v;
        ctx.Defer([field, path, type, scope, from, where, &ctx] {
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
                T* c = nullptr;
                if (type.empty()) {
                    c = go->GetComponent<T>();
                } else {
                    for (T* each : go->GetComponents<T>()) {
                        if (detail::IsOfType(*each, type)) {
                            c = each;
                            break;
                        }
                    }
                }
                if (!c) {
                    ctx.set_objectPath(where);
                    ctx.Error("reference '" + path + "' has no component of the wanted type" +
                              (type.empty() ? std::string() : " '" + type + "'"));
                    return;
                }
                *field = c;
            }
        });
        return true;
    }
    static const char* Expected() { return "an object path or {\"path\": ..., \"type\": ...}"; }
};

}  // namespace plat
