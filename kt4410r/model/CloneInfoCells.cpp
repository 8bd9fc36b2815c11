// The lines of the clone information sheet, read from the identity block of
// the radio's last identify answer.
#include "core/cmcTextSource.h"
#include "model/AppMessages.h"
#include "model/ConvEnv.h"
#include "model/TextConverters.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Byte n of the identity block; 0 past its end or before one was read.
uint8_t Byte(const indCellRequest& r, int n)
{
    const std::vector<uint8_t>* block = r.ctx.identity;
    // No identity block yet, a negative index or an index past its end all read as 0. This lets
    // every field below be read without checking the block's size.
    if (block == nullptr || n < 0 || n >= static_cast<int>(block->size())) {
        return 0;
    }
    return (*block)[static_cast<size_t>(n)];
}

bool Bit(const indCellRequest& r, int n, int bit)
{
    // Here bit 0 is the lowest bit of the byte, unlike the bit numbering of ModelLine.
    return ((Byte(r, n) >> bit) & 1) != 0;
}

std::string Chars(const indCellRequest& r, int n, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Bytes past the block's end come in as zero characters, so the string always has count
        // characters.
        s += static_cast<char>(Byte(r, n + i));
    }
    return s;
}

bool AllHex(const std::string& s)
{
    for (char ch : s) {
        if (std::isxdigit(static_cast<unsigned char>(ch)) == 0) {
            return false;
        }
    }
    return true;
}

// Hexadecimal digits as a number; 0 when they are not all hexadecimal.
long Hex(const std::string& s)
{
    // An empty string or any non-hexadecimal character gives 0 instead of letting std::stol fail.
    return AllHex(s) && !s.empty() ? std::stol(s, nullptr, 16) : 0;
}

std::string Format(const char* format, long a, long b, long c = 0)
{
    char text[64];
    // Output longer than 63 characters is cut by snprintf. Arguments the format does not use are
    // ignored.
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Which model the radio says it is, from its model bits (bit 0 is the top
// bit of byte 54).
int ModelLine(const indCellRequest& r)
{
    const int word = (Byte(r, 54) << 8) | Byte(r, 55);
    const auto bit = [word](int k) { return ((word >> (15 - k)) & 1) != 0; };
    if (bit(0)) {
        return 0;
    }
    if (bit(2) && bit(1)) {
        return 2;
    }
    if (bit(1)) {
        return 1;
    }
    return bit(5) ? 3 : 0;
}

void Model(indCellRequest& r)
{
    cmcTextSource& texts = r.Conv().texts;
    // Two lines: the model, then the ten-key line chosen by bit 6 of byte 50.
    r.SetOutput(texts.GetLine("GI_AppInd_Model", ModelLine(r)) + "\n" +
                texts.GetLine("GI_Mess_CloneInfo_TenKey", Bit(r, 50, 6) ? 1 : 0));
}

void Comment(indCellRequest& r, int at)
{
    // The radio pads its comments with zero bytes: shown as blanks, never as
    // glyph boxes.
    std::array<uint8_t, 16> text{};
    for (int i = 0; i < 16; ++i) {
        const uint8_t b = Byte(r, at + i);
        // Any byte outside printable ASCII, not only zero, becomes a blank.
        text[static_cast<size_t>(i)] = b < 0x20 || b > 0x7E ? ' ' : b;
    }
    r.c.command = 0;
    TextConv(r.c, text);
}

void Options(indCellRequest& r)
{
    std::string out;
    const auto add = [&](const char* key) { out += AppMessages::EntryText(r.Conv(), key) + "\n"; };
    // The lines come out in the order of these tests, each ending in a newline. Bit 4 of byte 50
    // picks between the two texts only when bit 5 is set.
    if (Bit(r, 50, 5)) {
        add(Bit(r, 50, 4) ? "GI_Mess_CloneInfo_Opt_Mb126" : "GI_Mess_CloneInfo_Opt_Mb173");
    }
    const uint8_t b49 = Byte(r, 49);
    // The low three bits of byte 49 select these lines. Value 2 adds one of three texts by the low
    // two bits of byte 50 (1, 2, or anything else); value 1 adds a different line further down.
    if ((b49 & 0x07) == 0x02) {
        const int low = Byte(r, 50) & 0x03;
        add(low == 1 ? "GI_Mess_CloneInfo_Opt_Mb158" : low == 2 ? "GI_Mess_CloneInfo_Opt_Mb204"
                                                               : "GI_Mess_CloneInfo_Opt_Mb192");
    }
    if (Bit(r, 50, 2)) {
        add("GI_Mess_CloneInfo_Opt_Mb165");
    }
    if ((b49 & 0x07) == 0x01) {
        add("GI_Mess_CloneInfo_Opt_Mb148");
    }
    if (Bit(r, 50, 3)) {
        add("GI_Mess_CloneInfo_Opt_Mb219");
    }
    if (Bit(r, 51, 6)) {
        add("GI_Mess_CloneInfo_Opt_Mb137");
    }
    const int board = (Byte(r, 51) >> 4) & 0x03;
    // A revision line appears only when bit 0 of byte 51 is clear and bits 4-5 hold 1 or 2. For
    // example, byte 74 = 0x23 with "1A2B" at byte 76 gives "Rev:2.3:$1A2B". Non-hexadecimal
    // characters there show as $0000.
    if (!Bit(r, 51, 0) && (board == 1 || board == 2)) {
        const uint8_t rev = Byte(r, 74);
        out += Format("Rev:%ld.%ld:$%04lX", rev >> 4, rev & 0x0F, Hex(Chars(r, 76, 4))) + "\n";
    }
    r.SetOutput(out);
}

void Esn(indCellRequest& r)
{
    // Any non-hexadecimal character among the 12 gives a single blank. Otherwise the three
    // hexadecimal groups are printed as zero-padded decimals. For example, "00120A000010" gives
    // 0x12=18, 0x0A=10 and 0x10=16, so the output is "00181000016".
    const std::string digits = Chars(r, 37, 12);
    if (!AllHex(digits)) {
        r.SetOutput(" ");
        return;
    }
    r.SetOutput(Format("%04ld%02ld%05ld", Hex(digits.substr(0, 4)), Hex(digits.substr(4, 2)),
                       Hex(digits.substr(6, 6))));
}

}  // namespace

void RegisterCloneInfoCells(indCellTable& t)
{
    t.AddHandler(CL_CloneInfo_Model, Model);
    t.AddHandler(CL_CloneInfo_Revision, [](indCellRequest& r) {
        // The two nibbles of byte 34 are shown as major.minor, so 0x15 reads "1.5".
        r.SetOutput(Format("%ld.%ld", Byte(r, 34) >> 4, Byte(r, 34) & 0x0F));
    });
    // The two comments are 16 bytes each, at bytes 2 and 18.
    t.AddHandler(CL_CloneInfo_Comment1, [](indCellRequest& r) { Comment(r, 2); });
    t.AddHandler(CL_CloneInfo_Comment2, [](indCellRequest& r) { Comment(r, 18); });
    t.AddHandler(CL_CloneInfo_Option, Options);
    t.AddHandler(CL_CloneInfo_OverVolt, [](indCellRequest& r) {
        // When bit 5 of byte 53 is clear, no output is set at all.
        if (Bit(r, 53, 5)) {
            r.SetOutput(r.Conv().texts.GetLine("GI_Mess_CloneInfo_OverVolt", 0));
        }
    });
    t.AddHandler(CL_CloneInfo_Esn, Esn);
    t.AddHandler(CL_CloneInfo_CheckSum,
                 [](indCellRequest& r) { r.SetOutput(Format("$%04lX", Hex(Chars(r, 62, 4)), 0)); });
}
