/*
 * Holds the registered component types by name and answers lookups on them, including which
 * methods an object can be called with by name. Types are added first with their fields and
 * methods; the first MethodsOf for a concrete type then gathers pointers to the matching methods
 * into a table that is cached under its type_index. The remaining functions produce the texts used
 * in error messages and decide whether an argument fits a parameter.
 */
#include "platform/engine/data/TypeRegistry.h"

namespace plat {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

std::string TypeInfo::FieldNames() const {
    std::string out;
    for (auto& f : fields) (out += out.empty() ? "" : ", ") += f.name;
    return out;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first call, so static registration objects in other source files can use it
    // whatever order they are constructed in.
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::Add(std::string name, std::function<std::unique_ptr<Component>()> create) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = std::move(create);
    // Taken before info is moved from. The TypeInfo lives on the heap, so the reference stays good
    // as the map grows.
    TypeInfo& ref = *info;
    types_[std::move(name)] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

// The map is keyed by name, so this is a linear scan; MethodsOf runs it once per concrete type,
// when it builds the table.
const TypeInfo* TypeRegistry::FindByType(std::type_index type) const {
    for (auto& [n, info] : types_) {
        if (info->type == type) return info.get();
    }
    return nullptr;
}

const MethodTable& TypeRegistry::MethodsOf(const Component& c) {
    // typeid on the reference gives the object's dynamic type, not Component.
    const std::type_index type(typeid(c));
    auto it = tables_.find(type);
    if (it != tables_.end()) return *it->second;
    auto table = std::make_unique<MethodTable>();
    const TypeInfo* own = FindByType(type);
    // An unregistered type still gets a table, named by the object itself and filled from its
    // registered bases.
    table->typeName = own ? own->name : c.TypeName();
    auto add = [&](const TypeInfo& t) {
        for (const Method& m : t.methods) {
            // The table points into TypeInfo::methods, so a type's methods must all be bound
            // before its first table is built: growing that vector would leave the pointers
            // dangling. A name already present is skipped, which lets the type's own method hide a
            // base's.
            if (!table->Find(m.name)) table->methods.push_back(&m);
        }
    };
    if (own) add(*own);
    for (auto& [n, info] : types_) {
        if (info.get() != own && info->isInstance && info->isInstance(c)) add(*info);
    }
    return *tables_.emplace(type, std::move(table)).first->second;
}

const MethodTable& MethodsOf(const Component& c) {
    return TypeRegistry::Instance().MethodsOf(c);
}

std::string MethodTable::Known() const {
    if (methods.empty()) return "none";
    std::string out;
    for (const Method* m : methods) {
        if (!out.empty()) out += ", ";
        out += m->Signature();
    }
    return out;
}

const char* ValueTypeName(ValueType t) {
    switch (t) {
        case ValueType::None:
            return "nothing";
        case ValueType::Int:
            return "int";
        case ValueType::Int64:
            return "int64";
        case ValueType::Float:
            return "float";
        case ValueType::Bool:
            return "bool";
        case ValueType::String:
            return "string";
        case ValueType::Vector2:
            return "Vector2";
        case ValueType::Vector3:
            return "Vector3";
        case ValueType::Quaternion:
            return "Quaternion";
        case ValueType::Color:
            return "Color";
        case ValueType::Object:
            return "object";
    }
    // Reached only by a value outside the enum, such as one cast from an arbitrary number.
    return "?";
}

bool Method::Accepts(ValueType param, const Value& v) {
    const ValueType given = TypeOf(v);
    if (given == param) return true;
    // Widening only: nothing a caller sends is cut or rounded.
    return given == ValueType::Int && (param == ValueType::Int64 || param == ValueType::Float);
}

std::string Method::Signature() const {
    std::string out = name + "(";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) out += ", ";
        out += ValueTypeName(params[i]);
    }
    return out + ")";
}

std::string Method::Mismatch(CallArgs args) const {
    // A Method without a fits function takes no arguments at all. An empty result means the call
    // may go ahead; otherwise the text reads like "Hit(float) called with (string)".
    if (fits ? fits(args) : args.empty()) return {};
    std::string given;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) given += ", ";
        given += ValueTypeName(TypeOf(args[i]));
    }
    return Signature() + " called with (" + given + ")";
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [n, _] : types_) out.push_back(n);
    return out;
}

}  // namespace plat
