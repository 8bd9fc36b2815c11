/*
 * Checks the text helpers that read and write the numbers shown in cells: fixed-point reading with
 * rounding away from zero, right-aligned fixed-point and timer formatting, minute:second steps,
 * tone lengths, frequencies snapped to a raster, DTCS codes and prefix lookup in item lists. Most
 * tests are tables of input and expected output run through one function, with the input streamed
 * into the failure message so a broken row names itself. One test switches the process locale and
 * puts the saved one back at its end, so later tests run under the locale they started with.
 */
#include "model/NumberText.h"

#include "model/FrequencyText.h"
#include "model/ToneText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// ReadScaled works on the decimal text, not on a double, so "2.675" at two decimals gives 268
// where the binary value just under 2.675 would round to 267. Reading stops at the first character
// that cannot continue a number: "1.2.3" reads as 1.2, "12abc" as 12, and an empty text, a lone
// "-" or a leading letter give 0.
TEST(NumberTextRead, ScaledReadsExactlyAndRoundsHalfAwayFromZero)
{
    struct Case {
        const char* text;
        int decimals;
        long long value;
    };
    // Worked rows: "0.005" at two decimals is half of the last unit and rounds away from zero to
    // 1, "-0.005" to -1, while "0.0049" stays below half and gives 0; "60" at three decimals is
    // scaled by 1000 to 60000.
    const Case cases[] = {
        {"0.005", 2, 1},      {"-0.005", 2, -1},   {"2.675", 2, 268},   {"3", 2, 300},
        {"1.2.3", 1, 12},     {"", 2, 0},          {"-", 0, 0},         {".5", 0, 1},
        {"-.5", 0, -1},       {"12abc", 0, 12},    {"0.0049", 2, 0},    {"60", 3, 60000},
        {"1.23456789", 9, 1234567890},             {"x1", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadScaled(c.text, c.decimals), c.value) << c.text;
    }
}

TEST(NumberTextRead, ParseRoundedFiltersAndCutsToNineCharacters)
{
    // Characters that cannot be part of a number are skipped and only nine characters are read, so
    // "  12.5 kHz" rounds 12.5 up to 13, "-2.5" goes to -3 and thirteen digits keep their first
    // nine.
    EXPECT_EQ(ParseRounded("  12.5 kHz"), 13);
    EXPECT_EQ(ParseRounded("-2.5"), -3);
    EXPECT_EQ(ParseRounded("1234567890123"), 123456789);
    EXPECT_EQ(ParseRounded("abc"), 0);
}

TEST(NumberTextRead, IgnoresTheLocale)
{
    // The name is copied into a string first, because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old != nullptr ? old : "C";
    // A locale with a decimal comma, where one is installed.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        // When the German locale is missing, C.UTF-8 is tried so the test still runs, then with a
        // decimal point.
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    // Every helper must write and accept "." as the separator whatever the locale uses.
    EXPECT_EQ(ReadScaled("1.5", 1), 15);
    EXPECT_EQ(FormatFixedPoint(-15, 1, 1), " -1.5");
    EXPECT_EQ(FrequencyText(145100000), "145.100000");
    EXPECT_EQ(FormatTimer(1500, 1000, 0), "  1.500");
    // Restoring keeps the changed locale from reaching later tests in the same process.
    std::setlocale(LC_ALL, saved.c_str());
}

// The integer part, sign included, is right-aligned in three characters and grows past them when
// needed, as "1234.56" shows. Decimals are cut, not rounded: 1999 with three stored and one shown
// is 1999 / 100 = 19, so "1.9", and -1999 keeps its sign. -1 shows " -0.01" though its integer
// part is zero, and more shown than stored decimals pads with zeros: "0.020".
TEST(NumberTextFormat, FixedPointKeepsSignAndCutsDigitsByIntegerDivision)
{
    struct Case {
        long long value;
        int stored;
        int shown;
        const char* text;
    };
    const Case cases[] = {
        {255, 2, 2, "  2.55"},   {-5000, 4, 4, " -0.5000"}, {-1, 2, 2, " -0.01"},
        {-150, 2, 2, " -1.50"},  {60000, 3, 3, " 60.000"},  {3300, 1, 1, "330.0"},
        {1999, 3, 1, "  1.9"},   {-1999, 3, 1, " -1.9"},    {2, 2, 3, "  0.020"},
        {0, 2, 2, "  0.00"},     {123456, 2, 2, "1234.56"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixedPoint(c.value, c.stored, c.shown), c.text) << c.value;
    }
}

TEST(NumberTextFormat, PaddingAndClamp)
{
    // The minus sign counts inside the width, so -7 in four characters is "-007"; a wider number
    // is not cut.
    EXPECT_EQ(FormatZeroPadded(7, 4), "0007");
    EXPECT_EQ(FormatZeroPadded(-7, 4), "-007");
    EXPECT_EQ(FormatZeroPadded(12345, 4), "12345");
    // ClampValue reports whether it changed the value: 300 becomes 255 and gives true, then a
    // second call on 255 gives false.
    int v = 300;
    EXPECT_TRUE(ClampValue(1, 255, v));
    EXPECT_EQ(v, 255);
    EXPECT_FALSE(ClampValue(1, 255, v));
    // A double limit is scaled with rounding away from zero: 2.55 at two decimals is 255 and
    // -0.005 becomes -1.
    EXPECT_EQ(ScaleLimit(2.55, 2), 255);
    EXPECT_EQ(ScaleLimit(-0.005, 2), -1);
}

// FormatTimer shows value / units seconds with three decimals, cut rather than rounded (1 / 3
// gives "0.333"), then removes up to strip characters from the end while they are zeros or the
// point. 20 / 10 with strip 3 loses its three zeros and keeps "2.", with strip 9 the point goes
// too; 15 / 10 stops at the 5.
TEST(NumberTextTimer, FormatStripsTrailingZerosAndStopsAtThePoint)
{
    struct Case {
        long long value;
        int units;
        int strip;
        const char* text;
    };
    const Case cases[] = {
        {15, 10, 0, "  1.500"}, {15, 10, 2, "  1.5"},  {15, 10, 9, "  1.5"},
        {20, 10, 9, "  2"},     {20, 10, 3, "  2."},   {255, 1, 0, "255.000"},
        {1, 3, 0, "  0.333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimer(c.value, c.units, c.strip), c.text) << c.value << "/" << c.units;
    }
}

TEST(NumberTextTimer, ReadAddsHalfAMillisecondThenTruncates)
{
    // ReadTimer adds half a millisecond before scaling and truncating: "2.9999" becomes 3.0004 and
    // then 3, while "0.332" gives 0.3325 x 3 = 0.9975 and then 0.
    EXPECT_EQ(ReadTimer("1.5", 10), 15);
    EXPECT_EQ(ReadTimer("0.333", 3), 1);  // 0.3335 x 3 = 1.0005
    EXPECT_EQ(ReadTimer("0.332", 3), 0);
    EXPECT_EQ(ReadTimer("2.9999", 1), 3);
}

// However many digits are typed, reading never overflows: the value only
// grows with the text, so the callers' limits cut it to their maximum.
TEST(NumberTextRead, HugeNumbersSaturateInsteadOfOverflowing)
{
    // With units 10000, nine nines give 9999999990000 + 5, well past 32 bits, so the result must
    // be a long long.
    for (const int units : {1, 10, 100, 1000, 10000}) {
        // The half-millisecond nudge adds units / 2000.
        EXPECT_EQ(ReadTimer("999999999", units), 999999999LL * units + units / 2000) << units;
        EXPECT_EQ(ReadTimer("99999999.9", units), 999999999LL * units / 10 + units / 2000) << units;
    }
    // Forty nines exceed any long long; at each decimal count up to nine the result must still be
    // at least that of nine nines, mirror its sign exactly and not shrink when decimals follow.
    const std::string many(40, '9');
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const long long big = ReadScaled(many, decimals);
        EXPECT_GE(big, ReadScaled("999999999", decimals)) << decimals;
        EXPECT_EQ(ReadScaled("-" + many, decimals), -big) << decimals;
        EXPECT_GE(ReadScaled(many + "." + many, decimals), big) << decimals;
    }
    EXPECT_GT(ReadTimer(many, 1000), ReadTimer("999999999", 1000));
}

// 13 steps of 5 s are 65 s, shown " 1:05". Reading, ":30" is 30 s or 6 steps and a lone number is
// minutes, so "2" is 120 s or 24 steps; 66 s reads as 13 steps and 67 s as 14. Seconds with more
// than two digits give no value.
TEST(NumberTextMinSec, FormatAndReadInSteps)
{
    EXPECT_EQ(FormatMinSec(13, 5), " 1:05");
    EXPECT_EQ(FormatMinSec(0, 5), " 0:00");
    EXPECT_EQ(ReadMinSec("1:06", 5), 13);
    EXPECT_EQ(ReadMinSec("1:07", 5), 14);
    EXPECT_EQ(ReadMinSec(":30", 5), 6);
    EXPECT_EQ(ReadMinSec("2", 5), 24);
    EXPECT_EQ(ReadMinSec("10:000", 5), std::nullopt);
    // With one-second steps every second is a step of its own.
    EXPECT_EQ(ReadMinSec("1:30", 1), 90);
    EXPECT_EQ(ReadMinSec("0:01", 2), 1);
}

TEST(NumberTextToneLength, MillisecondsAndBackToTheByte)
{
    // Byte 1 is 11 ms, 2 is 22 ms and 255 is 2789 ms, shown in seconds as "2.789"; the loop checks
    // ToneLengthByte undoes ToneLengthMs for every byte from 1 to 255.
    EXPECT_EQ(ToneLengthMs(1), 11);
    EXPECT_EQ(ToneLengthMs(255), 2789);
    EXPECT_EQ(ToneLengthMs(2), 22);
    EXPECT_EQ(FormatToneLength(2789), "  2.789");
    for (int b = 1; b < 256; ++b) {
        EXPECT_EQ(ToneLengthByte(ToneLengthMs(b)), b) << b;
    }
}

// A typed value snaps to a raster point only where that point agrees with it to the digits typed:
// "145.1031" and "145.10312" both reach 145103125, "145.10313" gives -1. "900" is first limited to
// 799999999, which snaps to nothing.
TEST(FrequencyTextSnap, RasterAndTypedPrecision)
{
    struct Case {
        const char* typed;
        long long snapped;
    };
    const Case cases[] = {
        {"145.1", 145100000},   {"145.10312", 145103125}, {"145.1031", 145103125},
        {"145.10313", -1},      {"900", -1},              {"145.0025", 145002500},
        {"145.00625", 145006250}, {"145.00626", -1},      {"0", 0},
        {"145.9999", -1},       {"145.99999", -1},         {"145.0031", 145003125},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnapFrequency(ReadTypedFrequency(c.typed), false), c.snapped) << c.typed;
    }
    // With the flag set, 145106000 snaps to 145106250 and 145101000 gives -1; an input of -1 stays
    // -1.
    EXPECT_EQ(SnapFrequency(145106000, true), 145106250);
    EXPECT_EQ(SnapFrequency(145101000, true), -1);
    EXPECT_EQ(SnapFrequency(-1, false), -1);
}

TEST(FrequencyTextSnap, TypedTextIsFilteredCutAndLimited)
{
    // Characters other than digits and the point are dropped, the text is read as MHz, and values
    // past the range are held at 799999999; text with no digits gives -1. FrequencyText prints MHz
    // with six decimals, zero as "0.000000".
    EXPECT_EQ(ReadTypedFrequency("MHz 145,1"), 799999999);  // the comma is dropped: 1451 MHz
    EXPECT_EQ(ReadTypedFrequency("145.1 MHz"), 145100000);
    EXPECT_EQ(ReadTypedFrequency("900"), 799999999);
    EXPECT_EQ(ReadTypedFrequency("145.1234567"), 145123450);  // cut to 9 characters
    EXPECT_EQ(ReadTypedFrequency("xyz"), -1);
    EXPECT_EQ(FrequencyText(799999950), "799.999950");
    EXPECT_EQ(FrequencyText(0), "0.000000");
}

TEST(ToneTextDtcs, FormatAndRead)
{
    // The codes are octal literals. Formatting appends a lower-case "i" for inverted and "N"
    // otherwise; reading trims blanks and takes an upper-case "I", an upper-case "N" or no letter.
    // Lower-case letters, the digit 8 and anything but three digits are refused.
    EXPECT_EQ(FormatDtcs(023, true), "023i");
    EXPECT_EQ(FormatDtcs(0754, false), "754N");
    ASSERT_TRUE(ReadDtcs(" 023I ").has_value());
    EXPECT_EQ(ReadDtcs("023I")->code, 023);
    EXPECT_TRUE(ReadDtcs("023I")->inverted);
    EXPECT_FALSE(ReadDtcs("023")->inverted);
    EXPECT_FALSE(ReadDtcs("754N")->inverted);
    for (const char* bad : {"023n", "023i", "08", "0800", "128", "02", "02345"}) {
        EXPECT_FALSE(ReadDtcs(bad).has_value()) << bad;
    }
}

TEST(ToneTextItems, SplitAndPrefixLookup)
{
    // Each string is split at commas, pieces are trimmed and empty ones dropped: 67.0, 69.3, 71.9,
    // 100.0, 103.5 and Off.
    const auto items = SplitItems({"67.0, 69.3,71.9,", " 100.0,103.5", "Off"});
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[3], "100.0");
    // A prefix matching one item gives its index; with several matches the first is returned only
    // for prefixes longer than one character, and an empty prefix or no match gives nothing.
    EXPECT_EQ(FindItemByPrefix(items, "67"), 0);
    EXPECT_EQ(FindItemByPrefix(items, "6"), std::nullopt);   // two match, one character
    EXPECT_EQ(FindItemByPrefix(items, "1"), std::nullopt);
    EXPECT_EQ(FindItemByPrefix(items, "10"), 3);             // several, longer text: first
    EXPECT_EQ(FindItemByPrefix(items, "O"), 5);              // one match
    EXPECT_EQ(FindItemByPrefix(items, "250"), std::nullopt);
    EXPECT_EQ(FindItemByPrefix(items, ""), std::nullopt);
}

}  // namespace
