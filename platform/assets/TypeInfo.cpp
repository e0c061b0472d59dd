/*
 * Turns authored JSON into the fields of described objects and keeps the table of component types
 * by name. Reading an object runs one stored reader per key, then leaves the checks with the load
 * context for later. The registry holds pointers to type descriptions, not copies, so these must
 * outlive it.
 */
#include "platform/assets/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; on failure it returns null,
    // which free accepts.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // "engine::Audio" becomes "Audio"; a name without "::" is kept whole.
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

const TypeInfo::Invoker* TypeInfo::FindOperation(std::string_view name) const {
    auto it = m_operations.find(name);
    return it == m_operations.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeInfo::OperationNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_operations)
        names.push_back(entry.first);
    return names;
}

void TypeInfo::ReadObject(void* object, const nlohmann::json& value, LoadContext& ctx,
                          std::initializer_list<std::string_view> reserved) const {
    if (!value.is_object()) ctx.Fail("expected an object of " + m_name);
    for (const auto& [key, fieldValue] : value.items()) {
        bool isReserved = false;
        for (std::string_view r : reserved)
            isReserved = isReserved || key == r;
        if (isReserved) continue;
        auto it = m_fields.find(key);
        // Entered before the unknown-key test, so that failure too names the key's own path.
        ScopedPath at(ctx, std::string_view(key));
        if (it == m_fields.end()) ctx.Fail(m_name + " has no field '" + key + "'");
        it->second(object, fieldValue, ctx);
    }
    // The deferred calls keep references to the check and the context and a bare object pointer,
    // so all three must stay in place until they run.
    for (const auto& check : m_checks)
        ctx.DeferHere([&check, object, &ctx] { check(object, ctx); });
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(const TypeInfo& type, Factory factory) {
    if (!m_entries.try_emplace(type.Name(), Entry{&type, std::move(factory)}).second)
        throw std::logic_error("component type '" + type.Name() + "' is registered twice");
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

}  // namespace engine
