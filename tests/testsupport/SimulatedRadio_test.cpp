/*
 * Drives the simulated radio directly through FromHost and ToHost, with pacing off so each answer
 * is complete at time 0. It checks the echo and the identify reply, and a full memory read
 * streamed as text blocks with a closing count. It also checks a write whose blocks are answered,
 * rejected or passed over silently, ending with a count check.
 */
#include "testsupport/SimulatedRadio.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::SimulatedRadio;

namespace {

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Turns text into bytes so the text part of a frame can be written as a string.
std::vector<uint8_t> Text(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The radio's wire behaviour checked byte for byte, independent of the engine.
class RadioTest : public ::testing::Test {
protected:
    void SetUp() override { radio.SetPacing(false); }

    // Sends bytes at time 0 and returns everything the radio put on the line.
    std::vector<uint8_t> Exchange(const std::vector<uint8_t>& bytes)
    {
        radio.FromHost(0, bytes.data(), static_cast<int>(bytes.size()));
        std::vector<uint8_t> out;
        radio.ToHost(0, out);
        return out;
    }

    SimulatedRadio radio;
};

const std::vector<uint8_t> kE0{0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x29, 0x26, 0x00, 0x00, 0xFD};

}  // namespace

TEST_F(RadioTest, EchoesThenAnswersIdentify)
{
    radio.SetIdentity({80, 1, 2});
    const auto line = Exchange(Concat({{0xFE, 0xFE}, kE0}));
    // The radio first echoes all it got, including both leading pairs, then answers with the three
    // identity bytes just before the last byte.
    EXPECT_EQ(line, Concat({{0xFE, 0xFE}, kE0, {0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x29, 0x26, 0x01, 0x00, 80, 1, 2, 0xFD}}));
}

TEST_F(RadioTest, StreamsItsMemoryAsCheckedBlocksAndCountsThemAtTheEnd)
{
    radio.SetEcho(false);
    radio.SetMemorySize(0x130);
    std::fill(radio.Memory().begin(), radio.Memory().end(), 0);
    const auto line = Exchange({0xFE, 0xFE, 0xEE, 0xEF, 0xE2, 0x29, 0x26, 0x00, 0x00, 0xFD});
    const std::vector<uint8_t> block0120 =
        Concat({{0xFE, 0xFE, 0xEF, 0xEE, 0xE4}, Text("012010" + std::string(32, '0') + "CF"), {0xFD}});
    const std::vector<uint8_t> end = Concat({{0xFE, 0xFE, 0xEF, 0xEE, 0xE5}, Text("Tyvo Inc.13"), {0xFD}});
    // 0x130 bytes in 16-byte blocks make 19 blocks, the last one at 0x120, and the end frame's
    // text closes with 13, nineteen in hex.
    ASSERT_EQ(line.size(), 19 * block0120.size() + end.size());
    EXPECT_EQ(std::vector<uint8_t>(line.end() - end.size() - block0120.size(), line.end() - end.size()), block0120);
    EXPECT_EQ(std::vector<uint8_t>(line.end() - end.size(), line.end()), end);
}

TEST_F(RadioTest, TakesAWriteWithAcknowledgementsOnBoundaries)
{
    radio.SetEcho(false);
    auto block = [](const std::string& text) { return Concat({{0xFE, 0xFE, 0xEE, 0xEF, 0xE4}, Text(text), {0xFD}}); };
    EXPECT_EQ(Exchange({0xFE, 0xFE, 0xEE, 0xEF, 0xE3, 0x29, 0x26, 0x00, 0x00, 0xFD}), std::vector<uint8_t>{0xFB});
    // 0x0070..0x007F ends on a 128-byte boundary; 0x0120 does not.
    EXPECT_EQ(Exchange(block("007010" + std::string(32, '0') + "80")), std::vector<uint8_t>{0xFB});
    // A block that does not end on a 128-byte boundary is stored with no reply.
    EXPECT_TRUE(Exchange(block("012010" + std::string(32, '0') + "CF")).empty());
    // CE differs from the accepted CF only in the checksum.
    EXPECT_EQ(Exchange(block("012010" + std::string(32, '0') + "CE")), std::vector<uint8_t>{0xFA}) << "bad checksum";
    EXPECT_EQ(Exchange(block("012010" + std::string(32, 'a') + "CF")), std::vector<uint8_t>{0xFA}) << "lower case";
    EXPECT_EQ(radio.Memory()[0x7F], 0);
    EXPECT_EQ(Exchange(Concat({{0xFE, 0xFE, 0xEE, 0xEF, 0xE5}, Text("Tyvo Inc.02"), {0xFD}})),
              (std::vector<uint8_t>{0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD}));
    // Only the 0070 block and the first 0120 block were stored; rejected blocks are not counted,
    // so the count 02 in the end frame matches.
    EXPECT_EQ(radio.History().framesStored, 2);

    // Without a count the end is confirmed too; a wrong count is not.
    EXPECT_TRUE(Exchange({0xFE, 0xFE, 0xEE, 0xEF, 0xE3, 0x29, 0x26, 0x00, 0x00, 0xFD}).size() == 1);
    EXPECT_EQ(Exchange(Concat({{0xFE, 0xFE, 0xEE, 0xEF, 0xE5}, Text("Tyvo Inc."), {0xFD}})),
              (std::vector<uint8_t>{0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD}));
    Exchange({0xFE, 0xFE, 0xEE, 0xEF, 0xE3, 0x29, 0x26, 0x00, 0x00, 0xFD});
    // After a new start no block was stored, so a count of 01 is wrong and gets a different
    // answer.
    EXPECT_EQ(Exchange(Concat({{0xFE, 0xFE, 0xEE, 0xEF, 0xE5}, Text("Tyvo Inc.01"), {0xFD}})),
              (std::vector<uint8_t>{0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x01, 0xFD}));

    radio.SetAcknowledgeWrites(false);
    EXPECT_TRUE(Exchange({0xFE, 0xFE, 0xEE, 0xEF, 0xE3, 0x29, 0x26, 0x00, 0x00, 0xFD}).empty());
    EXPECT_TRUE(Exchange(block("007010" + std::string(32, '0') + "80")).empty());
}

TEST(SimulatedRadio, PacesItsBytesAtTheLineRate)
{
    SimulatedRadio radio;
    platform::SerialSettings settings;
    settings.baud = 9600;
    radio.HostSettings(settings);
    const std::vector<uint8_t> bytes(96, 0x55);
    radio.FromHost(1000, bytes.data(), 96);
    std::vector<uint8_t> out;
    radio.ToHost(1099, out);
    // Each character takes 10/9600 s, about 1.04 ms, so by 99 ms only 95 are complete and the 96th
    // ends at exactly 100.
    EXPECT_EQ(out.size(), 95u);  // 96 characters of 10 bits take 100 ms
    radio.ToHost(1100, out);
    EXPECT_EQ(out.size(), 96u);
}
