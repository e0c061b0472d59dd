#pragma once

#include <cstdint>
#include <string>

namespace game {

// How the labels write numbers: days with at least two digits ("07", "10", "123"), money as
// the whole number of dollars followed by "$". A value out of the game's range (a damaged or
// edited save) is written as it is, its minus sign first ("-05", "-50$").
class LabelText {
public:
    static std::string Day(int32_t day);
    static std::string Money(int64_t dollars);
};

}  // namespace game
