/*
 * Decodes an MS-NRBF stream, the .NET binary serialization format, into class objects and their
 * member values. Run reads the header and then top-level records up to the message end, while
 * ReadValue and ReadClass descend into values nested inside members. Class layouts are remembered
 * by object id so that later records can reuse them, and member references are queued and filled
 * in after the last record, since they may point forward. The readers share one forward-moving
 * position and return false on failure; the first error is kept, and Decode hands back either a
 * document or that error.
 */
#include "platform/serialization/NrbfDecoder.h"

#include <exception>
#include <unordered_set>
#include <utility>

namespace engine {
namespace {

// Deeper nesting than any save needs; it bounds the recursion of inline class records.
constexpr int kMaxDepth = 32;

// primitive is filled in for Primitive and PrimitiveArray members; for the other kinds it stays
// Null.
struct MemberType {
    NrbfBinaryType binary = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::Null;
};

// What a class record declares, kept for the ClassWithId records that reuse it.
struct ClassLayout {
    // Shared with each decoded object that uses the layout, so the member names are stored once
    // per declaration.
    std::shared_ptr<const NrbfClassInfo> info;
    bool typed = false;
    std::vector<MemberType> types;  // empty when untyped
};

// A member reference, resolved once every object of the stream is known.
struct PendingReference {
    // The object id of the class record that holds the member, not the id of its layout; member is
    // the index into that object's values.
    int32_t classId = 0;
    size_t member = 0;
    int32_t target = 0;
};

// Accepts 1 to 3 and 5 to 16. Checking here, before the cast to NrbfPrimitive, keeps codes without
// an inline value away from MinimumSize and ReadPrimitive.
bool IsPrimitive(uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

bool IsClassRecord(NrbfRecord record) {
    switch (record) {
        case NrbfRecord::ClassWithId:
        case NrbfRecord::SystemClassWithMembers:
        case NrbfRecord::ClassWithMembers:
        case NrbfRecord::SystemClassWithMembersAndTypes:
        case NrbfRecord::ClassWithMembersAndTypes:
            return true;
        default:
            return false;
    }
}

// The fewest bytes one value takes; Char and Decimal vary in size.
size_t MinimumSize(NrbfPrimitive primitive) {
    // Apart from Char and Decimal these are exact sizes, and ReadPrimitive relies on that to skip
    // a value. A wrong size here would shift the reading of everything after it.
    switch (primitive) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte:
        case NrbfPrimitive::Char:
        case NrbfPrimitive::Decimal:
            return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        default:
            return 8;
    }
}

// Extra bytes after the lead byte of a UTF-8 character, or -1 for a bad lead byte.
int Utf8Continuations(uint8_t lead) {
    // The leading bits give the length: 0xC3 masked with 0xE0 is 0xC0, so one byte follows. 0x80
    // to 0xBF, which are continuation bytes themselves, match no test and give -1.
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

// Reads one stream and is then done with. It does not own the bytes, which must outlive it.
class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Run(NrbfDocument& document);
    const std::string& Error() const { return error_; }

private:
    // Cannot wrap around, because each advance of position_ is checked against this value first.
    size_t Remaining() const { return bytes_.size() - position_; }
    bool Fail(const std::string& message);
    bool ReadByte(uint8_t& out);
    bool ReadInt32(int32_t& out);
    bool ReadCount(int32_t& out, size_t bytesEach, const char* what);
    bool ReadStringLength(size_t& out);
    bool ReadString(std::string& out);
    bool SkipString();
    bool Skip(size_t count);
    bool ReadPrimitiveCode(NrbfPrimitive& out);

    bool ReadHeader();
    bool ReadTopLevelRecord(bool& ended);
    bool ReadLibrary();
    bool ReadKnownLibrary();
    bool ReadValueRecord(int depth, NrbfValue& out, int32_t classId, size_t member);
    bool ReadValue(NrbfRecord record, int depth, NrbfValue& out, int32_t classId, size_t member);
    bool ReadClass(NrbfRecord record, int depth, NrbfValue& out);
    bool ReadLayout(NrbfRecord record, int32_t& objectId,
                    std::shared_ptr<const ClassLayout>& layout);
    bool ReadClassInfo(int32_t& objectId, NrbfClassInfo& info);
    bool ReadMemberTypes(size_t count, std::vector<MemberType>& types);
    bool ReadMembers(int32_t objectId, std::shared_ptr<const ClassLayout> layout, int depth);
    bool ReadPrimitive(NrbfPrimitive primitive, NrbfValue& out);
    bool ReadArraySinglePrimitive(NrbfValue& out);
    bool ReadBinaryArray(NrbfValue& out);
    bool ReadArrayElements(int32_t objectId, int32_t length, NrbfPrimitive primitive,
                           NrbfValue& out);
    bool ReadObjectString(NrbfValue& out);
    bool Define(int32_t objectId, const NrbfValue& value);
    bool ResolveReferences();

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    std::string error_;
    int32_t rootId_ = 0;
    std::unordered_set<int32_t> libraries_;
    // Keyed by the object id of the record that declared the members, which is the id a
    // ClassWithId record names.
    std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    // Strings, arrays and class objects share this one id space. For a class object the value
    // holds just its kind and id; its members are in classes_.
    std::unordered_map<int32_t, NrbfValue> objects_;
    // Points into the document given to Run, so it is valid only while Run works on that document.
    std::unordered_map<int32_t, NrbfObject>* classes_ = nullptr;
    std::vector<PendingReference> pending_;
};

// Expects an empty document. When it returns false the document may be partly filled, and Decode
// drops it.
bool Decoder::Run(NrbfDocument& document) {
    classes_ = &document.classes;
    if (bytes_.empty()) return Fail("the stream is empty");
    if (!ReadHeader()) return false;
    for (bool ended = false; !ended;) {
        if (!ReadTopLevelRecord(ended)) return false;
    }
    if (!ResolveReferences()) return false;
    // A root that is a string or an array, or an id that was never defined, is refused here, so
    // rootId can be looked up in classes after success.
    if (!document.classes.contains(rootId_)) {
        return Fail("the root object " + std::to_string(rootId_) + " is not a class object");
    }
    document.rootId = rootId_;
    return true;
}

bool Decoder::Fail(const std::string& message) {
    // Later calls leave the first message in place, so the caller sees the original cause. The
    // position is where reading stood, which is after the offending field if that had already been
    // read.
    if (error_.empty()) error_ = message + " (at byte " + std::to_string(position_) + ")";
    return false;
}

bool Decoder::ReadByte(uint8_t& out) {
    if (Remaining() < 1) return Fail("the stream ends early");
    out = bytes_[position_++];
    return true;
}

bool Decoder::ReadInt32(int32_t& out) {
    if (Remaining() < 4) return Fail("the stream ends early");
    // Assembled in unsigned arithmetic, low byte first, so the result does not depend on the byte
    // order of the machine. The bytes FE FF FF FF give 0xFFFFFFFE, which is -2.
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(bytes_[position_++]) << (8 * i);
    out = static_cast<int32_t>(bits);
    return true;
}

// A count of items that each take at least bytesEach bytes of what follows.
bool Decoder::ReadCount(int32_t& out, size_t bytesEach, const char* what) {
    if (!ReadInt32(out)) return false;
    if (out < 0) return Fail(std::string("negative ") + what + " count");
    // Dividing avoids the overflow that multiplying the count could cause; bytesEach must not be
    // 0. With 20 bytes left and 1 byte each, a count of 21 fails before the caller allocates for
    // it.
    if (static_cast<size_t>(out) > Remaining() / bytesEach) {
        return Fail(std::string(what) + " count " + std::to_string(out) +
                    " does not fit in the remaining " + std::to_string(Remaining()) + " bytes");
    }
    return true;
}

// The 7-bit-group length of a length-prefixed string: at most five bytes, at most 2^31-1.
bool Decoder::ReadStringLength(size_t& out) {
    // Five groups of 7 bits can fill 35 bits, so the sum is kept in 64 bits and checked against
    // the limit afterwards.
    uint64_t length = 0;
    for (int group = 0; group < 5; ++group) {
        uint8_t byte = 0;
        if (!ReadByte(byte)) return false;
        // The low group comes first and the top bit says that another follows: AC 02 gives 0x2C +
        // (2 << 7) = 44 + 256 = 300.
        length |= static_cast<uint64_t>(byte & 0x7F) << (7 * group);
        if ((byte & 0x80) == 0) {
            if (length > 0x7FFFFFFF) return Fail("string length out of range");
            if (length > Remaining()) {
                return Fail("string of " + std::to_string(length) +
                            " bytes does not fit in the remaining " + std::to_string(Remaining()) +
                            " bytes");
            }
            out = static_cast<size_t>(length);
            return true;
        }
    }
    // Reached when the fifth byte still announces another group.
    return Fail("string length longer than five bytes");
}

bool Decoder::ReadString(std::string& out) {
    size_t length = 0;
    if (!ReadStringLength(length)) return false;
    // ReadStringLength has checked the length against the remaining bytes, so the copy stays
    // inside the span.
    out.assign(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    return true;
}

bool Decoder::SkipString() {
    size_t length = 0;
    return ReadStringLength(length) && Skip(length);
}

bool Decoder::Skip(size_t count) {
    if (count > Remaining()) return Fail("the stream ends early");
    position_ += count;
    return true;
}

bool Decoder::ReadPrimitiveCode(NrbfPrimitive& out) {
    uint8_t code = 0;
    if (!ReadByte(code)) return false;
    // Callers can rely on the code being one that ReadPrimitive knows how to size.
    if (!IsPrimitive(code)) return Fail("unknown primitive type " + std::to_string(code));
    out = static_cast<NrbfPrimitive>(code);
    return true;
}

bool Decoder::ReadHeader() {
    uint8_t code = 0;
    int32_t headerId = 0;
    int32_t major = 0;
    int32_t minor = 0;
    if (!ReadByte(code)) return false;
    if (code != static_cast<uint8_t>(NrbfRecord::SerializedStreamHeader)) {
        return Fail("not an MS-NRBF stream: it does not start with a header record");
    }
    // The four fields must be read in this order. headerId is read just to move past it, while
    // rootId_ is kept for the check at the end of Run.
    if (!ReadInt32(rootId_) || !ReadInt32(headerId) || !ReadInt32(major) || !ReadInt32(minor)) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return Fail("unsupported format version " + std::to_string(major) + "." +
                    std::to_string(minor));
    }
    return true;
}

bool Decoder::ReadTopLevelRecord(bool& ended) {
    if (Remaining() == 0) return Fail("the stream ends before its message-end record");
    uint8_t code = 0;
    if (!ReadByte(code)) return false;
    const auto record = static_cast<NrbfRecord>(code);
    // The value itself is not needed at this level: Define and ReadMembers have stored the object
    // by its id, where references find it.
    NrbfValue ignored;
    switch (record) {
        case NrbfRecord::MessageEnd:
            // Ends the loop in Run; bytes after this record are not looked at.
            ended = true;
            return true;
        case NrbfRecord::BinaryLibrary:
            return ReadLibrary();
        case NrbfRecord::BinaryObjectString:
        case NrbfRecord::BinaryArray:
        case NrbfRecord::ArraySinglePrimitive:
            // The zeros for class id and member are never used, because they matter to
            // MemberReference alone and that record is refused at top level.
            return ReadValue(record, 0, ignored, 0, 0);
        default:
            if (IsClassRecord(record)) return ReadClass(record, 0, ignored);
            return Fail("unexpected record type " + std::to_string(code));
    }
}

bool Decoder::ReadLibrary() {
    int32_t libraryId = 0;
    // The library name is skipped; its id is enough for the check in ReadKnownLibrary.
    if (!ReadInt32(libraryId) || !SkipString()) return false;
    if (!libraries_.insert(libraryId).second) {
        return Fail("library " + std::to_string(libraryId) + " is defined twice");
    }
    return true;
}

bool Decoder::ReadKnownLibrary() {
    int32_t libraryId = 0;
    if (!ReadInt32(libraryId)) return false;
    if (!libraries_.contains(libraryId)) {
        return Fail("a class names library " + std::to_string(libraryId) +
                    ", which is not defined before it");
    }
    return true;
}

// A member value written as a record; library records may come first.
bool Decoder::ReadValueRecord(int depth, NrbfValue& out, int32_t classId, size_t member) {
    uint8_t code = 0;
    if (!ReadByte(code)) return false;
    // A loop, since several library records may stand before the value they serve.
    while (code == static_cast<uint8_t>(NrbfRecord::BinaryLibrary)) {
        if (!ReadLibrary() || !ReadByte(code)) return false;
    }
    return ReadValue(static_cast<NrbfRecord>(code), depth, out, classId, member);
}

bool Decoder::ReadValue(NrbfRecord record, int depth, NrbfValue& out, int32_t classId,
                        size_t member) {
    NrbfPrimitive primitive = NrbfPrimitive::Null;
    switch (record) {
        case NrbfRecord::ObjectNull:
            out = NrbfValue{};
            return true;
        case NrbfRecord::MemberReference:
            // The member reads as null until ResolveReferences puts the target's value in its
            // place.
            out = NrbfValue{};
            // Queued before the target id is read. If that read fails the whole decode fails, so
            // the entry with target 0 is never resolved.
            pending_.push_back({classId, member, 0});
            return ReadInt32(pending_.back().target);
        case NrbfRecord::MemberPrimitiveTyped:
            // Here the type code stands in the stream before the value, unlike typed members,
            // whose code comes from the layout.
            return ReadPrimitiveCode(primitive) && ReadPrimitive(primitive, out);
        case NrbfRecord::BinaryObjectString:
            return ReadObjectString(out);
        case NrbfRecord::ArraySinglePrimitive:
            return ReadArraySinglePrimitive(out);
        case NrbfRecord::BinaryArray:
            return ReadBinaryArray(out);
        default:
            if (IsClassRecord(record)) return ReadClass(record, depth, out);
            return Fail("unexpected record type " + std::to_string(static_cast<int>(record)) +
                        " for a member value");
    }
}

bool Decoder::ReadClass(NrbfRecord record, int depth, NrbfValue& out) {
    // Top-level records have depth 0 and ReadMembers adds 1 for each level, so depths 0 to 31 are
    // accepted and the 33rd nested class record fails.
    if (depth >= kMaxDepth) return Fail("records nest too deeply");
    int32_t objectId = 0;
    std::shared_ptr<const ClassLayout> layout;
    if (!ReadLayout(record, objectId, layout)) return false;
    out = NrbfValue{.kind = NrbfKind::Object, .objectId = objectId};
    // Must come before the two maps are filled: their emplace would silently keep the old entry
    // for a repeated id, whereas Define reports it.
    if (!Define(objectId, out)) return false;
    // Registered before the members are read, so that a member holding another object of the same
    // class, such as the next node of a list, can already reuse this layout.
    if (record != NrbfRecord::ClassWithId) layouts_.emplace(objectId, layout);
    return ReadMembers(objectId, std::move(layout), depth);
}

bool Decoder::ReadLayout(NrbfRecord record, int32_t& objectId,
                         std::shared_ptr<const ClassLayout>& layout) {
    // This record carries just its own id and the id of an earlier declaration, so there are no
    // names, types or library to read.
    if (record == NrbfRecord::ClassWithId) {
        int32_t metadataId = 0;
        if (!ReadInt32(objectId) || !ReadInt32(metadataId)) return false;
        const auto found = layouts_.find(metadataId);
        if (found == layouts_.end()) {
            return Fail("a class record reuses the members of unknown class " +
                        std::to_string(metadataId));
        }
        layout = found->second;
        return true;
    }
    auto info = std::make_shared<NrbfClassInfo>();
    auto fresh = std::make_shared<ClassLayout>();
    if (!ReadClassInfo(objectId, *info)) return false;
    fresh->typed = record == NrbfRecord::SystemClassWithMembersAndTypes ||
                   record == NrbfRecord::ClassWithMembersAndTypes;
    // The types come before the library id in the stream, so these two steps cannot be swapped.
    // System class records have no library id.
    if (fresh->typed && !ReadMemberTypes(info->memberNames.size(), fresh->types)) return false;
    const bool hasLibrary =
        record == NrbfRecord::ClassWithMembers || record == NrbfRecord::ClassWithMembersAndTypes;
    if (hasLibrary && !ReadKnownLibrary()) return false;
    fresh->info = std::move(info);
    layout = std::move(fresh);
    return true;
}

bool Decoder::ReadClassInfo(int32_t& objectId, NrbfClassInfo& info) {
    int32_t count = 0;
    // A name takes at least its length byte, so a count larger than the remaining bytes is refused
    // before the resize below.
    if (!ReadInt32(objectId) || !ReadString(info.name) || !ReadCount(count, 1, "member")) {
        return false;
    }
    info.memberNames.resize(static_cast<size_t>(count));
    for (std::string& name : info.memberNames) {
        if (!ReadString(name)) return false;
    }
    return true;
}

bool Decoder::ReadMemberTypes(size_t count, std::vector<MemberType>& types) {
    if (count > Remaining()) return Fail("the stream ends inside the member types");
    types.resize(count);
    // The stream holds all the type codes first and the details after them, hence two loops. For
    // an Int32, a string and an Int32 array the bytes are 0 1 7, then 8 8: the string adds no
    // detail.
    for (MemberType& type : types) {
        uint8_t code = 0;
        if (!ReadByte(code)) return false;
        // PrimitiveArray is the highest code, so this check lets the cast below yield known types
        // alone.
        if (code > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray)) {
            return Fail("unknown member type " + std::to_string(code));
        }
        type.binary = static_cast<NrbfBinaryType>(code);
    }
    for (MemberType& type : types) {
        int32_t libraryId = 0;
        switch (type.binary) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                if (!ReadPrimitiveCode(type.primitive)) return false;
                break;
            case NrbfBinaryType::SystemClass:
                if (!SkipString()) return false;
                break;
            case NrbfBinaryType::Class:
                // The class name and library id are read past to stay in step with the stream; the
                // library check is made on the class record itself.
                if (!SkipString() || !ReadInt32(libraryId)) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

// Every member value takes at least one byte, so the count is checked before allocating.
bool Decoder::ReadMembers(int32_t objectId, std::shared_ptr<const ClassLayout> layout, int depth) {
    const size_t count = layout->info->memberNames.size();
    if (count > Remaining()) return Fail("the stream ends inside the member values");
    NrbfObject object;
    object.values.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // A typed primitive is written as bare bytes with no record code. Everything else,
        // including a number in an untyped class, starts with a record code and goes through
        // ReadValueRecord.
        const bool inlined = layout->typed && layout->types[i].binary == NrbfBinaryType::Primitive;
        const bool read = inlined ? ReadPrimitive(layout->types[i].primitive, object.values[i])
                                  : ReadValueRecord(depth + 1, object.values[i], objectId, i);
        if (!read) return false;
    }
    object.info = layout->info;
    // Stored only when complete, so objects nested in the members are stored before this one. The
    // parent's value keeps the nested object's id, which is looked up in the document's classes.
    classes_->emplace(objectId, std::move(object));
    return true;
}

bool Decoder::ReadPrimitive(NrbfPrimitive primitive, NrbfValue& out) {
    // Int32 is the one primitive whose value is kept; for the others the result records the type
    // and the bytes are skipped.
    if (primitive == NrbfPrimitive::Int32) {
        out = NrbfValue{.kind = NrbfKind::Int32};
        return ReadInt32(out.int32);
    }
    out = NrbfValue{.kind = NrbfKind::Primitive, .primitive = primitive};
    // A Decimal is written as text with a length prefix, so it is skipped like a string.
    if (primitive == NrbfPrimitive::Decimal) return SkipString();
    if (primitive != NrbfPrimitive::Char) return Skip(MinimumSize(primitive));
    // A Char is one UTF-8 character of 1 to 4 bytes. With lead byte 0xE2 two more are skipped.
    uint8_t lead = 0;
    if (!ReadByte(lead)) return false;
    const int continuations = Utf8Continuations(lead);
    if (continuations < 0) return Fail("malformed character");
    return Skip(static_cast<size_t>(continuations));
}

bool Decoder::ReadArraySinglePrimitive(NrbfValue& out) {
    int32_t objectId = 0;
    int32_t length = 0;
    NrbfPrimitive primitive = NrbfPrimitive::Null;
    // The && chain fixes the order in which the fields are read: id, length, element type,
    // elements.
    return ReadInt32(objectId) && ReadInt32(length) && ReadPrimitiveCode(primitive) &&
           ReadArrayElements(objectId, length, primitive, out);
}

// Only single-dimension arrays of primitives with a zero lower bound.
bool Decoder::ReadBinaryArray(NrbfValue& out) {
    int32_t objectId = 0;
    uint8_t shape = 0;
    int32_t rank = 0;
    int32_t length = 0;
    uint8_t elementType = 0;
    NrbfPrimitive primitive = NrbfPrimitive::Null;
    if (!ReadInt32(objectId) || !ReadByte(shape)) return false;
    // Shape 0 is the plain single-dimension array. The other shapes may carry lower bounds, which
    // would have to be read before the element type.
    if (shape != 0) return Fail("array shape " + std::to_string(shape) + " is not supported");
    if (!ReadInt32(rank)) return false;
    if (rank != 1) return Fail("array rank " + std::to_string(rank) + " is not supported");
    // With rank 1 there is exactly one length.
    if (!ReadInt32(length) || !ReadByte(elementType)) return false;
    if (elementType != static_cast<uint8_t>(NrbfBinaryType::Primitive)) {
        return Fail("arrays of element type " + std::to_string(elementType) + " are not supported");
    }
    return ReadPrimitiveCode(primitive) && ReadArrayElements(objectId, length, primitive, out);
}

bool Decoder::ReadArrayElements(int32_t objectId, int32_t length, NrbfPrimitive primitive,
                                NrbfValue& out) {
    if (length < 0) return Fail("negative array length");
    // Bounds the allocation below by the size of the input: with 40 bytes left, 10 Int32 elements
    // pass and 11 fail. For Char and Decimal the minimum is 1 byte, so the reads themselves catch
    // a longer shortfall.
    if (static_cast<size_t>(length) > Remaining() / MinimumSize(primitive)) {
        return Fail("an array of " + std::to_string(length) +
                    " elements does not fit in the remaining " + std::to_string(Remaining()) +
                    " bytes");
    }
    if (primitive == NrbfPrimitive::Int32) {
        auto values = std::make_shared<std::vector<int32_t>>(static_cast<size_t>(length));
        for (int32_t& value : *values) {
            if (!ReadInt32(value)) return false;
        }
        out = NrbfValue{.kind = NrbfKind::Int32Array, .int32s = std::move(values)};
    } else {
        // One scratch value serves all elements, since their contents are not kept. They are
        // passed one at a time because Char and Decimal differ in length from element to element.
        NrbfValue element;
        for (int32_t i = 0; i < length; ++i) {
            if (!ReadPrimitive(primitive, element)) return false;
        }
        out = NrbfValue{.kind = NrbfKind::PrimitiveArray, .primitive = primitive};
    }
    // Defined after the elements, once out is complete, because objects_ stores a copy of it.
    return Define(objectId, out);
}

bool Decoder::ReadObjectString(NrbfValue& out) {
    int32_t objectId = 0;
    // Held by shared pointer, so the copy in objects_ and the members that refer to it share one
    // text.
    auto text = std::make_shared<std::string>();
    if (!ReadInt32(objectId) || !ReadString(*text)) return false;
    out = NrbfValue{.kind = NrbfKind::String, .text = std::move(text)};
    return Define(objectId, out);
}

bool Decoder::Define(int32_t objectId, const NrbfValue& value) {
    // emplace does not overwrite, so a repeated id is noticed whichever kinds of object are
    // involved.
    if (!objects_.emplace(objectId, value).second) {
        return Fail("object " + std::to_string(objectId) + " is defined twice");
    }
    return true;
}

bool Decoder::ResolveReferences() {
    for (const PendingReference& reference : pending_) {
        const auto target = objects_.find(reference.target);
        if (target == objects_.end()) {
            return Fail("a member refers to object " + std::to_string(reference.target) +
                        ", which is not in the stream");
        }
        // Both lookups hold because a class object with all its values has been stored for each
        // queued reference by the time Run gets here. A class target is copied as kind and id, so
        // objects that refer to each other in a circle cause no endless copying.
        classes_->at(reference.classId).values[reference.member] = target->second;
    }
    return true;
}

}  // namespace

// Returns the first member with exactly this name, or null if there is none. The pointer leads
// into values, so it lasts only as long as this object and its values stay in place. It needs info
// to be set, as ReadMembers does.
const NrbfValue* NrbfObject::Member(std::string_view name) const {
    for (size_t i = 0; i < info->memberNames.size(); ++i) {
        if (info->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

NrbfDecodeResult NrbfDecoder::Decode(std::span<const uint8_t> bytes) noexcept {
    NrbfDecodeResult result;
    try {
        // A new decoder and document for each call, so nothing carries over from one stream to the
        // next.
        Decoder decoder(bytes);
        NrbfDocument document;
        if (decoder.Run(document)) {
            // Handed over only after full success; on failure the partly filled document goes away
            // with this block and the result carries the message.
            result.document = std::move(document);
        } else {
            result.error = decoder.Error();
        }
    } catch (const std::exception&) {  // only an allocation can throw
        // Cleared so that a result with an error never also holds a document.
        result.document.reset();
        result.error = "out of memory";
    }
    return result;
}

}  // namespace engine
