#pragma once
// Component types by name, with loaders for their fields, so scenes and templates are data.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/scene/CloneMap.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/data/FieldCodec.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/LoadContext.h"
#include "platform/engine/data/Method.h"
#include "platform/engine/data/MethodTable.h"

namespace plat {

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> load;
    // Copies the field from one component to another of the type. Empty for fields read by hand
    // through a setter: a copy reads those again from the values its original was loaded with.
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<Method> methods;
    bool (*isInstance)(const Component&) = nullptr;
    const FieldInfo* FindField(std::string_view field) const;
    std::string FieldNames() const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(std::string name, std::function<std::unique_ptr<Component>()> create);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    const TypeInfo* FindByType(std::type_index type) const;
    // The methods of c's concrete type: its own registration's first, then those of registered bases.
    const MethodTable& MethodsOf(const Component& c);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    // Built on first use per concrete type and never changed after: a cache of registered facts.
    std::map<std::type_index, std::unique_ptr<MethodTable>> tables_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        std::string label = name;
        info_.fields.push_back(FieldInfo{std::move(name),
                                         [member, label](Component& c, const Json& j, LoadContext& ctx) {
                                             if (!FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx))
                                                 ctx.Error("field '" + label + "': expected " +
                                                           FieldCodec<M>::Expected());
                                         },
                                         [member](const Component& from, Component& to, const CloneMap& map) {
                                             M& v = static_cast<T&>(to).*member;
                                             v = static_cast<const T&>(from).*member;
                                             RemapRefs(v, map);
                                         }});
        return *this;
    }

    // A field read by hand (through a setter, or with a shape of its own).
    TypeBuilder& Custom(std::string name, std::function<bool(T&, const Json&, LoadContext&)> read) {
        std::string label = name;
        info_.fields.push_back(FieldInfo{std::move(name),
                                         [read, label](Component& c, const Json& j, LoadContext& ctx) {
                                             if (!read(static_cast<T&>(c), j, ctx))
                                                 ctx.Error("field '" + label + "': bad value");
                                         },
                                         nullptr});
        return *this;
    }

    // A method callable by name (messages, delayed calls, UI and animation events, remote calls).
    template <class F>
    TypeBuilder& Bind(std::string name, F fn) {
        info_.methods.push_back(MakeMethod<T>(std::move(name), fn));
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {

template <class T>
void AddType(TypeRegistry& registry, const char* name, void (*fields)(TypeBuilder<T>&)) {
    if (const TypeInfo* known = registry.Find(name)) {
        if (known->type == std::type_index(typeid(T))) return;  // registered already
        throw std::logic_error(std::string("two component types are named ") + name);
    }
    TypeInfo& info = registry.Add(name, []() -> std::unique_ptr<Component> {
        if constexpr (std::is_abstract_v<T>) {
            return nullptr;
        } else {
            return std::make_unique<T>();
        }
    });
    info.type = std::type_index(typeid(T));
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeBuilder<T> b(info);
    if (fields) fields(b);
}

}  // namespace detail

// Registers T under the name its KORVANE_COMPONENT gives it, from T's own Register function:
//   void Shield::Register(plat::TypeRegistry& types) {
//       plat::Register<Shield>(types, [](plat::TypeBuilder<Shield>& t) { t.Field("strength", ...); });
//   }
// Registering a type again does nothing, so registration functions may overlap.
template <class T>
void Register(TypeRegistry& registry, void (*fields)(TypeBuilder<T>&) = nullptr) {
    static_assert(std::is_same_v<decltype(&T::TypeName), const char* (T::*)() const>,
                  "the class needs KORVANE_COMPONENT(T) in its own body");
    detail::AddType<T>(registry, T::StaticTypeName(), fields);
}

// A type local to one program (a test's probe, a benchmark's agent), registered by a static
// object in that program's own source under a name that keeps it apart from the others there.
template <class T>
struct RegisterType {
    explicit RegisterType(const char* name, void (*fields)(TypeBuilder<T>&) = nullptr) {
        detail::AddType<T>(TypeRegistry::Instance(), name, fields);
    }
};

}  // namespace plat
