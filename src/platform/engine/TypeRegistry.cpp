/*
 * Keeps a description of each registered component type, reachable by name or by C++ type, and
 * turns JSON values into field values. Add hands back a reference to the new entry so that a
 * builder can append its fields; loaders then look the type up with Find and the field with
 * FindField. The codecs share one convention: Read returns false on a malformed value, and the
 * field's load function reports the error.
 */
#include "platform/engine/TypeRegistry.h"

#include <cmath>
#include <limits>

namespace plat {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

std::string TypeInfo::FieldNames() const {
    std::string out;
    // The separator goes in before a name once something has been written, so fields a and b give
    // "a, b".
    for (auto& f : fields) (out += out.empty() ? "" : ", ") += f.name;
    return out;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->create = std::move(create);
    // The entry lives on the heap, so this reference and the pointer in byType_ stay good when its
    // unique_ptr moves into the map.
    TypeInfo& ref = *info;
    byType_[type] = &ref;
    types_[std::move(name)] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : types_) out.push_back(n);
    return out;
}

namespace {
// A float from a JSON number that is finite and fits a float.
bool ToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Tested as a double, because converting a value outside float's range is undefined. 1e39 is
    // refused here.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}
}  // namespace

// On failure, out may already hold the first few numbers, so the codecs below read into a local
// array and assign the result only on success.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (j.is_array()) {
        if (j.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (!ToFloat(j[i], out[i])) return false;
        }
        return true;
    }
    if (j.is_object()) {
        static const char* keys[] = {"x", "y", "z", "w"};
        // Equal size plus a hit for each expected key rules out extra keys: with n = 2,
        // {"x":1,"y":2} passes and {"x":1,"z":2} fails.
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
    if (j.is_array() && j.size() == 3 && ReadFloats(j, f, 3)) {
        v = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    // Three numbers are Euler angles; four are the quaternion itself, normalized so that rounded
    // data still gives a unit rotation. The object form is not accepted here.
    if (j.is_array() && j.size() == 4 && ReadFloats(j, f, 4)) {
        v = Quaternion::Normalize(Quaternion{f[0], f[1], f[2], f[3]});
        return true;
    }
    return false;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&) {
    if (j.is_string()) return Color::TryParseHtml(j.get<std::string>(), v);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Alpha starts at 1, so [1, 0, 0] yields an opaque red.
    float f[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, f, j.size())) return false;
    v = Color{f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace plat
