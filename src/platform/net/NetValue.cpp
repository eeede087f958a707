/*
 * Converts network values to and from property values, names their types and compares them. Both
 * conversions keep the exact type, so a value that starts as a property comes back from the round
 * trip with the same type and content.
 */
#include "platform/net/NetValue.h"

namespace plat {

// On false, `out` keeps what it held, so the caller must check the result before using it.
bool NetValue::ToProperty(PropertyValue& out) const {
    switch (type()) {
        case NetType::Int:
            out = std::get<int>(v);
            return true;
        case NetType::Long:
            out = std::get<int64_t>(v);
            return true;
        case NetType::Float:
            out = std::get<float>(v);
            return true;
        case NetType::Bool:
            out = std::get<bool>(v);
            return true;
        case NetType::String:
            out = std::get<std::string>(v);
            return true;
        default:
            return false;
    }
}

NetValue NetValue::FromProperty(const PropertyValue& p) {
    // The visitor sees the stored type itself and picks the constructor for it, so an int64_t
    // holding 5 becomes a Long, not an Int.
    return std::visit([](const auto& x) { return NetValue(x); }, p);
}

const char* NetValue::TypeName(NetType t) {
    switch (t) {
        case NetType::Int:
            return "int";
        case NetType::Long:
            return "long";
        case NetType::Float:
            return "float";
        case NetType::Bool:
            return "bool";
        case NetType::String:
            return "string";
        case NetType::Vector3:
            return "Vector3";
        case NetType::Quaternion:
            return "Quaternion";
        case NetType::Bytes:
            return "bytes";
        case NetType::Array:
            return "array";
        case NetType::Count:
            break;
    }
    return "?";
}

bool NetValue::operator==(const NetValue& o) const {
    // Types are compared before contents, so Int 1 and Long 1 are unequal. Past this check both
    // sides hold the same alternative, which every std::get below relies on.
    if (v.index() != o.v.index()) return false;
    switch (type()) {
        case NetType::Vector3: {
            auto a = std::get<Vector3>(v), b = std::get<Vector3>(o.v);
            return a.x == b.x && a.y == b.y && a.z == b.z;
        }
        case NetType::Quaternion: {
            auto a = std::get<Quaternion>(v), b = std::get<Quaternion>(o.v);
            // Compares components, not the rotation they stand for: q and -q turn an object alike
            // but are unequal here. As with any float comparison, a NaN makes a value unequal even
            // to itself.
            return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
        }
        case NetType::Array:
            // Vector equality compares lengths, then calls this operator for each element, so
            // nested arrays are compared to their full depth.
            return std::get<NetArray>(v) == std::get<NetArray>(o.v);
        case NetType::Int:
            return std::get<int>(v) == std::get<int>(o.v);
        case NetType::Long:
            return std::get<int64_t>(v) == std::get<int64_t>(o.v);
        case NetType::Float:
            return std::get<float>(v) == std::get<float>(o.v);
        case NetType::Bool:
            return std::get<bool>(v) == std::get<bool>(o.v);
        case NetType::String:
            return std::get<std::string>(v) == std::get<std::string>(o.v);
        case NetType::Bytes:
            return std::get<NetBytes>(v) == std::get<NetBytes>(o.v);
        case NetType::Count:
            break;
    }
    return false;
}

}  // namespace plat
