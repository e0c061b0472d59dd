/*
 * Holds ParsePlainJson to nlohmann's parser as the reference: a value it returns must be
 * identical, and a text it does not take gives an empty optional. This is checked on the .json
 * files below the default asset root, then on a table of short texts, then on deep nesting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/assets/PlainJson.h"

namespace {

using nlohmann::json;

// The same value down to the number types and a double's bits (json's == takes 1 == 1.0).
bool Same(const json& a, const json& b) {
    // Equal sizes let the loops below walk both values without running off the end of one.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        // nlohmann's objects iterate in key order, not text order, so walking them side by side
        // pairs the same keys.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !Same(*i, *j)) return false;
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        // Compared as bytes because == takes 0.0 and -0.0 as equal.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

TEST(PlainJson, EveryAssetFileReadsAsNlohmannReadsIt) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(engine::Assets::DefaultRoot())) {
        if (entry.path().extension() != ".json") continue;
        std::string text = *engine::Assets::ReadWhole(entry.path());
        std::optional<json> plain = engine::ParsePlainJson(text);
        ASSERT_TRUE(plain) << entry.path();
        EXPECT_TRUE(Same(*plain, json::parse(text))) << entry.path();
        ++files;
    }
    // Without this, a wrong or nearly empty folder would pass with little or nothing compared.
    EXPECT_GT(files, 100);
}

// Whatever it takes, it reads as nlohmann does; whatever nlohmann rejects, it declines.
TEST(PlainJson, TakesPlainTextAndDeclinesTheRest) {
    struct Case {
        const char* text;
        bool taken;
    };
    // 9999999999999999999 is too large for a signed 64-bit integer but fits an unsigned one, so it
    // must stay an integer. 9007199254740993.0 is 2^53 + 1, halfway between two doubles, and
    // checks the rounding.
    const Case cases[] = {
        {R"({"b": 1, "a": [true, false, null], "c": {}, "d": []})", true},
        {R"({"k": 1, "k": {"x": 2}})", true},  // the later value of a repeated key
        {" \t\r\n[1]\n ", true},
        {"[0, -0, 7, -7, 9999999999999999999, -9223372036854775807]", true},
        {"[0.0, -0.0, 0.1, 0.3, 1.5, -2.25, 1e3, 1E-3, 2.5e+2, 123456.789, 0.000001]", true},
        {"[3.141592653589793, 2.718281828459045e-20, 1.7976931348623157e308, 5e-324]", true},
        {"[0.12345678901234567890123, 9007199254740993.0, 12345678901234567890123.5]", true},
        {"[1e22, 1e23, 123e-22, 4.9e-300, 99999999999999999999e-5]", true},
        {R"(["plain", "tab\tquote\"slash\/back\\", "\b\f\n\r"])", true},
        {R"(["caf\u00e9"])", false},
        {"[\"caf\xC3\xA9 \xE2\x80\xA2 \xF0\x9F\x8D\xB8\"]", true},
        {"[\"\xC0\xAF\"]", false},          // overlong
        {"[\"\xED\xA0\x80\"]", false},      // a surrogate
        {"[\"\xF4\x90\x80\x80\"]", false},  // beyond U+10FFFF
        {"[\"\xE2\x80\"]", false},          // cut short
        {"[\"a\x01\"]", false},
        {"\xEF\xBB\xBF{}", false},  // byte-order mark: nlohmann's own reading
        {"[18446744073709551615, -9223372036854775808, 12345678901234567890123]", false},
        {"[1e999]", false},
        {"", false},
        {"[1,]", false},
        {"{\"a\" 1}", false},
        {"{\"a\": 1,}", false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[1e]", false},
        {"[+1]", false},
        {"[-]", false},
        {"[tru]", false},
        {"[truex]", false},
        {"[\"open]", false},
        {"{} {}", false},
        {"[\"\\x\"]", false},
        {"{'a': 1}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<json> plain = engine::ParsePlainJson(c.text);
        EXPECT_EQ(plain.has_value(), c.taken);
        // The false turns exceptions off, so a rejected text gives a discarded value to test for.
        json reference = json::parse(c.text, nullptr, false);
        if (plain) {
            EXPECT_TRUE(Same(*plain, reference)) << plain->dump();
        }
        if (reference.is_discarded()) {
            EXPECT_FALSE(plain);
        }
    }
}

TEST(PlainJson, DeclinesNestingBeyondItsDepth) {
    // Both texts are balanced, so only the depth can decide. The limit lies somewhere from 200 to
    // 299 levels; the test does not pin it further.
    std::string deep = std::string(300, '[') + std::string(300, ']');
    EXPECT_FALSE(engine::ParsePlainJson(deep));
    std::string shallow = std::string(200, '[') + std::string(200, ']');
    EXPECT_TRUE(engine::ParsePlainJson(shallow));
}

}  // namespace
