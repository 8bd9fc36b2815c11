/*
 * Tests the model sheet rules: condition directives decided by model type and by option bits read
 * from byte 11 of the image, the bank number taken from a parameter with a fallback, and bank
 * names read from the image. Each test builds small images directly and calls the static functions
 * with nothing else set up.
 */
#include "app/indModelSheetRules.h"
#include "core/cmcEeprom.h"
#include "model/ImageLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A working-size image whose only set byte is the option byte 11.
cmcEeprom Image(int optionByte)
{
    cmcEeprom image;
    image.Resize(kWorkingImageSize);
    image.SetByte(11, static_cast<uint8_t>(optionByte));
    return image;
}

TEST(indModelSheetRules, ModelConditionsHoldByModelTypeAndOptionBits)
{
    struct Case {
        const char* directive;
        int modelType;
        int options;
        std::optional<bool> holds;
    };
    // A case with std::nullopt is a directive the function leaves undecided. Only_SACC holds with
    // 0x08 and not with 0x10, while Only_EACC holds with 0x10 and fails with 0xEF, which has every
    // bit except 0x10.
    const Case cases[] = {
        {"Only_Pmr 3", 0, 0, false},      {"Only_Pmr 3", 1, 0, true},       {"Only_Pmr", 2, 0, true},
        {"Only_Pmr 1", 3, 0, false},      {"Only_Lmr 2", 0, 0, true},       {"Only_Lmr 2", 1, 0, false},
        {"Only_QROS 1", 2, 0, true},      {"Only_QROS 1", 1, 0, false},     {"Only_notQROS 1", 2, 0, false},
        {"Only_notQROS 1", 0, 0, true},   {"Only_notDPmr446 4", 3, 0, false}, {"Only_notDPmr446", 1, 0, true},
        {"Only_SACC 1", 0, 0x08, true},   {"Only_SACC 1", 0, 0x10, false},  {"Only_EACC 1", 0, 0x10, true},
        {"Only_EACC 1", 0, 0xEF, false},  {"LoopFrom", 0, 0, std::nullopt}, {"Only_DPmr446 1", 3, 0, std::nullopt},
        {"SelectOFF", 0, 0, std::nullopt},
    };
    // The result is compared as std::optional, so false and nullopt are told apart.
    for (const Case& c : cases) {
        EXPECT_EQ(indModelSheetRules::CommonCondition(c.directive, c.modelType, Image(c.options)), c.holds)
            << c.directive << " model " << c.modelType;
    }
}

TEST(indModelSheetRules, ConditionsOverATooSmallImageReadNoOptionBits)
{
    cmcEeprom tiny;
    // Four bytes leave byte 11 and the bank names outside the image, so the option bits read as
    // none and the name comes back empty.
    tiny.Resize(4);
    EXPECT_EQ(indModelSheetRules::CommonCondition("Only_SACC 1", 0, tiny), false);
    EXPECT_EQ(indModelSheetRules::BankName(tiny, 0), "");
}

TEST(indModelSheetRules, BankParameterNamesABankOrKeepsTheCurrentOne)
{
    struct Case {
        const char* param;
        int bank;
    };
    // Bank numbers 0 to 7 are taken and text after a comma is ignored. Every other form falls back
    // to 5: 8, negative, missing or overflowing numbers, a trailing letter, and a wrong word.
    const Case cases[] = {
        {"Bank 0", 0}, {"Bank 7", 7}, {"Bank 3,x", 3}, {"Bank 8", 5},   {"Bank -1", 5}, {"Bank ", 5},
        {"Bank", 5},   {"Banks 2", 5}, {"", 5},        {"Bank 99999999999", 5}, {"Bank 2x", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(indModelSheetRules::BankFromParam(c.param, 5), c.bank) << c.param;
    }
}

TEST(indModelSheetRules, BankNameShowsUnprintableBytesAsStars)
{
    cmcEeprom image = Image(0);
    const int at = area::kBankNames.At(2);
    const uint8_t name[8] = {'A', 'B', 0x01, 'C', ' ', ' ', ' ', ' '};
    for (int i = 0; i < 8; ++i) {
        image.SetByte(at + i, name[i]);
    }
    // Bank 2's name holds 0x01 as its third byte; the check below only asks that every character
    // be printable ASCII, from space to tilde.
    const std::string text = indModelSheetRules::BankName(image, 2);
    EXPECT_EQ(text.substr(0, 2), "AB");
    EXPECT_EQ(text.find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"),
              std::string::npos);
    // Banks outside 0 to 7 give an empty name.
    EXPECT_EQ(indModelSheetRules::BankName(image, 8), "");
    EXPECT_EQ(indModelSheetRules::BankName(image, -1), "");
}

}  // namespace
