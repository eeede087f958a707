#pragma once
// The remote-call methods of one networked object, by name with their parameter types. A call
// whose name is unknown or whose arguments do not match in count and types is logged and dropped.
// Methods may take a trailing `const NetMessageInfo&` to learn the sender.
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/net/NetMessageInfo.h"
#include "platform/net/NetValue.h"

namespace plat {

namespace netarg {
template <class T>
struct Arg;
#define KORVANE_NET_ARG(T, TAG)                                        \
    template <>                                                        \
    struct Arg<T> {                                                    \
        static constexpr NetType type = NetType::TAG;                  \
        static const T& Get(const NetValue& v) { return *v.get<T>(); } \
    };
KORVANE_NET_ARG(int, Int)
KORVANE_NET_ARG(int64_t, Long)
KORVANE_NET_ARG(float, Float)
KORVANE_NET_ARG(bool, Bool)
KORVANE_NET_ARG(std::string, String)
KORVANE_NET_ARG(Vector3, Vector3)
KORVANE_NET_ARG(Quaternion, Quaternion)
KORVANE_NET_ARG(NetBytes, Bytes)
KORVANE_NET_ARG(NetArray, Array)
#undef KORVANE_NET_ARG
template <class T>
using Plain = std::remove_cvref_t<T>;
}  // namespace netarg

class NetRpcTable {
public:
    using Handler = std::function<void(const NetArray&, const NetMessageInfo&)>;

    template <class T, class... A>
    void Bind(std::string name, T* self, void (T::*method)(A...)) {
        Add(std::move(name), self, Params<A...>(),
            [self, method](const NetArray& args, const NetMessageInfo& info) {
                Invoke(self, method, args, info, std::index_sequence_for<A...>{});
            });
    }
    void Add(std::string name, const void* owner, std::vector<NetType> params, Handler fn);
    void RemoveOwner(const void* owner);
    bool Has(std::string_view name) const;

    // Runs the method; false (logged, naming `where`) when the name or the arguments do not fit.
    bool Call(std::string_view name, const NetArray& args, const NetMessageInfo& info,
              std::string_view where) const;

private:
    struct Entry {
        std::string name;
        const void* owner;
        std::vector<NetType> params;
        Handler fn;
    };

    template <class... A>
    static std::vector<NetType> Params() {
        std::vector<NetType> out;
        (AddParam<netarg::Plain<A>>(out), ...);
        return out;
    }
    template <class P>
    static void AddParam(std::vector<NetType>& out) {
        if constexpr (!std::is_same_v<P, NetMessageInfo>) out.push_back(netarg::Arg<P>::type);
    }
    template <class P>
    static decltype(auto) Get(const NetArray& args, const NetMessageInfo& info, size_t i) {
        if constexpr (std::is_same_v<P, NetMessageInfo>) {
            return (info);
        } else {
            return netarg::Arg<P>::Get(args[i]);
        }
    }
    template <class T, class... A, size_t... I>
    static void Invoke(T* self, void (T::*method)(A...), const NetArray& args, const NetMessageInfo& info,
                       std::index_sequence<I...>) {
        (self->*method)(Get<netarg::Plain<A>>(args, info, I)...);
    }

    std::vector<Entry> entries_;
};

}  // namespace plat
