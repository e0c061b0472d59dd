/*
 * Turns JSON text into a nlohmann::json value in one forward pass without backtracking, or gives
 * nothing when the text falls outside the plain subset. ParsePlainJson builds one reader per text;
 * its recursive functions share the position m_at and write straight into the value being built.
 * Callers skip white space before each token, and each reader leaves m_at just past what it
 * consumed. Each refusal is a thrown Declined, so half-built values are dropped while the stack
 * unwinds.
 */
#include "platform/assets/PlainJson.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Bounds the recursion of ReadValue, and so the stack that deeply nested text can use. The
// outermost value has depth 0, so a value at depth 257 is refused.
constexpr int kMaxDepth = 256;

// Thrown inside the reader when the text is not plain; ParsePlainJson turns it into nothing.
struct Declined {};

// Good for a single Read, since m_at is not reset afterwards.
class PlainJsonReader {
public:
    explicit PlainJsonReader(std::string_view text) : m_text(text) {}

    nlohmann::json Read() {
        nlohmann::json value;
        SkipSpace();
        ReadValue(value, 0);
        SkipSpace();
        // Anything after the one value is refused, so "1 2" declines here, as does "012", whose
        // number ends after the 0.
        if (m_at != m_text.size()) throw Declined{};
        return value;
    }

private:
    // '\0' past the end, where no token can start.
    char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool AtEnd() const { return m_at >= m_text.size(); }

    void SkipSpace() {
        while (m_at < m_text.size()) {
            char c = m_text[m_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++m_at;
        }
    }

    void Expect(char c) {
        if (Peek() != c) throw Declined{};
        ++m_at;
    }

    // Chooses the reader from the first byte, so the caller must have skipped white space. The
    // object, array and string readers rely on this and step over their opening byte unchecked.
    void ReadValue(nlohmann::json& out, int depth) {
        if (depth > kMaxDepth || AtEnd()) throw Declined{};
        switch (m_text[m_at]) {
            case '{':
                return ReadObject(out, depth);
            case '[':
                return ReadArray(out, depth);
            case '"': {
                std::string text;
                ReadString(text);
                out = std::move(text);
                return;
            }
            case 't':
                return ReadLiteral("true", out, true);
            case 'f':
                return ReadLiteral("false", out, false);
            case 'n':
                return ReadLiteral("null", out, nullptr);
            // Stray bytes land here too: ReadNumber declines when it finds no digit.
            default:
                return ReadNumber(out);
        }
    }

    void ReadObject(nlohmann::json& out, int depth) {
        ++m_at;
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        SkipSpace();
        if (Peek() == '}') {
            ++m_at;
            return;
        }
        for (;;) {
            // Checked again after each comma, so the trailing comma in {"a":1,} declines.
            if (Peek() != '"') throw Declined{};
            std::string key;
            ReadString(key);
            SkipSpace();
            Expect(':');
            SkipSpace();
            // A repeated key takes the later value, as nlohmann's parser does.
            ReadValue(members[std::move(key)], depth + 1);
            SkipSpace();
            if (Peek() == '}') {
                ++m_at;
                return;
            }
            Expect(',');
            SkipSpace();
        }
    }

    void ReadArray(nlohmann::json& out, int depth) {
        ++m_at;
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        SkipSpace();
        if (Peek() == ']') {
            ++m_at;
            return;
        }
        for (;;) {
            // The new element is filled in place. The reference holds during the recursion because
            // this array next grows in a later round of the loop. In "[1,]" the ']' reaches
            // ReadNumber and declines.
            ReadValue(items.emplace_back(), depth + 1);
            SkipSpace();
            if (Peek() == ']') {
                ++m_at;
                return;
            }
            Expect(',');
            SkipSpace();
        }
    }

    template <class T>
    void ReadLiteral(std::string_view word, nlohmann::json& out, T value) {
        // Compares just the word's length; in "truex" the x is left for the caller, which finds no
        // comma, bracket or end and declines.
        if (m_text.substr(m_at, word.size()) != word) throw Declined{};
        m_at += word.size();
        out = value;
    }

    // The bytes after a lead byte of well-formed UTF-8 (RFC 3629), which is all nlohmann's
    // parser takes in a string.
    void SkipUtf8Tail(uint8_t lead) {
        // Gives 0 past the end, which is below every allowed range, so a sequence cut off by the
        // end of the text declines.
        auto byte = [this](size_t i) {
            return i < m_text.size() ? static_cast<uint8_t>(m_text[i]) : uint8_t{0};
        };
        int extra = 0;
        uint8_t low = 0x80, high = 0xBF;  // the range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            // The narrowed first ranges keep out overlong forms (after E0 and F0), surrogates
            // (after ED) and code points above U+10FFFF (after F4).
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            throw Declined{};
        }
        // The narrowed range holds for the first continuation byte; the step then widens it back
        // to 80..BF for the others.
        for (int i = 0; i < extra; ++i, low = 0x80, high = 0xBF) {
            uint8_t b = byte(m_at + static_cast<size_t>(i));
            if (b < low || b > high) throw Declined{};
        }
        m_at += static_cast<size_t>(extra);
    }

    void ReadString(std::string& out) {
        ++m_at;
        size_t start = m_at;
        for (;;) {
            if (AtEnd()) throw Declined{};
            auto c = static_cast<uint8_t>(m_text[m_at]);
            if (c == '"') break;
            if (c < 0x20) throw Declined{};
            if (c == '\\') {
                // Text is copied in runs between escapes. For a\nb this appends "a", then the line
                // feed from Escaped, and the closing append adds "b".
                out.append(m_text.substr(start, m_at - start));
                ++m_at;
                out += Escaped();
                start = m_at;
                continue;
            }
            ++m_at;
            if (c >= 0x80) SkipUtf8Tail(c);
        }
        out.append(m_text.substr(start, m_at - start));
        ++m_at;
    }

    // Called just past the backslash. At the end of the text Peek gives '\0', which matches no
    // case and declines.
    char Escaped() {
        char c = Peek();
        ++m_at;
        switch (c) {
            case '"':
                return '"';
            case '\\':
                return '\\';
            case '/':
                return '/';
            case 'b':
                return '\b';
            case 'f':
                return '\f';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            default:
                throw Declined{};  // \u, or no escape at all
        }
    }

    bool AtDigit() const { return !AtEnd() && m_text[m_at] >= '0' && m_text[m_at] <= '9'; }

    // JSON's number grammar; integers as nlohmann keeps them (unsigned without a sign, signed
    // with one), the rest as the correctly rounded double: exact arithmetic where both the
    // digits and the power of ten are exact doubles, strtod (what nlohmann calls) otherwise.
    void ReadNumber(nlohmann::json& out) {
        const size_t start = m_at;
        const bool negative = Peek() == '-';
        if (negative) ++m_at;
        if (!AtDigit()) throw Declined{};
        uint64_t digits = 0;
        int significant = 0, exponent = 0;
        // Adds one digit; scale is 1 after the decimal point. 12.5 ends with digits 125,
        // significant 3 and exponent -1. Leading zeros are not counted, and accumulation stops
        // after 19 significant digits, the most that always fit in 64 bits.
        auto take = [&](int scale) {
            int d = m_text[m_at++] - '0';
            if (significant > 0 || d != 0) ++significant;
            if (significant <= 19) digits = digits * 10 + static_cast<uint64_t>(d);
            exponent -= scale;
        };
        if (Peek() == '0') {
            ++m_at;
        } else {
            while (AtDigit())
                take(0);
        }
        bool integer = true;
        if (Peek() == '.') {
            integer = false;
            ++m_at;
            if (!AtDigit()) throw Declined{};
            while (AtDigit())
                take(1);
        }
        int written = 0;
        if ((Peek() == 'e' || Peek() == 'E')) {
            integer = false;
            ++m_at;
            bool minus = Peek() == '-';
            if (minus || Peek() == '+') ++m_at;
            if (!AtDigit()) throw Declined{};
            while (AtDigit()) {
                // Tested before the multiplication, so written stays below about a million and
                // cannot overflow an int.
                if (written > 100000) throw Declined{};
                written = written * 10 + (m_text[m_at++] - '0');
            }
            if (minus) written = -written;
        }
        if (integer) return Integer(out, digits, significant, negative);
        exponent += written;
        constexpr uint64_t kExactDigits = uint64_t{1} << 53;
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        double value = 0;
        // Up to 2^53 and 10^22 both operands are exact doubles, so the single division or
        // multiplication rounds once: 12.5 is 125 / 10. The sign goes on last, which keeps -0.0
        // negative.
        if (significant <= 19 && digits <= kExactDigits && exponent >= -22 && exponent <= 22) {
            value = static_cast<double>(digits);
            value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
            if (negative) value = -value;
        } else {
            // strtod needs a terminated string, which a view into the text does not give.
            std::string token(m_text.substr(start, m_at - start));
            value = std::strtod(token.c_str(), nullptr);
        }
        // An overflowing number such as 1e400 comes back infinite and is declined.
        if (!std::isfinite(value)) throw Declined{};
        out = value;
    }

    static void Integer(nlohmann::json& out, uint64_t digits, int significant, bool negative) {
        // Past 19 digits the accumulated value is incomplete and cannot be used.
        if (significant > 19) throw Declined{};
        if (!negative) {
            out = static_cast<nlohmann::json::number_unsigned_t>(digits);
            return;
        }
        // The magnitude must fit int64_t before it is negated, so INT64_MIN itself declines too.
        if (digits > static_cast<uint64_t>(INT64_MAX)) throw Declined{};
        out = static_cast<nlohmann::json::number_integer_t>(-static_cast<int64_t>(digits));
    }

    // A view of the caller's text, which must outlive the reader; the strings in the result are
    // copies.
    std::string_view m_text;
    size_t m_at = 0;
};

}  // namespace

std::optional<nlohmann::json> ParsePlainJson(std::string_view text) {
    try {
        // Exceptions other than Declined, such as a failed allocation, pass through to the caller.
        return PlainJsonReader(text).Read();
    } catch (const Declined&) {
        return std::nullopt;
    }
}

}  // namespace engine
