/*
 * Pins the exact bytes NrbfWriter emits against literals written out by hand. The first test
 * writes one small stream from header to end and compares it whole, so a change in the order,
 * width or byte order of a field shows up. The second looks only at the size and length prefix of
 * a long string.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/serialization/NrbfWriter.h"

namespace engine {
namespace {

TEST(NrbfWriter, WritesEachRecordInTheFormatLayout) {
    const std::array<NrbfMemberType, 2> members = {{
        {"x", false, NrbfPrimitive::Int32},
        {"v", true, NrbfPrimitive::Int32},
    }};
    NrbfWriter writer;
    writer.WriteHeader(1, -1);
    writer.WriteLibrary(2, "L");
    writer.WriteClassWithMembersAndTypes(1, "P", members, 2);
    // The values follow the order of members: x is written inline as four bytes, v as a reference
    // to the array that comes later under id 3.
    writer.WriteInt32(-2);
    writer.WriteMemberReference(3);
    writer.WriteObjectNull();
    // Four different bytes and a lone top bit: a swapped byte order cannot pass.
    writer.WriteInt32Array(3, std::array<int32_t, 2>{0x01020304, INT32_MIN});
    writer.WriteMessageEnd();

    const std::vector<uint8_t> expected = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // header: root 1, header -1
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // version 1.0
        0x0C, 0x02, 0x00, 0x00, 0x00, 0x01, 'L',               // library 2 "L"
        0x05, 0x01, 0x00, 0x00, 0x00, 0x01, 'P',               // class 1 "P"
        0x02, 0x00, 0x00, 0x00, 0x01, 'x',  0x01, 'v',         // two members
        0x00, 0x07, 0x08, 0x08,                                // primitive, primitive array; Int32
        0x02, 0x00, 0x00, 0x00,                                // library 2
        0xFE, 0xFF, 0xFF, 0xFF,                                // x = -2
        0x09, 0x03, 0x00, 0x00, 0x00,                          // reference to 3
        0x0A,                                                  // null
        0x0F, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08,  // Int32 array 3, length 2
        0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x80,              // little-endian elements
        0x0B,                                                        // message end
    };
    EXPECT_EQ(writer.Bytes(), expected);
}

TEST(NrbfWriter, PrefixesLongStringsWithSevenBitGroups) {
    NrbfWriter writer;
    writer.WriteLibrary(1, std::string(200, 'a'));
    const std::vector<uint8_t>& bytes = writer.Bytes();
    // Record type, library id, length prefix and text, so the prefix starts at index 5.
    ASSERT_EQ(bytes.size(), 1u + 4u + 2u + 200u);
    EXPECT_EQ(bytes[5], 0xC8);  // 200 = 0b1'1001000: low group with the continuation bit
    EXPECT_EQ(bytes[6], 0x01);
}

}  // namespace
}  // namespace engine
