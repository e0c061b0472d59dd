/*
 * Checks saved progress on its way from the drink catalogue to bytes and back. A SaveData is built
 * from GameplayData, SaveSystem::Encode and Decode turn it into the .NET binary record format and
 * back, and Restore writes it into a catalogue. Drinks are matched by their position in the list,
 * so the arrays carry no ids. Catalogue and Record build the two ends that the tests compare,
 * while NrbfTestBytes assembles byte streams independently of the encoder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/core/GameplayData.h"
#include "game/core/SaveData.h"
#include "game/core/SaveSystem.h"
#include "tests/platform/serialization/NrbfTestBytes.h"

namespace game {
namespace {

using Ints = std::vector<int32_t>;

// Both vectors need the same length: the loop runs over locked and indexes procces without a
// check, so a shorter procces would be read past its end.
GameplayData Catalogue(const std::vector<bool>& locked, const Ints& procces) {
    GameplayData data;
    for (size_t i = 0; i < locked.size(); ++i) {
        Drink drink;
        drink.indexInList = static_cast<int32_t>(i);
        drink.locked = locked[i];
        drink.procces = procces[i];
        data.AllDrinks.push_back(drink);
    }
    // Three different values, so that two fields swapped on the way cannot go unnoticed.
    data.day = 7;
    data.dailyCustomer = 5;
    data.totalMoney = 1500;
    return data;
}

// A nullopt stands for a null array, which is not the same as an empty one; the round trip has to
// keep the two apart.
SaveData Record(std::optional<Ints> lock, std::optional<Ints> procces, int32_t day, int32_t daily,
                int32_t money) {
    SaveData save;
    save.drinksLockData = std::move(lock);
    save.drinkProccesData = std::move(procces);
    save.day = day;
    save.dailyCustomer = daily;
    save.totalMoney = money;
    return save;
}

// An unlocked drink is saved as 2 and a locked one as 1, so {false, true, false} becomes {2, 1,
// 2}.
TEST(SaveData, BuildsOneLockFlagAndProgressPerDrink) {
    const SaveData save(Catalogue({false, true, false}, {0, 50, 0}));
    EXPECT_EQ(save, Record(Ints{2, 1, 2}, Ints{0, 50, 0}, 7, 5, 1500));
}

// The layout written by hand: header, library, the class with its five typed members, the
// two array references and three integers, the two arrays, the message end.
TEST(SaveData, EncodesTheRecordLayoutByteForByte) {
    // A change to the encoder's member order, ids or type codes fails here even when Decode is
    // changed to match and the round trip still succeeds.
    NrbfTestBytes expected;
    expected.Raw({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
    expected.U8(12).I32(2).Str("bartender, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    expected.U8(5).I32(1).Str("SaveData").I32(5);
    expected.Str("drinksLockData").Str("drinkProccesData").Str("day").Str("dailyCustomer");
    expected.Str("totalMoney").Raw({7, 7, 0, 0, 0, 8, 8, 8, 8, 8}).I32(2);
    expected.Raw({9, 3, 0, 0, 0, 9, 4, 0, 0, 0});
    expected.Raw({7, 0, 0, 0, 5, 0, 0, 0, 0xDC, 0x05, 0, 0});
    expected.Raw({15, 3, 0, 0, 0, 3, 0, 0, 0, 8, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    expected.Raw({15, 4, 0, 0, 0, 3, 0, 0, 0, 8, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0});
    expected.U8(11);

    EXPECT_EQ(SaveSystem::Encode(Record(Ints{2, 1, 2}, Ints{0, 50, 0}, 7, 5, 1500)), expected.data);
}

TEST(SaveData, RoundTripsThroughTheFileFormat) {
    Ints longArray;
    // The values run from -20000000 to 19587081, so the long arrays hold both signs and no product
    // overflows an int32_t.
    for (int32_t i = 0; i < 5000; ++i)
        longArray.push_back(i * 7919 - 20000000);
    // The cases cover empty arrays, absent ones, one present without the other, arrays of unequal
    // length and the extremes of Int32. No value is checked for sense at this stage: negative days
    // and money come back as they went in.
    for (const SaveData& save : {
             Record(Ints{2, 1, 2}, Ints{0, 50, 0}, 7, 5, 1500),
             Record(Ints{}, Ints{}, 0, 0, 0),
             Record(std::nullopt, std::nullopt, 1, 2, 3),
             Record(Ints{1}, std::nullopt, -1, -2, -3),
             Record(longArray, longArray, 400, 19, 123456),
             Record(Ints{INT32_MIN, INT32_MAX}, Ints{INT32_MAX}, INT32_MIN, INT32_MAX, INT32_MIN),
         }) {
        std::string reason;
        const std::optional<SaveData> decoded =
            SaveSystem::Decode(SaveSystem::Encode(save), reason);
        ASSERT_TRUE(decoded) << reason;
        EXPECT_EQ(*decoded, save);
    }
}

// The reason is a fragment that is searched for in the decoder's message, so the rest of the
// wording may change.
struct RejectedCase {
    const char* name;
    NrbfTestBytes bytes;
    const char* reason;
};

// Builds a record with both arrays null and day 7. Class name, day's member name and day's type
// can each be varied alone, so a rejected case differs from the accepted record in one point.
NrbfTestBytes Root(const char* className, const char* dayName, uint8_t dayType) {
    NrbfTestBytes b;
    b.Header().Library(2).U8(5).I32(1).Str(className).I32(5);
    b.Str("drinksLockData").Str("drinkProccesData").Str(dayName).Str("dailyCustomer");
    b.Str("totalMoney").Raw({7, 7, 0, 0, 0, 8, 8, dayType, 8, 8}).I32(2);
    b.U8(10).U8(10).I32(7);
    // The upper half of the 64-bit 7, low half first. Without it the integers after day would be
    // read from the wrong place.
    if (dayType == 9) b.I32(0);  // Int64
    b.I32(5).I32(1500).End();
    return b;
}

TEST(SaveData, DecodingRejectsOtherRecords) {
    // The first array is a reference to id 3, answered after the class by a one-element array with
    // that id; the second is null. The record is complete, so only the element type is left to
    // object to.
    NrbfTestBytes byteArray;
    byteArray.Header().Library(2).U8(5).I32(1).Str("SaveData").I32(5);
    byteArray.Str("drinksLockData").Str("drinkProccesData").Str("day").Str("dailyCustomer");
    byteArray.Str("totalMoney").Raw({7, 7, 0, 0, 0, 2, 8, 8, 8, 8}).I32(2);
    byteArray.Reference(3).U8(10).I32(7).I32(5).I32(1500).U8(15).I32(3).I32(1).U8(2).U8(1).End();

    for (const RejectedCase& c : {
             RejectedCase{"other class", Root("Settings", "day", 8), "holds a Settings"},
             RejectedCase{"missing member", Root("SaveData", "days", 8), "no member day"},
             RejectedCase{"Int64 day", Root("SaveData", "day", 9), "day is not an Int32"},
             RejectedCase{"byte array", byteArray, "drinksLockData is not an Int32 array"},
             RejectedCase{"damaged", NrbfTestBytes().U8(0).U8(1), "ends early"},
         }) {
        std::string reason;
        // Checking the message as well as the failure makes sure each record is turned down for
        // the intended reason and not for an earlier one.
        EXPECT_FALSE(SaveSystem::Decode(c.bytes.data, reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
}

// Null arrays must come back as nullopt, not as empty vectors. This is also the accepted form of
// the record that Root varies for the rejected cases.
TEST(SaveData, DecodingAcceptsNullArraysAndOtherMemberOrders) {
    std::string reason;
    const std::optional<SaveData> save =
        SaveSystem::Decode(Root("SaveData", "day", 8).data, reason);
    ASSERT_TRUE(save) << reason;
    EXPECT_EQ(*save, Record(std::nullopt, std::nullopt, 7, 5, 1500));
}

struct RestoreCase {
    const char* name;
    SaveData save;
    std::vector<bool> locked;  // after restoring into {unlocked, locked, unlocked} at {0, 50, 0}
    Ints procces;
};

// Restoring goes drink by drink as far as both the array and the catalogue reach. With the shorter
// arrays, drink 1 is unlocked by its saved 2 but keeps its progress of 50, and drink 2 keeps both
// of its values. With the longer ones, the fourth and fifth entries are ignored and no drinks are
// added.
TEST(SaveSystemRestore, AppliesTheSavedProgressToTheCatalogue) {
    for (const RestoreCase& c : {
             RestoreCase{"same size",
                         Record(Ints{2, 2, 1}, Ints{25, 75, 100}, 9, 4, 10),
                         {false, false, true},
                         {25, 75, 100}},
             RestoreCase{"the first drink is never locked",
                         Record(Ints{1, 1, 1}, Ints{0, 0, 0}, 9, 4, 10),
                         {false, true, true},
                         {0, 0, 0}},
             RestoreCase{"only 1 means locked",
                         Record(Ints{0, 3, -1}, Ints{0, 0, 0}, 9, 4, 10),
                         {false, false, false},
                         {0, 0, 0}},
             RestoreCase{"shorter arrays",
                         Record(Ints{2, 2}, Ints{75}, 9, 4, 10),
                         {false, false, false},
                         {75, 50, 0}},
             RestoreCase{"longer arrays",
                         Record(Ints{2, 2, 1, 1, 1}, Ints{1, 2, 3, 4, 5}, 9, 4, 10),
                         {false, false, true},
                         {1, 2, 3}},
             RestoreCase{"null arrays",
                         Record(std::nullopt, std::nullopt, 9, 4, 10),
                         {false, true, false},
                         {0, 50, 0}},
         }) {
        // Restore changes the catalogue in place, so each case needs a fresh one.
        GameplayData data = Catalogue({false, true, false}, {0, 50, 0});
        data.dailyCustomer = 8;  // the saved value wins over the authored one
        // The record has no place for this field or m_FirstOpen, so both must keep what they held
        // before.
        data.extraMoneyPerOrder = 3;
        data.m_FirstOpen = true;
        SaveSystem::Restore(c.save, data);

        // An ASSERT, because the loop below indexes three drinks.
        ASSERT_EQ(data.AllDrinks.size(), 3u) << c.name;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(data.AllDrinks[i].locked, c.locked[i]) << c.name << " drink " << i;
            EXPECT_EQ(data.AllDrinks[i].procces, c.procces[i]) << c.name << " drink " << i;
        }
        EXPECT_EQ(data.day, 9) << c.name;
        EXPECT_EQ(data.dailyCustomer, 4) << c.name;
        EXPECT_EQ(data.totalMoney, 10) << c.name;
        EXPECT_EQ(data.extraMoneyPerOrder, 3) << c.name;
        EXPECT_TRUE(data.m_FirstOpen) << c.name;
    }
}

// Zero, negative counts and counts above kMaxDailyCustomer leave the authored 5 in place; the
// limit itself is still accepted. Only the customer count falls back in this way, and the null
// arrays keep the drinks out of the matter.
TEST(SaveSystemRestore, KeepsTheAuthoredCustomersPerDayForImpossibleCounts) {
    for (int32_t saved : {0, -3, SaveSystem::kMaxDailyCustomer + 1, INT32_MAX}) {
        GameplayData data = Catalogue({false, true, false}, {0, 50, 0});
        data.dailyCustomer = 5;
        SaveSystem::Restore(Record(std::nullopt, std::nullopt, 2, saved, 0), data);
        EXPECT_EQ(data.dailyCustomer, 5) << saved;
    }
    GameplayData data = Catalogue({false, true, false}, {0, 50, 0});
    SaveSystem::Restore(Record(std::nullopt, std::nullopt, 2, SaveSystem::kMaxDailyCustomer, 0),
                        data);
    EXPECT_EQ(data.dailyCustomer, SaveSystem::kMaxDailyCustomer);
}

}  // namespace
}  // namespace game
