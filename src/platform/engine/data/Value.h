#pragma once
// A typed argument of a call by name: messages, delayed calls, UI bound calls, animation events,
// tween callbacks and remote calls.
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/engine/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace plat {

// In the order of Value's alternatives.
enum class ValueType : uint8_t {
    None,
    Int,
    Int64,
    Float,
    Bool,
    String,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Object
};

using Value = std::variant<std::monostate, int, int64_t, float, bool, std::string, Vector2, Vector3,
                           Quaternion, Color, Ref<Object>>;
using CallArgs = std::span<const Value>;

inline ValueType TypeOf(const Value& v) {
    return ValueType(v.index());
}
const char* ValueTypeName(ValueType t);

}  // namespace plat
