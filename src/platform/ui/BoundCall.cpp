/*
 * Reads calls wired in scene data and runs them against live objects. Reading stores a target, a
 * method name and an optional argument, then defers a check of the name. Running looks the name up
 * again on the target's components, so nothing is cached between the two.
 */
#include "platform/ui/BoundCall.h"

#include "platform/engine/Log.h"
#include "platform/engine/data/MethodTable.h"
#include <nlohmann/json.hpp>

namespace plat {

void BoundCall::InvokeAll(const std::vector<BoundCall>& calls, const Value& value) {
    for (size_t i = 0; i < calls.size(); ++i) {
        const BoundCall& call = calls[i];
        GameObject* go = call.target.get();
        // A target that is gone or about to go is skipped without a warning.
        if (!go || go->destroyQueued()) continue;
        // A called method may destroy the target, so this is tested before the component list is
        // touched again.
        Ref<GameObject> alive(go);
        const Value& given = call.hasArg ? call.arg : value;
        // An empty value becomes no argument at all, not one blank argument.
        const CallArgs args =
            std::holds_alternative<std::monostate>(given) ? CallArgs{} : CallArgs(&given, 1);
        bool found = false;
        // There is no break on a match: two components with the method both get the call. The size
        // is read anew because a call may change the list.
        for (size_t k = 0; alive && k < go->components().size(); ++k) {
            Component* c = go->components()[k].get();
            if (c->destroyQueued()) continue;
            if (const Method* m = c->FindMethod(call.method)) {
                found = true;
                c->CallAsMessage(*m, args);
            }
        }
        if (!found && alive)
            Log::WarningFormat("No method '{0}' on '{1}' for a UI call", call.method, go->name());
    }
}

// The deferred check keeps a reference to v, so v must stay in place until it has run.
bool FieldCodec<BoundCall>::Read(const Json& j, BoundCall& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
        return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A misspelt key such as "args" fails the read instead of being ignored.
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg") return false;
    }
    v.method = j["method"].get<std::string>();
    if (auto a = j.find("arg"); a != j.end()) {
        v.hasArg = true;
        // The JSON type picks the stored type: 2 is kept as an int, 2.5 as a float. Null, arrays
        // and objects fail.
        if (a->is_boolean())
            v.arg = a->get<bool>();
        else if (int i = 0; a->is_number_integer() && FieldCodec<int>::Read(*a, i, ctx))
            v.arg = i;
        else if (float f = 0; a->is_number_float() && FieldCodec<float>::Read(*a, f, ctx))
            v.arg = f;
        else if (a->is_string())
            v.arg = a->get<std::string>();
        else
            return false;
    }
    if (!FieldCodec<Ref<GameObject>>::Read(j["target"], v.target, ctx)) return false;
    // Once the target is resolved: a call to a method nobody there has is a content error.
    ctx.Defer([&v, &ctx, path = ctx.objectPath()] {
        GameObject* go = v.target.get();
        if (!go) return;
        std::string known;
        for (auto& c : go->components()) {
            // One component with the method is enough.
            if (c->HasMethod(v.method)) return;
            if (!c->methods().methods.empty())
                known += (known.empty() ? "" : "; ") + c->methods().typeName + ": " + c->methods().Known();
        }
        ctx.Error("UI call at '" + path + "': no component of '" + go->name() + "' has a method '" +
                  v.method + "' (" + (known.empty() ? std::string("it has none callable by name") : known) +
                  ")");
    });
    return true;
}

}  // namespace plat
