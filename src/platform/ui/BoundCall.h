#pragma once
// A call wired in scene data: "when this widget fires, call METHOD on the object at PATH".
// The method is one a component of that object registered by name; it gets the fixed "arg"
// when one is given, else the widget's value (a toggle's 1/0, a slider's value, a text).
#include <string>
#include <vector>

#include "platform/engine/scene/CloneMap.h"
#include "platform/engine/data/FieldCodec.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/Value.h"

namespace plat {

struct BoundCall {
    Ref<GameObject> target;
    std::string method;
    bool hasArg = false;
    Value arg;

    // Runs every call in order; a target without the method logs a warning.
    static void InvokeAll(const std::vector<BoundCall>& calls, const Value& value = {});
};

// A copied widget calls the copy of its target when the target was copied with it.
inline void RemapRefs(BoundCall& call, const CloneMap& map) {
    map.Remap(call.target);
}

// {"target": "Path/To/Object", "method": "Name", "arg": 1}
template <>
struct FieldCodec<BoundCall> {
    static bool Read(const Json& j, BoundCall& v, LoadContext& ctx);
    static const char* Expected() { return "{\"target\": path, \"method\": name, \"arg\": value}"; }
};

}  // namespace plat
