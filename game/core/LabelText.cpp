#include "game/core/LabelText.h"

namespace game {

std::string LabelText::Day(int32_t day) {
    // Widened first: the smallest day has no positive counterpart in 32 bits.
    const int64_t magnitude = day < 0 ? -static_cast<int64_t>(day) : day;
    const std::string digits = std::to_string(magnitude);
    return (day < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

std::string LabelText::Money(int64_t dollars) {
    return std::to_string(dollars) + "$";
}

}  // namespace game
