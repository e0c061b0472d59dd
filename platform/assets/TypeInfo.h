#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/LoadContext.h"

namespace engine {

class Component;

// The authored fields and public parameterless operations of a class, declared once in the
// class's static Describe(TypeInfo&). Scene loading, clip events and buttons go through it.
class TypeInfo {
public:
    using Reader = std::function<void(void* object, const nlohmann::json& value, LoadContext&)>;
    using Invoker = std::function<void(void* object)>;

    explicit TypeInfo(std::string name) : m_name(std::move(name)) {}

    template <class T>
    static const TypeInfo& Of();

    const std::string& Name() const { return m_name; }

    template <class C, class F>
    void Field(const char* name, F C::*member);
    template <class C>
    void Operation(const char* name, void (C::*operation)());
    // A check of the object as authored, run once the whole tree it belongs to is built (so
    // it may look at the object's node and children); it fails through the context.
    template <class C>
    void Check(void (*check)(const C& object, LoadContext& ctx));
    // Inherits the fields, operations and checks of a described base class.
    template <class B>
    void Base();

    bool HasField(std::string_view name) const { return m_fields.count(name) != 0; }
    bool HasOperation(std::string_view name) const { return m_operations.count(name) != 0; }
    const Invoker* FindOperation(std::string_view name) const;
    std::vector<std::string> OperationNames() const;

    // Reads an object's fields from a JSON object; keys in `reserved` are left to the caller.
    // Unknown keys and values of the wrong type fail with the file and path.
    void ReadObject(void* object, const nlohmann::json& value, LoadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const;

private:
    std::string m_name;
    std::map<std::string, Reader, std::less<>> m_fields;
    std::map<std::string, Invoker, std::less<>> m_operations;
    std::vector<std::function<void(void* object, LoadContext&)>> m_checks;
};

// Component classes by authored type name. Each library lists its types in one register
// function (RegisterPhysicsTypes and the like) that whoever starts the engine calls once;
// nothing registers itself. A name registered twice is an error.
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    struct Entry {
        const TypeInfo* type;
        Factory create;
    };

    static TypeRegistry& Instance();
    template <class T>
    void Add() {
        Add(TypeInfo::Of<T>(), [] { return std::unique_ptr<Component>(new T()); });
    }
    void Add(const TypeInfo& type, Factory factory);
    const Entry* Find(std::string_view name) const;

private:
    std::map<std::string, Entry, std::less<>> m_entries;
};

}  // namespace engine

#include "platform/assets/FieldCodec.h"

namespace engine {

template <class T>
const TypeInfo& TypeInfo::Of() {
    static const TypeInfo info = [] {
        TypeInfo built(ShortTypeName(typeid(T)));
        T::Describe(built);
        return built;
    }();
    return info;
}

template <class C, class F>
void TypeInfo::Field(const char* name, F C::*member) {
    m_fields[name] = [member](void* object, const nlohmann::json& value, LoadContext& ctx) {
        FieldCodec<F>::Read(value, static_cast<C*>(object)->*member, ctx);
    };
}

template <class C>
void TypeInfo::Operation(const char* name, void (C::*operation)()) {
    m_operations[name] = [operation](void* object) { (static_cast<C*>(object)->*operation)(); };
}

template <class C>
void TypeInfo::Check(void (*check)(const C& object, LoadContext& ctx)) {
    m_checks.push_back(
        [check](void* object, LoadContext& ctx) { check(*static_cast<const C*>(object), ctx); });
}

template <class B>
void TypeInfo::Base() {
    const TypeInfo& base = Of<B>();
    m_checks.insert(m_checks.end(), base.m_checks.begin(), base.m_checks.end());
    for (const auto& [name, reader] : base.m_fields)
        m_fields[name] = reader;
    for (const auto& [name, invoker] : base.m_operations)
        m_operations[name] = invoker;
}

}  // namespace engine

#include "platform/assets/Assets.h"
