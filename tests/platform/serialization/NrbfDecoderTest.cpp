/*
 * Writes binary streams byte by byte with NrbfTestBytes and checks what NrbfDecoder makes of them.
 * Valid streams must give a document whose root members can be read by name; damaged ones must
 * give no document and an error naming the reason. Small builder functions produce the common
 * openings, and tests append the rest, so the order of the calls is the order of the bytes. Two
 * parameterized suites cover the kinds of root record and the kinds of damage, while separate
 * tests cover references, nesting and truncation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/serialization/NrbfDecoder.h"
#include "tests/platform/serialization/NrbfTestBytes.h"

namespace engine {
namespace {

// Returns an empty document after recording the decoder's error, because ASSERT_ can't be used in
// a function that returns a value.
NrbfDocument DecodeOrFail(const NrbfTestBytes& bytes) {
    NrbfDecodeResult result = NrbfDecoder::Decode(bytes.data);
    EXPECT_TRUE(result.document.has_value()) << result.error;
    return result.document.value_or(NrbfDocument{});
}

// A missing member or another kind gives [-999], which keeps it apart from a valid empty array.
std::vector<int32_t> Int32s(const NrbfValue* value) {
    if (value == nullptr || value->kind != NrbfKind::Int32Array) return {-999};
    return *value->int32s;
}

// Gives -999 for a missing member or one of another kind, a value the streams here don't contain.
int32_t Int32(const NrbfValue* value) {
    return value != nullptr && value->kind == NrbfKind::Int32 ? value->int32 : -999;
}

// A typed root "SaveData" with one Int32-array member "a"; its value follows.
NrbfTestBytes OneArrayRoot() {
    // Ids 1 and 2 are taken by the root and its library, so the tests number the objects they
    // append from 3.
    NrbfTestBytes bytes;
    bytes.Header(1).Library(2).U8(5).I32(1).Str("SaveData").I32(1).Str("a").U8(7).U8(8).I32(2);
    return bytes;
}

TEST(NrbfDecoder, ResolvesForwardReferencesToArraysWrittenAfterTheRoot) {
    NrbfTestBytes bytes;
    bytes.Header(1).Library(2);
    bytes.U8(5).I32(1).Str("SaveData").I32(3).Str("a").Str("n").Str("b");
    // One kind byte per member comes first, then one element or value type each; 8 is Int32 in all
    // three. The library id closes the class record.
    bytes.Raw({7, 0, 7}).Raw({8, 8, 8}).I32(2);
    // Values follow in member order: a and b only name ids 3 and 4, whose arrays come later, while
    // n = 42 stands inline. The decoder can't fill in a and b until it has read on.
    bytes.Reference(3).I32(42).Reference(4);
    bytes.Int32Array(3, {1, -2}).Int32Array(4, {}).End();

    const NrbfDocument document = DecodeOrFail(bytes);
    const NrbfObject& root = document.Root();
    EXPECT_EQ(root.Name(), "SaveData");
    EXPECT_EQ(Int32s(root.Member("a")), (std::vector<int32_t>{1, -2}));
    EXPECT_EQ(Int32(root.Member("n")), 42);
    EXPECT_EQ(Int32s(root.Member("b")), std::vector<int32_t>{});
    // An unknown name gives null and is no error, which is what the -999 helpers rely on.
    EXPECT_EQ(root.Member("missing"), nullptr);
}

// Ids and library names are whatever the writer chose; extra members of other kinds stay
// readable by kind and do not disturb the members around them.
TEST(NrbfDecoder, KeepsMembersOfEveryPrimitiveAndStringKind) {
    NrbfTestBytes bytes;
    // The class record must name the same ids again: 1000 as the root and 77 as its library.
    bytes.Header(1000).Library(77, "Whatever, Version=9.9.9.9");
    bytes.U8(5).I32(1000).Str("SaveData").I32(11);
    for (const char* name : {"text", "flag", "ratio", "big", "letter", "money", "bytes", "none",
                             "boxed", "copy", "n"}) {
        bytes.Str(name);
    }
    // One entry per member, in the order of the names above.
    bytes.Raw({1, 0, 0, 0, 0, 0, 7, 2, 2, 1, 0});  // binary types
    // Only seven entries for eleven members: the primitive ones and the byte array have one, while
    // text, none, boxed and copy (binary types 1 and 2) have none. An entry too many or too few
    // would shift all that follows.
    bytes.Raw({1, 6, 9, 3, 5, 2, 8});              // primitive types of the primitive members
    bytes.I32(77);
    bytes.U8(6).I32(1001).Str("hello");         // text
    bytes.U8(1);                                // flag
    bytes.Raw({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // ratio
    bytes.I32(-1).I32(-1);                      // big
    bytes.Raw({0xC3, 0xA9});                    // letter: a two-byte character
    bytes.Str("12.5");                          // money
    // Points forward to the array written after the root, whereas copy below points back to the
    // string already defined inside text.
    bytes.Reference(1002);                      // bytes
    bytes.U8(10);                               // none
    bytes.U8(8).U8(7).Raw({1, 0});              // boxed Int16
    bytes.Reference(1001);                      // copy
    bytes.I32(-7);                              // n
    bytes.U8(15).I32(1002).I32(3).U8(2).Raw({1, 2, 3}).End();

    const NrbfDocument document = DecodeOrFail(bytes);
    const NrbfObject& root = document.Root();
    ASSERT_EQ(root.values.size(), 11u);
    EXPECT_EQ(*root.Member("text")->text, "hello");
    EXPECT_EQ(*root.Member("copy")->text, "hello");
    EXPECT_EQ(root.Member("flag")->primitive, NrbfPrimitive::Boolean);
    EXPECT_EQ(root.Member("letter")->primitive, NrbfPrimitive::Char);
    EXPECT_EQ(root.Member("money")->primitive, NrbfPrimitive::Decimal);
    EXPECT_EQ(root.Member("bytes")->kind, NrbfKind::PrimitiveArray);
    EXPECT_EQ(root.Member("bytes")->primitive, NrbfPrimitive::Byte);
    EXPECT_EQ(root.Member("none")->kind, NrbfKind::Null);
    EXPECT_EQ(root.Member("boxed")->kind, NrbfKind::Primitive);
    EXPECT_EQ(root.Member("boxed")->primitive, NrbfPrimitive::Int16);
    // The last value has no marker before it, so reading -7 also shows that each earlier value
    // used up exactly its own bytes.
    EXPECT_EQ(Int32(root.Member("n")), -7);
}

// Holds the complete stream, built when the suite is instantiated, so the test body only decodes
// and compares.
struct RootRecordCase {
    const char* name;
    NrbfTestBytes bytes;
};

class NrbfRootRecord : public testing::TestWithParam<RootRecordCase> {};

// Each root record kind holds n = 5 and a = [4] (untyped members as records).
TEST_P(NrbfRootRecord, DecodesMembersOfTheRoot) {
    const NrbfDocument document = DecodeOrFail(GetParam().bytes);
    EXPECT_EQ(document.Root().Name(), "SaveData");
    EXPECT_EQ(Int32(document.Root().Member("n")), 5);
    EXPECT_EQ(Int32s(document.Root().Member("a")), std::vector<int32_t>{4});
}

// This record kind carries member types but no library id, so the values follow the types
// directly. n is inline, a is a reference to the array after the root.
NrbfTestBytes SystemTyped() {
    NrbfTestBytes b;
    b.Header(1).U8(4).I32(1).Str("SaveData").I32(2).Str("n").Str("a").Raw({0, 7, 8, 8});
    b.I32(5).Reference(2).Int32Array(2, {4}).End();
    return b;
}

// Both kinds leave out the member types, so each value must be a record that says what it is: n is
// written as 8 (a typed primitive), 8 (Int32), then 5. Only kind 3 ends with a library id.
NrbfTestBytes Untyped(bool system) {
    NrbfTestBytes b;
    b.Header(1).Library(3).U8(system ? 2 : 3).I32(1).Str("SaveData").I32(2).Str("a").Str("n");
    if (!system) b.I32(3);
    b.Reference(2).U8(8).U8(8).I32(5).Int32Array(2, {4}).End();
    return b;
}

// A BinaryArray record of rank 1, here inline as the member value.
NrbfTestBytes WithBinaryArray() {
    NrbfTestBytes b;
    b.Header(1).Library(2).U8(5).I32(1).Str("SaveData").I32(2).Str("a").Str("n");
    b.Raw({7, 0, 8, 8}).I32(2);
    // In order: record type, id 3, shape 0, rank 1, length 1, primitive elements, Int32, then the
    // single element 4. The last 5 is already the member n.
    b.U8(7).I32(3).U8(0).I32(1).I32(1).U8(0).U8(8).I32(4).I32(5).End();
    return b;
}

// A library record right before the member value that needs it.
NrbfTestBytes WithInlineLibrary() {
    NrbfTestBytes b;
    b.Header(1).U8(2).I32(1).Str("SaveData").I32(3).Str("a").Str("other").Str("n");
    b.Int32Array(2, {4});
    // Belongs to the member "other": the library record takes no member's place, but it must come
    // before the class record that names library 9. That class has no members, so n follows at
    // once.
    b.Library(9).U8(5).I32(7).Str("Other").I32(0).I32(9);
    b.U8(8).U8(8).I32(5).End();
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NrbfRootRecord,
    testing::Values(RootRecordCase{"SystemClassWithMembersAndTypes", SystemTyped()},
                    RootRecordCase{"ClassWithMembers", Untyped(false)},
                    RootRecordCase{"SystemClassWithMembers", Untyped(true)},
                    RootRecordCase{"BinaryArray", WithBinaryArray()},
                    RootRecordCase{"InlineLibrary", WithInlineLibrary()}),
    [](const testing::TestParamInfo<RootRecordCase>& param) { return param.param.name; });

TEST(NrbfDecoder, DecodesNestedObjectsAndClassRecordsThatReuseMetadata) {
    NrbfTestBytes bytes;
    bytes.Header(1).Library(2);
    bytes.U8(5).I32(1).Str("Holder").I32(2).Str("first").Str("second").Raw({4, 4});
    // Each class-typed member declares its class name and library here; the third 2 is the library
    // of Holder itself. No values have been written yet.
    bytes.Str("Item").I32(2).Str("Item").I32(2).I32(2);
    bytes.U8(5).I32(5).Str("Item").I32(1).Str("n").U8(0).U8(8).I32(2).I32(11);
    // The second object has id 6 and borrows the name, members and types of object 5, so only its
    // value 12 follows.
    bytes.U8(1).I32(6).I32(5).I32(12).End();

    const NrbfDocument document = DecodeOrFail(bytes);
    const NrbfValue* first = document.Root().Member("first");
    const NrbfValue* second = document.Root().Member("second");
    ASSERT_EQ(first->kind, NrbfKind::Object);
    ASSERT_EQ(second->kind, NrbfKind::Object);
    // An object member holds only an id; the object itself is looked up in the document's classes.
    EXPECT_EQ(document.classes.at(first->objectId).Name(), "Item");
    EXPECT_EQ(Int32(document.classes.at(first->objectId).Member("n")), 11);
    EXPECT_EQ(document.classes.at(second->objectId).Name(), "Item");
    EXPECT_EQ(Int32(document.classes.at(second->objectId).Member("n")), 12);
}

TEST(NrbfDecoder, RejectsEveryTruncationOfAValidStream) {
    NrbfTestBytes bytes = OneArrayRoot();
    bytes.Reference(3).Int32Array(3, {1, 2, 3}).End();
    // Shows that the whole stream decodes, so the failures below come from the missing bytes
    // alone.
    ASSERT_TRUE(NrbfDecoder::Decode(bytes.data).document.has_value());
    // Runs from the empty stream up to all but the last byte, so even a stream that lacks only its
    // end marker must be refused.
    for (size_t length = 0; length < bytes.data.size(); ++length) {
        const std::vector<uint8_t> prefix(bytes.data.begin(), bytes.data.begin() + length);
        EXPECT_FALSE(NrbfDecoder::Decode(prefix).document.has_value()) << "length " << length;
    }
}

struct DamagedCase {
    const char* name;
    NrbfTestBytes bytes;
    const char* error;  // part of the reason
};

class NrbfDamaged : public testing::TestWithParam<DamagedCase> {};

// Looks for a part of the message only, so wording around it may change, but the reason and its
// numbers must stay.
TEST_P(NrbfDamaged, IsRejectedWithItsReason) {
    const NrbfDecodeResult result = NrbfDecoder::Decode(GetParam().bytes.data);
    EXPECT_FALSE(result.document.has_value());
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

// Each object's only member is the next object, and the innermost holds null. The stream is
// otherwise complete, so depth is the only reason to refuse it.
NrbfTestBytes Deeply(int levels) {
    NrbfTestBytes b;
    b.Header(1);
    for (int id = 1; id <= levels; ++id)
        b.U8(2).I32(id).Str("N").I32(1).Str("child");
    return b.U8(10).End();
}

// Takes the first stream by value, so the extended copy is returned and the caller's stream stays
// as it was.
NrbfTestBytes Then(NrbfTestBytes bytes, const NrbfTestBytes& more) {
    bytes.data.insert(bytes.data.end(), more.data.begin(), more.data.end());
    return bytes;
}

// Starts an empty stream to chain calls on within one expression, as the table below needs.
NrbfTestBytes B() {
    return NrbfTestBytes{};
}

// A typed root "S" with one primitive member of the given type code.
NrbfTestBytes PrimitiveMember(uint8_t primitive) {
    NrbfTestBytes b;
    b.Header(1).Library(2).U8(5).I32(1).Str("S").I32(1).Str("x").U8(0).U8(primitive);
    return b;
}

// Declared sizes must be checked against the bytes left: ShortArray promises two Int32 values, 8
// bytes, and has 4. String lengths carry seven bits per byte, lowest first: four 0xFF bytes give
// 28 set bits and 0x07 adds three, making 2147483647, while 0x0F goes past the Int32 range and a
// sixth byte is refused. Objects share one set of ids with the root, so an array numbered 1 is a
// duplicate.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NrbfDamaged,
    testing::Values(
        DamagedCase{"Empty", B(), "empty"},
        DamagedCase{"NoHeader", B().U8(5).I32(1), "does not start with a header"},
        DamagedCase{"ShortHeader", B().U8(0).I32(1).I32(-1), "ends early"},
        DamagedCase{"Version", B().U8(0).I32(1).I32(-1).I32(2).I32(0), "format version 2.0"},
        DamagedCase{"NoMessageEnd", Then(OneArrayRoot(), B().Reference(3).Int32Array(3, {1})),
                    "before its message-end"},
        DamagedCase{"UnknownRecord", B().Header().U8(99), "unexpected record type 99"},
        DamagedCase{"MethodCall", B().Header().U8(21), "unexpected record type 21"},
        DamagedCase{"ObjectArray", B().Header().U8(16).I32(2).I32(0), "record type 16"},
        DamagedCase{"TopLevelReference", B().Header().Reference(1).End(), "record type 9"},
        DamagedCase{"HostileArrayLength",
                    Then(OneArrayRoot(), B().Reference(3).U8(15).I32(3).I32(INT32_MAX).U8(8)),
                    "array of 2147483647 elements does not fit"},
        DamagedCase{"ShortArray",
                    Then(OneArrayRoot(), B().Reference(3).U8(15).I32(3).I32(2).U8(8).I32(1)),
                    "does not fit"},
        DamagedCase{"NegativeArrayLength",
                    Then(OneArrayRoot(), B().Reference(3).U8(15).I32(3).I32(-1).U8(8)),
                    "negative array length"},
        DamagedCase{"HostileMemberCount",
                    B().Header().Library(2).U8(5).I32(1).Str("S").I32(INT32_MAX),
                    "member count 2147483647 does not fit"},
        DamagedCase{"NegativeMemberCount", B().Header().Library(2).U8(5).I32(1).Str("S").I32(-3),
                    "negative member count"},
        DamagedCase{"HostileStringLength",
                    B().Header().U8(12).I32(2).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
                    "string of 2147483647 bytes does not fit"},
        DamagedCase{"StringLengthOutOfRange",
                    B().Header().U8(12).I32(2).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "out of range"},
        DamagedCase{"StringLengthTooLong",
                    B().Header().U8(12).I32(2).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
                    "longer than five bytes"},
        DamagedCase{"UndefinedReference", Then(OneArrayRoot(), B().Reference(3).End()),
                    "refers to object 3"},
        DamagedCase{"DuplicateObject",
                    Then(OneArrayRoot(), B().Reference(3).Int32Array(3, {}).Int32Array(3, {})),
                    "object 3 is defined twice"},
        DamagedCase{"ArrayIdOfTheRoot", Then(OneArrayRoot(), B().Reference(1).Int32Array(1, {})),
                    "object 1 is defined twice"},
        DamagedCase{"UndefinedLibrary", B().Header().U8(5).I32(1).Str("S").I32(0).I32(2).End(),
                    "names library 2"},
        DamagedCase{"DuplicateLibrary", B().Header().Library(2).Library(2),
                    "library 2 is defined twice"},
        DamagedCase{"UnknownMetadata", B().Header().U8(1).I32(1).I32(9), "unknown class 9"},
        DamagedCase{"PrimitiveCode4", PrimitiveMember(4), "unknown primitive type 4"},
        DamagedCase{"PrimitiveString", PrimitiveMember(18), "unknown primitive type 18"},
        DamagedCase{"MalformedChar", Then(PrimitiveMember(3), B().I32(2).U8(0xFF)),
                    "malformed character"},
        DamagedCase{"UnknownMemberType",
                    B().Header().Library(2).U8(5).I32(1).Str("S").I32(1).Str("x").U8(8),
                    "unknown member type 8"},
        DamagedCase{"NullMultipleAsMember", Then(OneArrayRoot(), B().U8(13).U8(1).End()),
                    "record type 13 for a member value"},
        DamagedCase{"RankTwo",
                    Then(OneArrayRoot(), B().U8(7).I32(3).U8(2).I32(2).I32(1).I32(1).U8(0).U8(8)),
                    "array shape 2"},
        DamagedCase{"RankTwoSingleShape",
                    Then(OneArrayRoot(), B().U8(7).I32(3).U8(0).I32(2).I32(1).I32(1).U8(0).U8(8)),
                    "array rank 2"},
        DamagedCase{"ArrayOfStrings",
                    Then(OneArrayRoot(), B().U8(7).I32(3).U8(0).I32(1).I32(1).U8(1)),
                    "element type 1"},
        DamagedCase{"RootIsAnArray", B().Header(3).Int32Array(3, {1}).End(),
                    "root object 3 is not a class object"},
        DamagedCase{"DeepNesting", Deeply(1000), "nest too deeply"}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

}  // namespace
}  // namespace engine
