/*
 * Builds a SimulatedRadio set up as the adjust-utility radio. The constructor sizes its memory,
 * hooks adjust frames and fills a default image. Sync copies the public switch fields into the
 * radio's model, identity, echo and fault settings, and runs again on every Peer() call.
 * HandleAdjust logs each adjust command for the model and keeps the last LVA and BPF values that
 * DefaultReading models from. Only channel reads get an answer, as two hex digits.
 */
#include "testsupport/AdjustRadioSim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testsupport {
namespace {

// Returns the byte value of two hex digits, high digit first, in either letter case, or -1 if
// either is not a hex digit; for example '7','D' gives 7*16+13 = 125.
int HexValue(uint8_t hi, uint8_t lo)
{
    auto digit = [](uint8_t c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    const int h = digit(hi), l = digit(lo);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// Writes the low 16 bits of value, most significant byte first, at at and at+1; higher bits are
// dropped.
void Word(std::vector<uint8_t>& m, int at, int value)
{
    m[static_cast<size_t>(at)] = static_cast<uint8_t>(value >> 8);
    m[static_cast<size_t>(at) + 1] = static_cast<uint8_t>(value);
}

// Writes hz as four bytes from at to at+3, most significant byte first.
void Freq(std::vector<uint8_t>& m, int at, uint32_t hz)
{
    for (int i = 0; i < 4; ++i) m[static_cast<size_t>(at + i)] = static_cast<uint8_t>(hz >> (24 - 8 * i));
}

}  // namespace

AdjustRadioSim::AdjustRadioSim()
{
    // Size and block size are set before FillDefaultImage, which writes across the whole memory.
    radio_.SetMemorySize(kImageSize);
    radio_.SetBlockSize(kBlockSize);
    // The hook captures this, so the radio's adjust frames are handled by this object for as long
    // as it lives.
    radio_.SetFrameHook([this](SimulatedRadio& r, const std::vector<uint8_t>& frame) { return HandleAdjust(r, frame); });
    FillDefaultImage();
    Sync();
}

SimulatedRadio& AdjustRadioSim::Peer()
{
    // Pushes the switch fields first, so the radio the test gets reflects any change made since
    // the last call.
    Sync();
    return radio_;
}

void AdjustRadioSim::Sync()
{
    // The sub-code text is parsed as hex: "0100" gives 256, and text that is not hex gives 0.
    radio_.SetModel(modelCode, static_cast<int>(std::strtol(subCode.c_str(), nullptr, 16)));
    std::vector<uint8_t> identity(80, 0);
    identity[0] = 80;
    identity[35] = identityByte43;
    identity[51] = digitalOption;
    // Copies at most four characters of lastAddressText into identity bytes 58 to 61; shorter text
    // leaves the rest zero.
    for (size_t i = 0; i < 4 && i < lastAddressText.size(); ++i) identity[58 + i] = static_cast<uint8_t>(lastAddressText[i]);
    radio_.SetIdentity(identity);
    radio_.SetEcho(echo);
    radio_.Fault().silent = !answers;
    // A skipped address maps to the block that holds it: with 48-byte blocks, 100 gives block 2,
    // and -1 turns the gap off.
    radio_.Fault().missingFrame = skipBlockAt < 0 ? -1 : skipBlockAt / kBlockSize;
}

void AdjustRadioSim::FillDefaultImage()
{
    auto& m = radio_.Memory();
    std::fill(m.begin(), m.end(), 0);
    // Everything from 0x300 up gets a filler pattern, the low byte of a*7+3: address 0x300 (768)
    // gives 5379, whose low byte is 3.
    for (int a = 0x300; a < kImageSize; ++a) m[static_cast<size_t>(a)] = static_cast<uint8_t>(a * 7 + 3);
    // Parameter table: entry size 8, three entries from 0x200.
    Word(m, 0x122, 8);
    Word(m, 0x124, 3);
    Word(m, 0x126, 0x200);
    // Each row is four words written at 0x200 + 8*i. Each zeroed span below is the row's second
    // field times its third field, at the row's address: 32*42 at 0x1000, 1*42 at 0x1600, 64*1 at
    // 0x1700.
    const int entries[3][4] = {{2, 32, 42, 0x1000}, {3, 1, 42, 0x1600}, {6, 64, 1, 0x1700}};
    for (int i = 0; i < 3; ++i) {
        for (int f = 0; f < 4; ++f) Word(m, 0x200 + 8 * i + 2 * f, entries[i][f]);
    }
    // Channel records and power flags: channels 0-3 in use, the rest empty.
    std::fill(m.begin() + 0x1000, m.begin() + 0x1000 + 42 * 32, 0);
    std::fill(m.begin() + 0x1600, m.begin() + 0x1600 + 42, 0);
    Freq(m, 0x1000, 155500000);
    Freq(m, 0x1004, 155500000);
    m[0x1600] = 0x03;  // High
    Freq(m, 0x1020, 156000000);
    Freq(m, 0x1024, 156600000);
    m[0x1020 + 20] = 0x40;  // narrow
    m[0x1601] = 0x02;       // Low2
    m[0x1040] = 0x80;       // inhibited RX
    Freq(m, 0x1044, 150012500);
    Freq(m, 0x1060, 440025000);
    Freq(m, 0x1064, 445025000);
    std::fill(m.begin() + 0x1700, m.begin() + 0x1740, 0);
    m[0x1700 + 37] = 0x80;  // Mid
    m[0x50] = 0x05;
    // Read as one big-endian word, as Word writes them, the bytes 0x05 0xDC give 1500.
    m[0x51] = 0xDC;  // base frequency 150.0 MHz
    const std::pair<int, int> levels[] = {{0xA8, 200}, {0xA7, 150}, {0xA6, 100}, {0x6A, 120}, {0x71, 121},
                                          {0x63, 122}, {0x78, 123}, {0x69, 128}, {0x70, 160}, {0x62, 96},
                                          {0x53, 70},  {0x131, 88}, {0xAD, 99},  {0x56, 1},   {0x54, 40},
                                          {0x55, 41},  {0x5C, 60},  {0x5D, 61},  {0xAE, 128}, {0xAF, 140},
                                          {0xA9, 30},  {0xAA, 50},  {0x5A, 0xF4}, {0x59, 0x80}};
    // Each value is stored as its low byte at its address; all these addresses lie below 0x300,
    // outside the filler.
    for (const auto& [at, v] : levels) m[static_cast<size_t>(at)] = static_cast<uint8_t>(v);
}

int AdjustRadioSim::LastValue(int command) const
{
    // -1 means the command was never seen, but a command whose value digits were not hex also
    // stores -1.
    auto it = lastValue_.find(command);
    return it == lastValue_.end() ? -1 : it->second;
}

int AdjustRadioSim::DefaultReading(int channel) const
{
    switch (channel) {
    case 0: return 180;  // VIN
    case 3: return 128;  // TEMPS
    // LVIN grows by three quarters of the last LVA value and is capped at 255: with lvinBase 20
    // and LVA 100 it reads 20 + 75 = 95.
    case 5: return std::min(255, lvinBase + lastLva_ * 3 / 4);  // LVIN
    case 4: {  // SD
        if (lastBpf_ >= sdPlateauLow && lastBpf_ <= sdPlateauHigh) return 200;
        // Off the plateau the reading drops by 2 for each step away and stops at 0: with a plateau
        // of 90 to 100, BPF 80 is 10 away and reads 180.
        const int distance = lastBpf_ < sdPlateauLow ? sdPlateauLow - lastBpf_ : lastBpf_ - sdPlateauHigh;
        return std::max(0, 200 - 2 * distance);
    }
    // Other channels read 16 times the channel modulo 16, so channel 1 and channel 17 both read
    // 16.
    default: return 16 * (channel % 16);
    }
}

bool AdjustRadioSim::HandleAdjust(SimulatedRadio& radio, const std::vector<uint8_t>& frame)
{
    // frame: FE EE EF E8 model(2) sub(2) command value(2 hex digits)
    if (frame.size() < 4 || frame[3] != 0xE8) return false;
    // Frames that carry command byte E8 but are too short or name another model are still claimed
    // (true), yet nothing is logged or answered.
    if (frame.size() < 11 || frame[4] != (modelCode >> 8) || frame[5] != (modelCode & 0xFF)) return true;
    const int command = frame[8];
    // The value is two hex digits; bad digits give -1, which is still logged and stored.
    const int value = HexValue(frame[9], frame[10]);
    adjusts_.push_back({command, value});
    lastValue_[command] = value;
    // Commands 6 and 7 feed DefaultReading's LVIN model, and 19 and 20 feed its SD model.
    if (command == 6 || command == 7) lastLva_ = value;
    if (command == 19 || command == 20) lastBpf_ = value;
    if (command != 3) return true;  // only channel reads are answered
    // For a channel read the value is the channel number; a test's channelReading replaces the
    // default models.
    const int reading = channelReading ? channelReading(value) : DefaultReading(value);
    char digits[3];
    // Only the low byte is sent, as two upper-case hex digits: 200 gives "C8". The buffer holds
    // the two digits and the terminator.
    std::snprintf(digits, sizeof digits, "%02X", reading & 0xFF);
    // The answer repeats the request's four model and sub-code bytes, then 0x03, then the two
    // digits.
    std::vector<uint8_t> data{frame[4], frame[5], frame[6], frame[7], 0x03};
    data.push_back(badPollAnswer ? 'Z' : static_cast<uint8_t>(digits[0]));
    data.push_back(badPollAnswer ? 'Z' : static_cast<uint8_t>(digits[1]));
    radio.SendFrame(0xE8, data);
    return true;
}

}  // namespace testsupport
