#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/serialization/Nrbf.h"

namespace engine {

// A member of a class record: one primitive value, or an array of primitives.
struct NrbfMemberType {
    std::string_view name;
    bool isArray = false;
    NrbfPrimitive primitive = NrbfPrimitive::Int32;
};

// Writes an MS-NRBF stream record by record. The caller lays the records out in
// stream order and assigns the object and library ids.
class NrbfWriter {
public:
    void WriteHeader(int32_t rootId, int32_t headerId);
    void WriteLibrary(int32_t libraryId, std::string_view name);
    // Class metadata only; the member values follow with the calls below, in member order.
    void WriteClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                       std::span<const NrbfMemberType> members, int32_t libraryId);
    void WriteInt32(int32_t value);  // an Int32 member value, inline
    void WriteMemberReference(int32_t idRef);
    void WriteObjectNull();
    void WriteInt32Array(int32_t objectId, std::span<const int32_t> values);
    void WriteMessageEnd();

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void Record(NrbfRecord record);
    void Byte(uint8_t value);
    void String(std::string_view text);

    std::vector<uint8_t> bytes_;
};

}  // namespace engine
