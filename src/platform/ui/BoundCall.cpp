#include "platform/ui/BoundCall.h"

#include "platform/engine/Log.h"

namespace plat {

void BoundCall::InvokeAll(const std::vector<BoundCall>& calls, const MessageArg& value) {
    for (size_t i = 0; i < calls.size(); ++i) {
        const BoundCall& call = calls[i];
        GameObject* go = call.target.get();
        if (!go || go->destroyQueued_) continue;
        Ref<GameObject> alive(go);
        bool found = false;
        for (size_t k = 0; alive && k < go->components().size(); ++k) {
            Component* c = go->components()[k].get();
            if (c->destroyQueued_ || !c->HasMethod(call.method)) continue;
            found = true;
            c->CallMethod(call.method, call.hasArg ? call.arg : value);
        }
        if (!found && alive) Log::WarningFormat("No method '{0}' on '{1}' for a UI call", call.method, go->name());
    }
}

bool FieldCodec<BoundCall>::Read(const Json& j, BoundCall& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg") return false;
    }
    v.method = j["method"].get<std::string>();
    if (auto a = j.find("arg"); a != j.end()) {
        v.hasArg = true;
        if (a->is_boolean()) v.arg = a->get<bool>() ? 1 : 0;
        else if (int i = 0; a->is_number_integer() && FieldCodec<int>::Read(*a, i, ctx)) v.arg = i;
        else if (float f = 0; a->is_number_float() && FieldCodec<float>::Read(*a, f, ctx)) v.arg = f;
        else if (a->is_string()) v.arg = a->get<std::string>();
        else return false;
    }
    return FieldCodec<Ref<GameObject>>::Read(j["target"], v.target, ctx);
}

}  // namespace plat
