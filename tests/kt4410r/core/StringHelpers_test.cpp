/*
 * Checks the free string helpers on byte strings that may hold UTF-8: picking tokens, trimming
 * blanks, reading integers and hex, nibble access, plus the window placement and text measuring
 * helpers. Those helpers take the desktop and the line measurer as interfaces, so the fakes below
 * give them a fixed work area and a fixed width per byte. Most tests run a table of inputs against
 * expected results and print the input on failure.
 */
#include "core/StringHelpers.h"
#include "core/cmcBuff.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StringHelpers, NthTokenTable)
{
    struct Case {
        const char* text;
        int n;
        // nullopt marks an index past the last token or below zero; an empty string is a real but
        // empty token, as for token 0 of "" or token 1 of "x,".
        std::optional<std::string> expect;
    };
    const Case cases[] = {
        {"9600,n,8,1", 0, "9600"}, {"9600,n,8,1", 3, "1"}, {"9600,n,8,1", 4, std::nullopt},
        {"", 0, ""},               {"", 1, std::nullopt},  {"a,,b", 1, ""},
        {"whole", 0, "whole"},     {"x,", 1, ""},          {"a,b", -1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NthToken(c.text, ',', c.n), c.expect) << c.text << " #" << c.n;
    }
}

TEST(StringHelpers, TokenizersNeverSplitAMultiByteCharacter)
{
    // U+FF0C FULLWIDTH COMMA is EF BC 8C; a separator set holding 0x8C must not cut it.
    const std::string text = "A\xEF\xBC\x8C" "B,C";
    EXPECT_EQ(NthToken(text, ',', 0), "A\xEF\xBC\x8C" "B");
    EXPECT_EQ(NthTokenAny(text, std::string("\x8C;,", 3), 0), "A\xEF\xBC\x8C" "B");
    // Cutting at 0xBC would land inside the three-byte character, so the text is never split there
    // and has no token 1.
    EXPECT_EQ(NthToken(text, static_cast<char>(0xBC), 1), std::nullopt);
    EXPECT_EQ(NthTokenAny("a;b,c", ";,", 2), "c");
    EXPECT_EQ(NthTokenAny("a;b,c", ";,", 3), std::nullopt);
}

TEST(StringHelpers, Blanks)
{
    std::string s = " \t a b\t ";
    EXPECT_EQ(TrimBlanks(s), "a b");
    std::string t = " a \tb ";
    EXPECT_EQ(RemoveBlanks(t), "ab");
    EXPECT_EQ(SkipBlanks("\t  x "), "x ");
    // The ideographic space is text, not a blank, so only the trailing ASCII blank is trimmed.
    std::string wide = "\xE3\x80\x80 ";  // ideographic space then a blank
    EXPECT_EQ(TrimBlanks(wide), "\xE3\x80\x80");
    // A null pointer gives an empty string whatever the count.
    EXPECT_EQ(CopyBytes(nullptr, 3), "");
}

TEST(StringHelpers, LeadingIntegerReadsSignAndDigitsAndSaturatesPastTheIntRange)
{
    struct Case {
        const char* text;
        int value;
        bool overflow;
    };
    // Saturation is symmetric: -2147483648 itself is reported as overflow and gives -2147483647,
    // so no result is further from zero than INT_MAX.
    const Case cases[] = {
        {"42", 42, false},
        {" \t-17 rest", -17, false},
        {"+8x", 8, false},
        {"", 0, false},
        {"x12", 0, false},
        {"- 5", 0, false},
        {"\xE3\x80\x80" "7", 0, false},  // an ideographic space is no blank
        {"2147483647", 2147483647, false},
        {"2147483648", 2147483647, true},
        {"-2147483648", -2147483647, true},
        {"99999999999999999999999", 2147483647, true},
    };
    for (const auto& c : cases) {
        // The flag starts opposite to the expected value, so each case proves LeadingInteger
        // writes it, whether to true or to false.
        bool overflow = !c.overflow;
        EXPECT_EQ(LeadingInteger(c.text, &overflow), c.value) << c.text;
        EXPECT_EQ(overflow, c.overflow) << c.text;
    }
    EXPECT_EQ(LeadingInteger("12"), 12) << "overflow is optional";
}

TEST(StringHelpers, HexToBuff)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // Hex digits are taken in pairs and any non-hex character is skipped, even between the two
    // digits of a pair ("d-e" gives DE); an odd last digit becomes a high nibble with a zero low
    // nibble ("ABC" gives AB C0), and text without hex digits gives an empty buffer.
    const Case cases[] = {
        {"FEFE EE EF E0", {0xFE, 0xFE, 0xEE, 0xEF, 0xE0}},
        {"F E", {0xFE}},
        {"ABC", {0xAB, 0xC0}},
        {"d-e", {0xDE}},
        {"", {}},
        {"xyz", {}},
        {"0a0B", {0x0A, 0x0B}},
    };
    for (const auto& c : cases) {
        cmcBuff out;
        out.AddByte(0x99);  // replaced, not appended to
        HexToBuff(out, c.text);
        std::vector<uint8_t> got(out.Data(), out.Data() + out.Length());
        EXPECT_EQ(got, c.bytes) << c.text;
    }
}

TEST(StringHelpers, NibblesAndRanges)
{
    uint8_t b[1] = {0x4A};
    EXPECT_EQ(GetNibble(b, 0), 4);
    EXPECT_EQ(GetNibble(b, 1), 10);
    // Only the low four bits of the value are used: 0x17 writes 7 into the low nibble, turning
    // 0x4A into 0x47.
    EXPECT_EQ(SetNibble(b, 1, 0x17), 1);
    EXPECT_EQ(b[0], 0x47);
    SetNibble(b, 0, 0xC);
    EXPECT_EQ(b[0], 0xC7);
    EXPECT_TRUE(IsPrintable(0x20));
    EXPECT_TRUE(IsPrintable(0x7E));
    EXPECT_FALSE(IsPrintable(0x7F));
    // Both bounds are inside the range.
    EXPECT_TRUE(InRange(5, 5, 5));
    EXPECT_FALSE(InRange(6, 0, 5));
}

namespace {

struct FixedDesktop : platform::Desktop {
    platform::Rect area;
    explicit FixedDesktop(platform::Rect a) : area(a) {}
    platform::Rect WorkArea() const override { return area; }
};

struct CharMeasurer : platform::TextMeasurer {
    platform::Size MeasureLine(const std::string& line) const override
    {
        return {static_cast<int>(line.size()) * 7, 13};
    }
};

}  // namespace

TEST(WindowHelpers, CentreOverAndKeepOnWorkArea)
{
    FixedDesktop desktop({0, 0, 1000, 700});
    platform::Rect w{0, 0, 200, 100};
    // Centred over the owner: left 100 + (401 - 200) / 2 = 200 and top 100 + (301 - 100) / 2 =
    // 200, the half pixel dropped.
    CentreOver(w, {100, 100, 401, 301}, desktop);
    EXPECT_EQ(w, (platform::Rect{200, 200, 200, 100}));

    platform::Rect nearEdge{0, 0, 200, 100};
    // Centring gives 850, 650, so the window would end at 1050 and 750; it is pushed back inside
    // the 1000 by 700 work area to 800, 600.
    CentreOver(nearEdge, {900, 650, 100, 100}, desktop);
    EXPECT_EQ(nearEdge, (platform::Rect{800, 600, 200, 100}));

    platform::Rect tooWide{50, -20, 1200, 100};
    // A window wider than the work area is pinned to the area's left edge, and a negative top is
    // raised to 0.
    KeepOnWorkArea(tooWide, desktop);
    EXPECT_EQ(tooWide.left, 0);
    EXPECT_EQ(tooWide.top, 0);
}

TEST(WindowHelpers, TextExtentOfMultiLineText)
{
    CharMeasurer m;
    // Each line is 7 pixels per byte and 13 high: the widest line "abcd" gives 28, and the
    // trailing newline still counts as a third line, 3 × 13 = 39.
    EXPECT_EQ(TextExtent(m, "ab\nabcd\n"), (platform::Size{28, 39}));
    EXPECT_EQ(TextExtent(m, "x"), (platform::Size{7, 13}));
}
