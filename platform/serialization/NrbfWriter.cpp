/*
 * Serializes an MS-NRBF stream by appending to a single byte vector, bytes_. Each record method
 * emits its type byte through Record, then its fields in the order the format fixes. Numbers and
 * type codes go out byte by byte through Byte, while string contents are appended in bulk. No
 * state about open records or used ids is kept, so a class record must be followed by exactly the
 * values its member list promises.
 */
#include "platform/serialization/NrbfWriter.h"

namespace engine {

void NrbfWriter::WriteHeader(int32_t rootId, int32_t headerId) {
    Record(NrbfRecord::SerializedStreamHeader);
    WriteInt32(rootId);
    WriteInt32(headerId);
    WriteInt32(1);  // major version
    WriteInt32(0);  // minor version
}

void NrbfWriter::WriteLibrary(int32_t libraryId, std::string_view name) {
    Record(NrbfRecord::BinaryLibrary);
    WriteInt32(libraryId);
    String(name);
}

void NrbfWriter::WriteClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                               std::span<const NrbfMemberType> members,
                                               int32_t libraryId) {
    Record(NrbfRecord::ClassWithMembersAndTypes);
    WriteInt32(objectId);
    String(className);
    WriteInt32(static_cast<int32_t>(members.size()));
    for (const NrbfMemberType& member : members)
        String(member.name);
    // Member data is grouped by kind: all names, then a binary type byte for each member, then a
    // primitive type byte for each. Merging the loops would interleave the groups and change the
    // stream.
    for (const NrbfMemberType& member : members) {
        Byte(static_cast<uint8_t>(member.isArray ? NrbfBinaryType::PrimitiveArray
                                                 : NrbfBinaryType::Primitive));
    }
    for (const NrbfMemberType& member : members)
        Byte(static_cast<uint8_t>(member.primitive));
    WriteInt32(libraryId);
}

// Shifting the unsigned bits puts the low byte first on any host: 1 becomes 01 00 00 00, and -1
// becomes FF FF FF FF.
void NrbfWriter::WriteInt32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        Byte(static_cast<uint8_t>(bits >> shift));
}

void NrbfWriter::WriteMemberReference(int32_t idRef) {
    Record(NrbfRecord::MemberReference);
    WriteInt32(idRef);
}

void NrbfWriter::WriteObjectNull() {
    Record(NrbfRecord::ObjectNull);
}

void NrbfWriter::WriteInt32Array(int32_t objectId, std::span<const int32_t> values) {
    Record(NrbfRecord::ArraySinglePrimitive);
    WriteInt32(objectId);
    WriteInt32(static_cast<int32_t>(values.size()));
    Byte(static_cast<uint8_t>(NrbfPrimitive::Int32));
    bytes_.reserve(bytes_.size() + values.size() * 4);
    for (int32_t value : values)
        WriteInt32(value);
}

void NrbfWriter::WriteMessageEnd() {
    Record(NrbfRecord::MessageEnd);
}

void NrbfWriter::Record(NrbfRecord record) {
    Byte(static_cast<uint8_t>(record));
}

void NrbfWriter::Byte(uint8_t value) {
    bytes_.push_back(value);
}

// Length-prefixed string: the UTF-8 byte count in 7-bit groups, low group first.
void NrbfWriter::String(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    // The high bit marks that another group follows. A length of 300 gives AC, then 300 >> 7 = 2
    // gives 02; an empty string is the single byte 00.
    while (length >= 0x80) {
        Byte(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace engine
