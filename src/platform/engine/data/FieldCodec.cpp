/*
 * Converts JSON values into typed fields. Read returns false when the JSON has the wrong form,
 * while a well-formed reference to an unknown template is reported through the load context
 * instead. The vector, quaternion and array colour readers share ReadFloats, which fills a local
 * buffer first, so a bad element leaves the field as it was.
 */
#include "platform/engine/data/FieldCodec.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace detail {

JsonNumber ReadNumber(const Json& j) {
    JsonNumber num;
    // Tested first because the library also counts unsigned values as integers, and one above the
    // signed range would turn negative if read as signed.
    if (j.is_number_unsigned()) {
        num.kind = JsonNumber::kUnsigned;
        num.u = j.get<unsigned long long>();
    } else if (j.is_number_integer()) {
        num.kind = JsonNumber::kSigned;
        num.n = j.get<long long>();
    } else if (j.is_number_float()) {
        num.kind = JsonNumber::kFloat;
        num.d = j.get<double>();
    }
    return num;
}

bool ReadDouble(const Json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}

bool ReadEnumIndex(const Json& j, std::span<const std::string_view> names, size_t& index) {
    // For names "Off" and "On", both 1 and "On" give index 1, while -1, 2, 1.0 and "on" are
    // refused.
    if (j.is_number_integer()) {
        auto n = j.get<long long>();
        if (n < 0 || size_t(n) >= names.size()) return false;
        index = size_t(n);
        return true;
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                index = i;
                return true;
            }
        }
    }
    return false;
}

bool ArraySize(const Json& j, size_t& size) {
    if (!j.is_array()) return false;
    size = j.size();
    return true;
}

const Json& ArrayElement(const Json& j, size_t i) {
    // Not range checked: the caller must keep i below the size that ArraySize reported.
    return j[i];
}

bool ReadStringOrNull(const Json& j, std::string& out, bool& isNull) {
    isNull = j.is_null();
    // Null counts as success and leaves out untouched, so callers must look at isNull before using
    // the text.
    if (isNull) return true;
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool ReadReference(const Json& j, std::string& path, std::string& type, bool& isNull) {
    type.clear();
    // A plain string or null is accepted too and leaves type empty. That is why the object form
    // refuses an empty type: the two could not be told apart.
    if (!j.is_object()) return ReadStringOrNull(j, path, isNull);
    isNull = false;
    // Both keys and nothing else, so a misspelt key is an error rather than a silent first match.
    if (j.size() != 2 || !j.contains("path") || !j.contains("type")) return false;
    const Json& p = j["path"];
    const Json& t = j["type"];
    if (!p.is_string() || !t.is_string()) return false;
    path = p.get<std::string>();
    type = t.get<std::string>();
    return !type.empty();
}

bool IsOfType(const Component& c, std::string_view type) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // An unknown type name, or a type registered without an instance test, counts as no match.
    return info && info->isInstance && info->isInstance(c);
}

}  // namespace detail

bool FieldCodec<bool>::Read(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
}

bool FieldCodec<std::string>::Read(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
}

bool FieldCodec<Json>::Read(const Json& j, Json& v, LoadContext&) {
    v = j;
    return true;
}

bool FieldCodec<Vector2>::Read(const Json& j, Vector2& v, LoadContext&) {
    float f[2];
    if (!ReadFloats(j, f, 2)) return false;
    v = Vector2{f[0], f[1]};
    return true;
}

bool FieldCodec<Vector3>::Read(const Json& j, Vector3& v, LoadContext&) {
    float f[3];
    if (!ReadFloats(j, f, 3)) return false;
    v = Vector3{f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Vector4>::Read(const Json& j, Vector4& v, LoadContext&) {
    float f[4];
    if (!ReadFloats(j, f, 4)) return false;
    v = Vector4{f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = TemplateRef{};
        return true;
    }
    if (!j.is_string()) return false;
    v = TemplateRef{j.get<std::string>()};
    // An unknown name is reported but still stored, and the read succeeds. An empty name is
    // accepted without a lookup.
    if (!v.name.empty() && !TemplateExists(v.name)) ctx.Error("unknown template '" + v.name + "'");
    return true;
}

namespace {
// A float from a JSON number that is finite and fits a float.
bool ToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Checked as a double, because narrowing a value such as 1e39, beyond the float range, is
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}
}  // namespace

bool ReadFloats(const Json& j, float* out, size_t n) {
    if (j.is_array()) {
        if (j.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            // Elements before a bad one have already been written to out by then, so callers must
            // discard the buffer on failure.
            if (!ToFloat(j[i], out[i])) return false;
        }
        return true;
    }
    if (j.is_object()) {
        static const char* keys[] = {"x", "y", "z", "w"};
        // With the exact size required and each key looked up, an extra or misspelt key fails. For
        // n = 2 only x and y are accepted. There are four keys, so n must not exceed 4.
        if (j.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end() || !ToFloat(*it, out[i])) return false;
        }
        return true;
    }
    return false;
}

bool FieldCodec<Quaternion>::Read(const Json& j, Quaternion& v, LoadContext&) {
    float f[4];
    // Three numbers are Euler angles and four are the quaternion's components. Normalizing turns
    // [0, 0, 0, 2] into 0, 0, 0, 1. The array tests keep out the keyed form that ReadFloats would
    // accept.
    if (j.is_array() && j.size() == 3 && ReadFloats(j, f, 3)) {
        v = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (j.is_array() && j.size() == 4 && ReadFloats(j, f, 4)) {
        v = Quaternion::Normalize(Quaternion{f[0], f[1], f[2], f[3]});
        return true;
    }
    return false;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&) {
    if (j.is_string()) return Color::TryParseHtml(j.get<std::string>(), v);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // The last entry is preset so that three numbers give an alpha of 1: [1, 0, 0] becomes 1, 0,
    // 0, 1.
    float f[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, f, j.size())) return false;
    v = Color{f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace plat
