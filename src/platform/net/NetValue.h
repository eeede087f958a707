#pragma once
// A value that travels in a message: the five property types, vectors, rotations, raw bytes and
// arrays of these.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/PropertyTable.h"

namespace plat {

struct NetValue;
using NetBytes = std::vector<uint8_t>;
using NetArray = std::vector<NetValue>;

// The tag byte of each type on the wire; the order of the variant below.
enum class NetType : uint8_t { Int, Long, Float, Bool, String, Vector3, Quaternion, Bytes, Array, Count };

struct NetValue {
    using Variant =
        std::variant<int, int64_t, float, bool, std::string, Vector3, Quaternion, NetBytes, NetArray>;
    Variant v;

    NetValue() = default;
    NetValue(int x) : v(x) {}
    NetValue(int64_t x) : v(x) {}
    NetValue(float x) : v(x) {}
    NetValue(bool x) : v(x) {}
    NetValue(std::string x) : v(std::move(x)) {}
    NetValue(const char* x) : v(std::string(x)) {}
    NetValue(Vector3 x) : v(x) {}
    NetValue(Quaternion x) : v(x) {}
    NetValue(NetBytes x) : v(std::move(x)) {}
    NetValue(NetArray x) : v(std::move(x)) {}

    NetType type() const { return NetType(v.index()); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&v);
    }

    // A property value of the same type, when this is one of the five property types.
    bool ToProperty(PropertyValue& out) const;
    static NetValue FromProperty(const PropertyValue& p);

    static const char* TypeName(NetType t);
    bool operator==(const NetValue& o) const;
};

}  // namespace plat
