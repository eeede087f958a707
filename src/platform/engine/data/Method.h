/*
 * Turns a pointer to a member function into a record that can be called with a list of Values.
 * MakeMethod reads the parameter types off the pointer, and for each one a Param specialisation
 * supplies the ValueType, the test that a Value fits and the conversion out of it. The resulting
 * Method carries two functions made from the same types: fits tests a list, and call unpacks it
 * without checking its length. A caller therefore runs Mismatch or fits before call.
 */
#pragma once
// One method a component type offers by name, with its parameter types. Bound once per type;
// calls check the count and types of their arguments and convert only where nothing is lost
// (int to int64 or float).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/data/Value.h"

namespace plat {

class Component;

struct Method {
    std::string name;
    // Feeds the text of Signature. Matching goes through fits instead, since an Object entry here
    // does not say which class is wanted.
    std::vector<ValueType> params;
    // Expects a component of the type the method was bound for: the cast down to it is unchecked.
    std::function<void(Component&, CallArgs)> call;
    bool (*fits)(CallArgs) = nullptr;  // count and types, object types included

    // "Name(float, Vector3)"
    std::string Signature() const;
    // Empty when the arguments fit, else what is wrong with them.
    std::string Mismatch(CallArgs args) const;
    static bool Accepts(ValueType param, const Value& v);
};

namespace detail {

// Left undefined, so binding a method whose parameter type has no specialisation fails to compile.
// Enable lets the pointer case restrict itself to classes derived from Object.
template <class P, class Enable = void>
struct Param;

template <class P>
struct ParamBase {
    // Param<P> is still incomplete while this base is instantiated. Reading its type inside a
    // function body works because the body is instantiated only when used.
    static bool Accepts(const Value& v) { return Method::Accepts(Param<P>::type, v); }
};

template <>
struct Param<int> : ParamBase<int> {
    static constexpr ValueType type = ValueType::Int;
    static int Get(const Value& v) { return std::get<int>(v); }
};
template <>
struct Param<int64_t> : ParamBase<int64_t> {
    static constexpr ValueType type = ValueType::Int64;
    static int64_t Get(const Value& v) {
        // Accepts lets an int through for this parameter, so both alternatives are handled;
        // std::get<int64_t> alone would throw on a Value holding the int 5.
        if (auto* i = std::get_if<int>(&v)) return *i;
        return std::get<int64_t>(v);
    }
};
template <>
struct Param<float> : ParamBase<float> {
    static constexpr ValueType type = ValueType::Float;
    static float Get(const Value& v) {
        if (auto* i = std::get_if<int>(&v)) return float(*i);
        return std::get<float>(v);
    }
};
template <>
struct Param<bool> : ParamBase<bool> {
    static constexpr ValueType type = ValueType::Bool;
    static bool Get(const Value& v) { return std::get<bool>(v); }
};
template <>
struct Param<std::string> : ParamBase<std::string> {
    static constexpr ValueType type = ValueType::String;
    static const std::string& Get(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct Param<std::string_view> : ParamBase<std::string_view> {
    static constexpr ValueType type = ValueType::String;
    // The view points into the string held by the Value, so it must not be kept beyond the life of
    // the argument list.
    static std::string_view Get(const Value& v) { return std::get<std::string>(v); }
};
#define KORVANE_VALUE_PARAM(T)                                         \
    template <>                                                        \
    struct Param<T> : ParamBase<T> {                                   \
        static constexpr ValueType type = ValueType::T;                \
        static const T& Get(const Value& v) { return std::get<T>(v); } \
    };
KORVANE_VALUE_PARAM(Vector2)
KORVANE_VALUE_PARAM(Vector3)
KORVANE_VALUE_PARAM(Quaternion)
KORVANE_VALUE_PARAM(Color)
#undef KORVANE_VALUE_PARAM

// Object references: a raw pointer or handle of any object type; null passes, another type does not.
template <class T>
struct Param<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr ValueType type = ValueType::Object;
    static bool Accepts(const Value& v) {
        auto* r = std::get_if<Ref<Object>>(&v);
        // r is null when the Value holds something other than an object reference; an empty
        // reference passes and Get then yields null.
        return r && (!r->get() || dynamic_cast<T*>(r->get()));
    }
    static T* Get(const Value& v) { return dynamic_cast<T*>(std::get<Ref<Object>>(v).get()); }
};
template <class T>
struct Param<Ref<T>> {
    static constexpr ValueType type = ValueType::Object;
    static bool Accepts(const Value& v) { return Param<T*>::Accepts(v); }
    static Ref<T> Get(const Value& v) { return Ref<T>(Param<T*>::Get(v)); }
};

// Strips const and reference, so a parameter declared const std::string& finds Param<std::string>.
template <class P>
using ParamOf = Param<std::remove_cvref_t<P>>;

template <class C, class F, class... P, size_t... I>
void CallWith(C& self, F fn, [[maybe_unused]] CallArgs args, std::index_sequence<I...>) {
    (self.*fn)(ParamOf<P>::Get(args[I])...);
}

template <class... P>
bool AllAccept(CallArgs args) {
    [[maybe_unused]] size_t i = 0;
    // The size test comes first and && runs left to right, so i++ pairs each parameter with its
    // own argument and stays within the list. Without parameters the fold is true and just an
    // empty list fits.
    return args.size() == sizeof...(P) && (ParamOf<P>::Accepts(args[i++]) && ...);
}

}  // namespace detail

template <class T, class C, class R, class... P>
Method MakeMethod(std::string name, R (C::*fn)(P...)) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or one of its bases");
    Method m{std::move(name), {detail::ParamOf<P>::type...}, nullptr, &detail::AllAccept<P...>};
    // The lambda keeps the member pointer by value. Whatever fn returns is dropped.
    m.call = [fn](Component& c, CallArgs args) {
        detail::CallWith<T, decltype(fn), P...>(static_cast<T&>(c), fn, args,
                                                std::index_sequence_for<P...>{});
    };
    return m;
}

// Pointers to const member functions are a distinct type that the overload above does not match,
// hence this twin, which calls through a const T.
template <class T, class C, class R, class... P>
Method MakeMethod(std::string name, R (C::*fn)(P...) const) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or one of its bases");
    Method m{std::move(name), {detail::ParamOf<P>::type...}, nullptr, &detail::AllAccept<P...>};
    m.call = [fn](Component& c, CallArgs args) {
        detail::CallWith<const T, decltype(fn), P...>(static_cast<const T&>(c), fn, args,
                                                      std::index_sequence_for<P...>{});
    };
    return m;
}

}  // namespace plat
