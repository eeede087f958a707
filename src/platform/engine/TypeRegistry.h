#pragma once
// Component types by name, with loaders for their fields, so scenes and templates are data.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Json.h"
#include "platform/engine/LoadContext.h"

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
    const FieldInfo* FindField(std::string_view field) const;
    std::string FieldNames() const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    // Called by RegisterType during static initialisation only; the registry is fixed afterwards.
    TypeInfo& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::map<std::type_index, const TypeInfo*> byType_;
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

private:
    TypeInfo& info_;
};

// Static registration, kept in the component's own source file:
//   static plat::RegisterType<Foo> reg("Foo", [](auto& t) { t.Field("speed", &Foo::speed); });
template <class T>
struct RegisterType {
    explicit RegisterType(const char* name, void (*fields)(TypeBuilder<T>&) = nullptr) {
        TypeInfo& info = TypeRegistry::Instance().Add(name, std::type_index(typeid(T)),
                                                      [] { return std::unique_ptr<Component>(new T()); });
        TypeBuilder<T> b(info);
        if (fields) fields(b);
    }
};

}  // namespace plat
