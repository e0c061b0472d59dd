#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadContext.h"
#include "platform/math/Math.h"

namespace engine {

class Node;
class Component;
class TypeInfo;
class Assets;

// Reads one authored value of type T from JSON, failing with the file and path on a mismatch.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept DescribedRecord = requires(TypeInfo& t) {
    T::Describe(t);
}
&&!std::is_base_of_v<Component, T>;

void ReadFloats(const nlohmann::json& value, float* out, size_t count, LoadContext& ctx);

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        v = j.get<bool>();
    }
};

template <>
struct FieldCodec<int32_t> {
    static void Read(const nlohmann::json& j, int32_t& v, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected a whole number");
        auto wide = j.get<int64_t>();
        if (wide < std::numeric_limits<int32_t>::min() ||
            wide > std::numeric_limits<int32_t>::max())
            ctx.Fail("number out of the 32-bit range");
        v = static_cast<int32_t>(wide);
    }
};

template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& j, float& v, LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number");
        v = j.get<float>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string");
        v = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) {
        ReadFloats(j, &v.x, 2, ctx);
    }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) {
        ReadFloats(j, &v.x, 3, ctx);
    }
};
template <>
struct FieldCodec<Vec4> {
    static void Read(const nlohmann::json& j, Vec4& v, LoadContext& ctx) {
        ReadFloats(j, &v.x, 4, ctx);
    }
};

// A rotation: [x, y, z] Euler degrees, or {"x":..,"y":..,"z":..,"w":..} as stored.
template <>
struct FieldCodec<Quat> {
    static void Read(const nlohmann::json& j, Quat& v, LoadContext& ctx);
};

// A colour: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Rgba> {
    static void Read(const nlohmann::json& j, Rgba& v, LoadContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        int32_t raw = 0;
        FieldCodec<int32_t>::Read(j, raw, ctx);
        v = static_cast<E>(raw);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ScopedPath at(ctx, i);
            FieldCodec<T>::Read(j[i], v[i], ctx);
        }
    }
};

// A described record stored by value (a catalogue entry).
template <DescribedRecord T>
struct FieldCodec<T> {
    static void Read(const nlohmann::json& j, T& v, LoadContext& ctx);
};

// A reference to a node by path; null or "" for none.
template <>
struct FieldCodec<Node*> {
    static void Read(const nlohmann::json& j, Node*& v, LoadContext& ctx);
};

Node* ResolveReference(const nlohmann::json& j, const LoadContext::Resolver& resolve,
                       const std::string& where);
std::string ShortTypeName(const std::type_info& type);
template <class C>
C* FindComponentOn(Node* node);  // defined with Node
[[noreturn]] void FailAt(const std::string& where, const std::string& message);

// A reference to a component by the path of its node; the node must have one of that type.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, T*& v, LoadContext& ctx) {
        v = nullptr;
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
        if (!j.is_string()) ctx.Fail("expected the path of a node");
        std::string where = ctx.Where();
        T** target = &v;
        ctx.Defer([target, j, resolve = ctx.resolveNode, where] {
            Node* node = ResolveReference(j, resolve, where);
            T* found = FindComponentOn<T>(node);
            if (!found)
                FailAt(where,
                       "node '" + j.get<std::string>() + "' has no " + ShortTypeName(typeid(T)));
            *target = found;
        });
    }
};

// A reference to an asset by resource path ("Props/Crate3"); null or "" for none.
template <class T>
struct FieldCodec<T*,
                  std::enable_if_t<!std::is_base_of_v<Component, T> && !std::is_same_v<T, Node>>> {
    static void Read(const nlohmann::json& j, T*& v, LoadContext& ctx);
};

}  // namespace engine
