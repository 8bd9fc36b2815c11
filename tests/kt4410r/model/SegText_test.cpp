/*
 * Checks the segment font and the conversions between stored segment text and the text typed in an
 * editor. A stored byte below 128 picks a glyph and the 0x80 bit adds the decimal point; codes 16
 * to 31 take their pattern from a user table. Edit text writes codes as "%" with two hex digits,
 * "%%" for a literal percent and a following "." for the point.
 */
#include "model/SegText.h"

#include "model/SegFont.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Turns the string result into bytes so it compares with a byte vector.
std::vector<uint8_t> Bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

TEST(SegFontTable, PatternsByCode)
{
    // Two bytes per user code, high byte first: 16 reads 0x1234, 17 reads 0xABCD, and 18 lies past
    // the four bytes and gives 0. 0x91 is 17 with the point bit, so 0xABCD | 0x4000 = 0xEBCD.
    const std::vector<uint8_t> user = {0x12, 0x34, 0xAB, 0xCD};
    struct Case {
        uint8_t code;
        int pattern;
    };
    const Case cases[] = {
        {'A', 0x3B18},  {0xC1, 0x7B18}, {' ', 0x0000}, {0xA0, 0x4000}, {'0', 0x3F24},
        {127, 0x0405},  {'~', 0x2000},  {5, 0x0000},   {0x85, 0x4000}, {16, 0x1234},
        {17, 0xABCD},   {0x91, 0xEBCD}, {18, 0x0000},  {31, 0x0000},   {'z', 0x2424},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegFont::PatternOf(c.code, user), c.pattern) << "code " << int(c.code);
    }
}

TEST(SegFontTable, EveryBuiltInGlyphStaysInFifteenBitsWithoutThePoint)
{
    for (int i = 0; i < SegFont::kGlyphCount; ++i) {
        // Masking with ~0x3FFF leaves bit 14, the point, and above, which no built-in glyph may
        // set; indices outside the table give 0.
        EXPECT_EQ(SegFont::BuiltIn(i) & ~0x3FFF, 0) << i;
    }
    EXPECT_EQ(SegFont::BuiltIn(-1), 0);
    EXPECT_EQ(SegFont::BuiltIn(96), 0);
}

TEST(SegTextEdit, FromEditCases)
{
    struct Case {
        const char* edit;
        std::vector<uint8_t> bytes;
    };
    // A "." after a character sets its point, one with nothing before it is a point on a blank,
    // 0xA0. "%" and two hex digits give that code only from 16 up; otherwise, as with fewer than
    // two hex digits, the "%" stays a plain character.
    const Case cases[] = {
        {"A.%41%%", {0xC1, 0x41, 0x25}},
        {".", {0xA0}},
        {"A..", {0xC1, 0xA0}},
        {"%10.", {0x90}},
        {"%7F", {0x7F}},
        {"%05", {'%', '0', '5'}},    // not a usable code: a plain "%"
        {"%G1", {'%', 'G', '1'}},
        {"%4", {'%', '4'}},
        {"a\tb", {'a', ' ', 'b'}},   // control characters become blanks
        {"%%.", {0xA5}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bytes(SegTextFromEdit(c.edit)), c.bytes) << c.edit;
    }
}

TEST(SegTextEdit, ToEditCases)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* edit;
    };
    // A stored point is written as "." after its character, on 0x80 or 0xA0 as " .", and codes
    // outside printable ASCII, point bit included, as "%" with two hex digits.
    const Case cases[] = {
        {{'A', 0xC2, '%'}, "AB.%%"},
        {{0xA0}, " ."},
        {{0x80}, " ."},
        {{0x7F, 0x10, 0x9F}, "%7F%10%9F"},
        {{'A', 0x05, 'B'}, "A"},   // 0-15 end the text
        {{0xA5}, "%%."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegTextToEdit(c.bytes), c.edit);
    }
}

TEST(SegTextEdit, EveryEditableByteSurvivesTheRoundTrip)
{
    // Bytes below 16 end a text, so the loop starts at 16.
    for (int b = 16; b < 256; ++b) {
        // A point on nothing comes back as a point on a blank, and a stored
        // "." is edited as the lone point it is drawn as.
        if (b == 0x80 || b == '.' || b == ('.' | 0x80)) {
            continue;
        }
        const std::vector<uint8_t> one = {static_cast<uint8_t>(b), 'x'};
        EXPECT_EQ(Bytes(SegTextFromEdit(SegTextToEdit(one))), one) << b;
    }
}

TEST(SegTextEdit, LengthsAreCappedAt255)
{
    // Both directions stop at 255 characters; 300 lone points give 255 bytes, each point being one
    // 0xA0.
    const std::vector<uint8_t> long_(400, 'A');
    EXPECT_EQ(SegTextToEdit(long_).size(), 255u);
    EXPECT_EQ(SegTextFromEdit(std::string(400, 'B')).size(), 255u);
    EXPECT_EQ(SegTextFromEdit(std::string(300, '.')).size(), 255u);
}

TEST(SegTextPlain, BytesToTextAndMasks)
{
    // MaskUnprintable turns control characters, 0x7F and 0xC3 into "*". IsAllSpaces looks at the
    // first n characters and is false when the text is shorter than n.
    EXPECT_EQ(SegBytesToText(Bytes("\xA0" "AB\xC3 ")), ".ABC. ");
    EXPECT_EQ(SegBytesToText(std::vector<uint8_t>{'X', 0x80, 0xA0}), "X . .");
    EXPECT_EQ(MaskUnprintable("a\x01" "b\x7F\xC3"), "a*b**");
    EXPECT_EQ(BlankUnprintable("a\x01" "b"), "a b");
    EXPECT_TRUE(IsAllSpaces("   x", 3));
    EXPECT_FALSE(IsAllSpaces("   x", 4));
    EXPECT_FALSE(IsAllSpaces("  ", 3));
}

TEST(SegTextCodes, Classes)
{
    // 16 is not a plain text character but a user code, as is 31; 127 and 20 are special codes.
    EXPECT_TRUE(IsSegTextChar(' '));
    EXPECT_TRUE(IsSegTextChar(200));
    EXPECT_FALSE(IsSegTextChar(16));
    EXPECT_TRUE(IsUserCharCode(16));
    EXPECT_TRUE(IsUserCharCode(31));
    EXPECT_FALSE(IsUserCharCode(32));
    EXPECT_TRUE(IsSpecialSegCode(127));
    EXPECT_TRUE(IsSpecialSegCode(20));
    EXPECT_FALSE(IsSpecialSegCode('A'));
}

}  // namespace
