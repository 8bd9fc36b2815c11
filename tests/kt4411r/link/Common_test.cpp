/*
 * Checks the link layer's shared text and number helpers: hex text to bytes and back, ASCII-hex
 * encoding of single bytes, 16-bit parsing of ASCII hex, expansion of escaped newlines, the error
 * message box, and number formatting driven by a pattern.
 */
#include "link/Common.h"
#include "testsupport/ScriptedMessageBox.h"

#include <gtest/gtest.h>

using namespace kt4411r;

TEST(Common, HexTextToBytesSkipsBlanksAndIgnoresALoneDigit)
{
    EXPECT_EQ(HexTextToBytes("FE FE EE EF E0"), (Bytes{0xFE, 0xFE, 0xEE, 0xEF, 0xE0}));
    EXPECT_EQ(HexTextToBytes("093541"), (Bytes{0x09, 0x35, 0x41}));
    // The trailing "1" has no partner digit, so only 0A is produced.
    EXPECT_EQ(HexTextToBytes("0A1"), (Bytes{0x0A}));
    EXPECT_EQ(HexTextToBytes("G1 1G"), (Bytes{0x00, 0x01}));  // reading stops at a non-digit
    EXPECT_EQ(HexTextToBytes(""), Bytes{});
}

TEST(Common, ByteTexts)
{
    // Each of the two hex digits becomes its ASCII code, so "1A" gives 0x31 0x41, written as
    // "3141".
    EXPECT_EQ(ByteToAsciiHex(0x1A), "3141");
    EXPECT_EQ(ByteToAsciiHex(0x5A), "3541");
    EXPECT_EQ(ByteToAsciiHex(0x100 + 0x05), "3035");  // only the last two digits count
    EXPECT_EQ(ByteToHex2(5), "05");
    EXPECT_EQ(ByteToHex2(0x1FF), "FF");
    EXPECT_EQ(BytesToHexText({0x29, 0x26, 0x01, 0x00}), "29260100");
}

TEST(Common, AsciiHexToIntWrapsTo16BitsAndStopsAtANonDigit)
{
    EXPECT_EQ(AsciiHexToInt(TextToBytes("7D6F")), 0x7D6F);
    // Lowercase digits are accepted, and the result is a signed 16-bit value, so 0xFFFF comes back
    // as -1.
    EXPECT_EQ(AsciiHexToInt(TextToBytes("ffff")), -1);
    EXPECT_EQ(AsciiHexToInt(TextToBytes("12x4")), 0x12);
    EXPECT_EQ(AsciiHexToInt({}), 0);
}

TEST(Common, ExpandNewLinesAndTheErrorBox)
{
    EXPECT_EQ(ExpandNewLines("a\\nb\\n"), "a\r\nb\r\n");
    // A backslash followed by anything other than n, or one that ends the text, is left as it is.
    EXPECT_EQ(ExpandNewLines("a\\b\\"), "a\\b\\");
    // The scripted box records every message box shown while it exists, so it has to be created
    // before ShowError runs.
    testsupport::ScriptedMessageBox boxes;
    ShowError("one\\ntwo");
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].caption, "QS-L7410 ADJ Rev.1.0");
    EXPECT_EQ(boxes.History()[0].text, "one\r\ntwo");
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Error);
}

TEST(Common, FormatNumberFollowsThePatterns)
{
    // For example, 128*5/255 is 2.5098, which "##0.#0V" rounds to two places. A "%" pattern scales
    // the value by 100, and a pattern with no 0 before the point drops the leading zero, as in
    // ".50'C".
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {128 * 5.0 / 255, "##0.#0V", "2.51V"},
        {0, "##0.#0V", "0.00V"},
        {180 * 10.0 / 255, "##0.#0V", "7.06V"},
        {1.0, "0.00%", "100.00%"},
        {0.5, "0.00%", "50.00%"},
        {155.5, "###0.#####0", "155.500000"},
        {800.0, "###0.##0", "800.000"},
        {0.5, "###.#0'C", ".50'C"},
        {-5.255, "###.#0'C", "-5.26'C"},
        {25.004, "###.#0'C", "25.00'C"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}
