#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/serialization/Nrbf.h"

namespace engine {

enum class NrbfKind : uint8_t {
    Null,
    Int32,
    Primitive,  // a primitive of another type; only its type is kept
    String,
    Int32Array,
    PrimitiveArray,  // an array of another primitive type; only its type is kept
    Object,          // a class object, found by objectId in NrbfDocument::classes
};

// A decoded member value. Strings and arrays are shared between the members that
// reference them, so a stream cannot multiply its size through references.
struct NrbfValue {
    NrbfKind kind = NrbfKind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::Null;       // Primitive, PrimitiveArray
    int32_t int32 = 0;                                   // Int32
    int32_t objectId = 0;                                // Object
    std::shared_ptr<const std::string> text;             // String
    std::shared_ptr<const std::vector<int32_t>> int32s;  // Int32Array
};

struct NrbfClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
};

struct NrbfObject {
    std::shared_ptr<const NrbfClassInfo> info;  // shared by the objects of one class
    std::vector<NrbfValue> values;              // in member order

    const std::string& Name() const { return info->name; }
    // The first member of that name, or null.
    const NrbfValue* Member(std::string_view name) const;
};

struct NrbfDocument {
    int32_t rootId = 0;
    std::unordered_map<int32_t, NrbfObject> classes;  // every class object, by object id

    const NrbfObject& Root() const { return classes.at(rootId); }
};

struct NrbfDecodeResult {
    std::optional<NrbfDocument> document;  // set when the stream was decoded
    std::string error;                     // why not, otherwise
};

// Decodes an untrusted MS-NRBF stream whose root is a class object. Types are never
// looked up or created: the result is plain data. Reads each byte once, nests at most a
// few dozen records deep, never allocates for a claimed length that the remaining bytes
// cannot hold, and reports anything malformed or unsupported as an error.
class NrbfDecoder {
public:
    static NrbfDecodeResult Decode(std::span<const uint8_t> bytes) noexcept;
};

}  // namespace engine
