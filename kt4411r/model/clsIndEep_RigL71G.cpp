/*
 * Reads channel and adjustment values from an EEPROM image that it only reads. A channel record
 * lies at a base address plus the channel number times a size from the recordSize callback, and
 * frequencies are four big-endian bytes. RigL71GEep_DispPara lays out the adjustment bytes as
 * labelled lines joined by CR LF, with the mid flag picking other addresses for the three W rows.
 * RigL71GEep_DispDebug appends a hex dump of the whole image.
 */
#include "model/clsIndEep_RigL71G.h"

#include "link/Common.h"

#include <cstdio>

namespace kt4411r {

clsIndEep_RigL71G::clsIndEep_RigL71G(const clsCmcEeprom& image, std::function<int32_t(int)> recordSize)
    : image_(image), recordSize_(std::move(recordSize))
{
    // Each channel's name is a single space until RigL71GEep_GetChName stores one.
    names_.fill(" ");
}

int32_t clsIndEep_RigL71G::RecordAddress(int32_t base, int ch) const
{
    // Example: if the callback returns 32 for 2, channel 3 from base 0x200 starts at 0x260.
    return base + ch * recordSize_(2);
}

std::string clsIndEep_RigL71G::RigL71GEep_GetChName(int ch)
{
    // Channel 0 gives "1". Only channels within the table are kept in names_, but the text is
    // returned either way.
    const std::string name = std::to_string(ch + 1);
    if (ch >= 0 && ch < kChannels) names_[static_cast<size_t>(ch)] = name;
    return name;
}

uint32_t clsIndEep_RigL71G::RigL71GEep_GetChFreqTxReal(int32_t txBase, int ch) const
{
    return ReadFreqBlock(RecordAddress(txBase, ch));
}

uint32_t clsIndEep_RigL71G::RigL71GEep_GetChFreqRxReal(int32_t rxBase, int ch) const
{
    return ReadFreqBlock(RecordAddress(rxBase, ch));
}

int16_t clsIndEep_RigL71G::RigL71GEep_GetChRFPower(int32_t powerBase, int ch) const
{
    const int b = Byte(powerBase + ch * recordSize_(3));
    // Bit 1 clear gives 2 whatever bit 0 holds; otherwise 0x03 gives 0 and 0x02 gives 1.
    if ((b & 2) == 0) return 2;
    return (b & 1) ? 0 : 1;
}

int16_t clsIndEep_RigL71G::RigL71GEep_GetChModeDig(int32_t rxBase, int ch) const
{
    // The low two bits of byte 20 of the record, so 0..3.
    return static_cast<int16_t>(Byte(RecordAddress(rxBase, ch) + 20) & 3);
}

bool clsIndEep_RigL71G::RigL71GEep_GetChMode(int32_t rxBase, int ch) const
{
    return (Byte(RecordAddress(rxBase, ch) + 20) & 0x40) != 0;
}

bool clsIndEep_RigL71G::RigL71GEep_GetMid() const
{
    return image_.ReadBit(common_ + 37, 7);
}

bool clsIndEep_RigL71G::RigL71GEep_GetChAppear(int32_t rxBase, int ch) const
{
    // A negative channel is rejected before any byte is read.
    return ch >= 0 && Check_MRCH(RecordAddress(rxBase, ch));
}

uint32_t clsIndEep_RigL71G::ReadFreqBlock(int32_t address) const
{
    uint32_t v = 0;
    // Big-endian: bytes 01 02 03 04 give 0x01020304.
    for (int i = 0; i < 4; ++i) v = v * 256 + static_cast<uint32_t>(Byte(address + i));
    return v;
}

bool clsIndEep_RigL71G::Check_MRCH(int32_t address) const
{
    // A record counts as present when its inhibit bit is set or its frequency is nonzero.
    return Check_Inh(address) || ReadFreqBlock(address) != 0;
}

bool clsIndEep_RigL71G::Check_Inh(int32_t address) const
{
    return image_.ReadBit(address, 7);
}

int32_t clsIndEep_RigL71G::ReadLSD(bool shift) const
{
    // The two bytes are combined high byte first, from 0xAE/0xAF when shift is set and from
    // 0xAC/0xAD otherwise.
    return shift ? Byte(0xAE) * 256 + Byte(0xAF) : Byte(0xAC) * 256 + Byte(0xAD);
}

uint32_t clsIndEep_RigL71G::ReadBaseFreqBlock() const
{
    const uint32_t f = static_cast<uint32_t>(Byte(0x50) * 256 + Byte(0x51)) * 100;
    // Bytes 0x03 0xE8 give 1000*100 = 100000, then 100,000,000. A raw pair above 8000 gives 0, and
    // the cap also keeps f*1000 within uint32_t.
    return f > 800000 ? 0 : f * 1000;
}

std::string clsIndEep_RigL71G::FormatUnsigned4(int v)
{
    return Right("    " + std::to_string(v), 4);
}

std::string clsIndEep_RigL71G::FormatSigned4(int v)
{
    // Bytes of 128 and above are shown as negative: 250 is shown as -6.
    return FormatUnsigned4(v >= 128 ? v - 256 : v);
}

std::string clsIndEep_RigL71G::RigL71GEep_DispPara() const
{
    const bool mid = RigL71GEep_GetMid();
    std::string text;
    auto row = [&](const std::string& label, int address, bool isSigned) {
        const int b = Byte(address);
        text += label + (isSigned ? FormatSigned4(b) : FormatUnsigned4(b)) + "\r\n";
    };
    row("                POW HI Level: ", 0xA8, false);
    row("                POW L2 Level: ", 0xA7, false);
    row("                POW L1 Level: ", 0xA6, false);
    row("                 BAL W Level: ", mid ? 0x71 : 0x63, false);
    row("                 BAL N Level: ", 0x6A, false);
    row("                 BAL D Level: ", 0x78, false);
    row("                 MOD W Level: ", mid ? 0x70 : 0x62, false);
    row("                 MOD N Level: ", 0x69, false);
    row("             CTCS/DTCS Level: ", 0x53, false);
    row("                   SQL Level: ", 0x131, false);
    row("                   REF Level: ", 0xAD, false);
    row("              BPF Correction: ", 0x56, false);
    row("                BPF T1 Level: ", 0x54, false);
    row("                BPF T2 Level: ", 0x55, false);
    row("                RX LVA Level: ", 0x5C, false);
    row("                TX LVA Level: ", 0x5D, false);
    // Slants by band: six bytes a band (Rx LVA, Tx LVA, Tone, MOD, BAL, POW),
    // listed as MOD, Tone, POW, BAL, Rx LVA, Tx LVA.
    const std::pair<const char*, int> blocks[] = {{"       MOD", 3}, {"      Tone", 2}, {"       POW", 5},
                                                  {"       BAL", 4}, {"    Rx LVA", 0}, {"    Tx LVA", 1}};
    // Example: MOD for band 2 is read from 0x7C + 12 + 3 = 0x8B. The seven bands fill 0x7C through
    // 0xA5.
    for (const auto& [name, offset] : blocks) {
        for (int band = 0; band < 7; ++band) {
            row(std::string(name) + " Slant(Freq) Band" + std::to_string(band) + ": ", 0x7C + 6 * band + offset, true);
        }
    }
    row("        MOD Slant(Temp) Area: ", 0x5A, true);
    row("       Tone Slant(Temp) Area: ", 0x59, true);
    row("        SQL Slant(Temp) Area: ", 0x58, true);
    row("        BAL Slant(Temp) Area: ", 0x5B, true);
    row("           Tone W Correction: ", mid ? 0x6F : 0x61, true);
    row("           Tone N Correction: ", 0x68, true);
    text += "              Base Frequency: " +
            Right("        " + FormatNumber(ReadBaseFreqBlock() / 1000000.0, "###0.##0"), 8) + "MHz\r\n";
    row("               RSSI S1 Level: ", 0xA9, false);
    row("               RSSI S3 Level: ", 0xAA, false);
    return text;
}

void clsIndEep_RigL71G::RigL71GEep_DispDebug(std::string& text) const
{
    char buf[16];
    text += "\r\n         EEPROM Data\r\n";
    text += "         ";
    for (int i = 0; i < 16; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", i);
        text += buf;
        text += i < 15 ? "  " : "\r\n";
    }
    text += "        -----";
    for (int i = 0; i < 14; ++i) text += "----";
    text += "---\r\n";
    for (int a = 0; a < image_.eeSize(); ++a) {
        if (a % 16 == 0) {
            // The row prefix is the address divided by 16 in three hex digits followed by "0h", so
            // address 0x1A0 starts the row "01A0h |  ".
            std::snprintf(buf, sizeof buf, "%03X", (a / 16) & 0xFFF);
            text += std::string(buf) + "0h |  ";
        }
        std::snprintf(buf, sizeof buf, "%02X", Byte(a));
        text += buf;
        // A line ends after every sixteenth byte, so if eeSize is not a multiple of 16 the last
        // row gets no CR LF.
        text += a % 16 == 15 ? "\r\n" : "  ";
    }
}

}  // namespace kt4411r
