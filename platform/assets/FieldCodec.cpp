/*
 * Reads authored values that need more than a type check: number arrays, rotations, colours and
 * node references. Plain values are converted at once, while a node path is only checked for its
 * JSON type and its lookup is queued on the LoadContext. Immediate failures go through ctx.Fail;
 * queued ones use FailAt with a location saved beforehand, because the context's path has moved on
 * by then.
 */
#include "platform/assets/FieldCodec.h"

#include <cmath>

namespace engine {

// Writes count consecutive floats starting at out, so callers pass the first member of a type
// whose floats lie in sequence.
void ReadFloats(const nlohmann::json& value, float* out, size_t count, LoadContext& ctx) {
    if (!value.is_array() || value.size() != count)
        ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number())
            ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
        out[i] = value[i].get<float>();
        // A number such as 1e300 is valid JSON but too large for a float.
        if (!std::isfinite(out[i])) ctx.Fail("numbers must be finite");
    }
}

void FieldCodec<Quat>::Read(const nlohmann::json& j, Quat& v, LoadContext& ctx) {
    if (j.is_array()) {
        Vec3 euler;
        ReadFloats(j, &euler.x, 3, ctx);
        v = Quat::Euler(euler);
        return;
    }
    // Four entries together with the four names mean exactly these keys and no others.
    if (!j.is_object() || j.size() != 4 || !j.contains("x") || !j.contains("y") ||
        !j.contains("z") || !j.contains("w"))
        ctx.Fail("expected Euler degrees [x, y, z] or {\"x\", \"y\", \"z\", \"w\"}");
    // A JSON object is ordered by key, which would put w first, so the values are repacked in the
    // order they are written from v.x.
    nlohmann::json packed = {j["x"], j["y"], j["z"], j["w"]};
    ReadFloats(packed, &v.x, 4, ctx);
}

static float HexByte(const std::string& s, size_t at, LoadContext& ctx) {
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        ctx.Fail("bad hex digit in colour '" + s + "'");
    };
    // Two hex digits give 0 to 255, scaled to 0..1: "80" is 8 * 16 + 0 = 128, or about 0.502.
    return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
}

void FieldCodec<Rgba>::Read(const nlohmann::json& j, Rgba& v, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        v = {HexByte(s, 1, ctx), HexByte(s, 3, ctx), HexByte(s, 5, ctx),
             s.size() == 9 ? HexByte(s, 7, ctx) : 1.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        ReadFloats(j, &v.r, 3, ctx);
        v.a = 1.0f;
        return;
    }
    // Whatever matched no earlier form ends here, so the error for a wrong type or length asks for
    // 4 numbers.
    ReadFloats(j, &v.r, 4, ctx);
}

void FailAt(const std::string& where, const std::string& message) {
    throw LoadError(where + ": " + message);
}

Node* ResolveReference(const nlohmann::json& j, const LoadContext::Resolver& resolve,
                       const std::string& where) {
    // Callers have already checked that j is a string.
    std::string path = j.get<std::string>();
    Node* node = resolve ? resolve(path) : nullptr;
    if (!node) FailAt(where, "no node at path '" + path + "'");
    return node;
}

void FieldCodec<Node*>::Read(const nlohmann::json& j, Node*& v, LoadContext& ctx) {
    v = nullptr;
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    if (!j.is_string()) ctx.Fail("expected the path of a node");
    std::string where = ctx.Where();
    Node** target = &v;
    // The address of v is kept, so the object holding it must stay in place until the fixups run.
    // The resolver is copied now because BuildTemplate puts the outer one back before then.
    ctx.Defer([target, j, resolve = ctx.resolveNode, where] {
        *target = ResolveReference(j, resolve, where);
    });
}

}  // namespace engine
