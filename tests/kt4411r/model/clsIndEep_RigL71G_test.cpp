/*
 * Checks how the rig's EEPROM image is read. The lambda given to the reader answers 32 for id 2
 * and 1 otherwise, and the channel tests place record n at base + 32*n. The tests write raw bytes
 * into the image and compare the decoded channel fields, power bits, base frequency, mid flag, LSD
 * words, the parameter listing and the debug dump.
 */
#include "model/clsIndEep_RigL71G.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kt4411r;

namespace {

struct EepFixture : ::testing::Test {
    clsCmcEeprom image;
    clsIndEep_RigL71G eep{image, [](int id) { return id == 2 ? 32 : 1; }};
};

// Collects only the lines that end in CRLF. Any text after the last CRLF is dropped.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    return lines;
}

}  // namespace

TEST_F(EepFixture, ChannelRecords)
{
    const int32_t base = 0x1000;
    // The big-endian bytes 0x0944BDE0 give 155,500,000, which is 155.5 MHz in Hz.
    image.WriteBlock(base + 32, Bytes{0x09, 0x44, 0xBD, 0xE0});  // ch 1: 155.5 MHz
    // Only bit 7 is set, which marks the record inhibited. Its frequency bytes stay zero.
    image.WriteByte(base + 64, 0x80);                            // ch 2: inhibited, frequency 0
    // Offset 20 of channel 1 holds 0x43, from which the mode flag and the digital mode 3 are read.
    image.WriteByte(base + 32 + 20, 0x43);
    EXPECT_FALSE(eep.RigL71GEep_GetChAppear(base, 0)) << "an empty record is not listed";
    EXPECT_TRUE(eep.RigL71GEep_GetChAppear(base, 1));
    EXPECT_TRUE(eep.RigL71GEep_GetChAppear(base, 2)) << "an inhibited record is listed";
    EXPECT_FALSE(eep.RigL71GEep_GetChAppear(base, -1));
    EXPECT_EQ(eep.RigL71GEep_GetChFreqRxReal(base, 1), 155500000u);
    EXPECT_TRUE(eep.RigL71GEep_GetChMode(base, 1));
    EXPECT_EQ(eep.RigL71GEep_GetChModeDig(base, 1), 3);
    // Channel names are one-based numbers.
    EXPECT_EQ(eep.RigL71GEep_GetChName(5), "6");
    EXPECT_EQ(eep.RigL71GEep_GetChName(99), "100");  // outside the name cache, still harmless
}

TEST_F(EepFixture, PowerBits)
{
    // Only the low two bits count here: 3 gives 0, 2 gives 1, and 1 or 0 give 2, so 0xFF and 0xFE
    // behave like 3 and 2.
    const std::pair<int, int> cases[] = {{0x03, 0}, {0x02, 1}, {0x01, 2}, {0x00, 2}, {0xFF, 0}, {0xFE, 1}};
    for (int ch = 0; ch < 6; ++ch) image.WriteByte(0x1600 + ch, cases[ch].first);
    for (int ch = 0; ch < 6; ++ch) EXPECT_EQ(eep.RigL71GEep_GetChRFPower(0x1600, ch), cases[ch].second) << ch;
}

TEST_F(EepFixture, BaseFrequencyAndMidFlag)
{
    // 0x1F40 is 8000 in 100 kHz steps, which is 800,000,000 Hz. The next value, 8001, reads as 0.
    image.WriteBlock(0x50, Bytes{0x1F, 0x40});
    EXPECT_EQ(eep.ReadBaseFreqBlock(), 800000000u);
    image.WriteBlock(0x50, Bytes{0x1F, 0x41});
    EXPECT_EQ(eep.ReadBaseFreqBlock(), 0u);
    // The mid flag is bit 7 of the byte 37 past the common address.
    eep.RigL71GEep_SetCommonAddress(0x1700);
    EXPECT_FALSE(eep.RigL71GEep_GetMid());
    image.WriteByte(0x1700 + 37, 0x80);
    EXPECT_TRUE(eep.RigL71GEep_GetMid());
    image.WriteBlock(0xAC, Bytes{1, 2, 3, 4});
    // The two LSD values are big-endian words at 0xAC and 0xAE.
    EXPECT_EQ(eep.ReadLSD(false), 0x0102);
    EXPECT_EQ(eep.ReadLSD(true), 0x0304);
}

TEST_F(EepFixture, ParameterListing)
{
    image.WriteByte(0xA8, 200);
    // Slant bytes are printed signed, so 0x80 shows as -128 and 0xFF as -1.
    image.WriteByte(0x7C + 6 * 2 + 3, 0x80);  // MOD slant band 2
    image.WriteByte(0x7C + 6 * 6 + 1, 0xFF);  // Tx LVA slant band 6
    image.WriteByte(0x63, 11);
    image.WriteByte(0x71, 22);
    // 0x05DC is 1500 in 100 kHz steps, which shows as 150.000MHz.
    image.WriteBlock(0x50, Bytes{0x05, 0xDC});
    const auto lines = SplitLines(eep.RigL71GEep_DispPara());
    // There are 16 level lines, then 42 slant lines (7 kinds for each of 6 bands), then 6 more, 1,
    // and 2, for 67 in all.
    ASSERT_EQ(lines.size(), 16u + 42u + 6u + 1u + 2u);
    EXPECT_EQ(lines[0], "                POW HI Level:  200");
    EXPECT_EQ(lines[3], "                 BAL W Level:   11");
    EXPECT_EQ(lines[16 + 2], "       MOD Slant(Freq) Band2: -128");
    EXPECT_EQ(lines[16 + 41], "    Tx LVA Slant(Freq) Band6:   -1");
    EXPECT_EQ(lines[64], "              Base Frequency:  150.000MHz");
    // Every label is right-aligned, so each ": " starts at column 28.
    for (const auto& line : lines) EXPECT_EQ(line.find(": "), 28u) << line;
    // With the mid flag set, the BAL W line reads its level from 0x71 instead of 0x63.
    eep.RigL71GEep_SetCommonAddress(0x1700);
    image.WriteByte(0x1700 + 37, 0x80);
    EXPECT_EQ(SplitLines(eep.RigL71GEep_DispPara())[3], "                 BAL W Level:   22");
}

TEST_F(EepFixture, DebugDumpRows)
{
    std::string text;
    eep.RigL71GEep_DispDebug(text);
    const auto lines = SplitLines(text);
    // The 2007 dump rows of 16 bytes cover 32112 bytes, so the last row starts at 7D60h.
    ASSERT_EQ(lines.size(), 4u + 2007u);
    EXPECT_EQ(lines[4].substr(0, 7), "0000h |");
    EXPECT_EQ(lines.back().substr(0, 10), "7D60h |  0");
    EXPECT_EQ(lines[2].substr(0, 13), "         00  ");
}
