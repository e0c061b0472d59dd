/*
 * Appends bytes to one growing vector through calls that can be chained, so a test can spell out a
 * stream record by record. Nothing checks the order or the ids: the caller puts Header first and
 * End last, and reads the result from data.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// Builds MS-NRBF streams by hand, byte by byte, independently of the writer under test.
class NrbfTestBytes {
public:
    NrbfTestBytes& U8(uint8_t value) {
        data.push_back(value);
        return *this;
    }
    NrbfTestBytes& Raw(std::initializer_list<uint8_t> values) {
        data.insert(data.end(), values);
        return *this;
    }
    NrbfTestBytes& I32(int32_t value) {
        // Shifting the unsigned bit pattern gives the low byte first, also for negative values: -2
        // becomes FE FF FF FF.
        const auto bits = static_cast<uint32_t>(value);
        return Raw({static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                    static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)});
    }
    // Length-prefixed string; names in tests stay below 128 bytes unless built with Raw.
    NrbfTestBytes& Str(std::string_view text) {
        // The length is cut to one byte. From 128 up its top bit would be set, which marks a
        // continued length.
        U8(static_cast<uint8_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    NrbfTestBytes& Header(int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    NrbfTestBytes& Library(int32_t libraryId, std::string_view name = "Peer") {
        return U8(12).I32(libraryId).Str(name);
    }
    NrbfTestBytes& Reference(int32_t objectId) { return U8(9).I32(objectId); }
    NrbfTestBytes& Int32Array(int32_t objectId, std::initializer_list<int32_t> values) {
        U8(15).I32(objectId).I32(static_cast<int32_t>(values.size())).U8(8);
        for (int32_t value : values)
            I32(value);
        return *this;
    }
    NrbfTestBytes& End() { return U8(11); }

    std::vector<uint8_t> data;
};
