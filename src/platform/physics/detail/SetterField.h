#pragma once
// Scene-file fields that go through a component's setter, so its checks and notices apply.
#include "platform/engine/data/TypeRegistry.h"

namespace plat::phys {

// For setters that return false when they refuse the value.
template <class V, class T, class C, class Arg>
void SetterField(TypeBuilder<T>& t, const char* name, bool (C::*set)(Arg)) {
    t.Custom(name, [set](T& obj, const Json& j, LoadContext& ctx) {
        V v{};
        return FieldCodec<V>::Read(j, v, ctx) && (obj.*set)(v);
    });
}

template <class V, class T, class C, class Arg>
void SetterField(TypeBuilder<T>& t, const char* name, void (C::*set)(Arg)) {
    t.Custom(name, [set](T& obj, const Json& j, LoadContext& ctx) {
        V v{};
        if (!FieldCodec<V>::Read(j, v, ctx)) return false;
        (obj.*set)(v);
        return true;
    });
}

}  // namespace plat::phys
