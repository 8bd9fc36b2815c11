/*
 * Builds frames in the shape the radio sends, to be fed straight into the driver's read.
 * RadioFrame supplies the preamble, the command byte and the closing FD. The other builders
 * assemble the payloads that go inside it: the identity answer, a data block, the end of a read,
 * and an adjust answer.
 */
#pragma once
// Frames as the radio sends them, for the link tests.
#include "link/Common.h"

#include <string>

namespace linktest {

using kt4411r::Bytes;

// Takes a by value so the caller's bytes stay untouched, and returns a with b appended.
inline Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// FE FE EF EE command data FD
inline Bytes RadioFrame(uint8_t command, const Bytes& data)
{
    Bytes f{0xFE, 0xFE, 0xEF, 0xEE, command};
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(0xFD);
    return f;
}

// The identity answer: codes, then a block whose first byte is its length.
inline Bytes IdentityFrame(uint8_t subHi = 0x01, uint8_t subLo = 0x00, const std::string& last = "7D6F",
                           size_t blockSize = 80, uint8_t byte43 = 0x06)
{
    Bytes data{0x29, 0x26, subHi, subLo};
    Bytes block(blockSize, 0);
    // The first block byte holds the block length, truncated to eight bits.
    if (!block.empty()) block[0] = static_cast<uint8_t>(blockSize);
    if (blockSize > 35) block[35] = byte43;
    // The last-address text starts at block offset 58 and is cut short if the block is smaller.
    for (size_t i = 0; i < last.size() && 58 + i < blockSize; ++i) block[58 + i] = static_cast<uint8_t>(last[i]);
    return RadioFrame(0xE1, Cat(data, block));
}

inline Bytes E4Frame(int address, const Bytes& data, int checksumDelta = 0)
{
    // The checksum covers both address bytes, the length and every data byte. For address 0 with
    // 16 zero bytes the sum is 16 and the checksum is 240, so the total is 0 modulo 256. A nonzero
    // checksumDelta produces a bad block.
    int sum = (address >> 8) + (address & 0xFF) + static_cast<int>(data.size());
    Bytes block{static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
                static_cast<uint8_t>(data.size())};
    for (uint8_t b : data) {
        block.push_back(b);
        sum += b;
    }
    block.push_back(static_cast<uint8_t>((256 - sum % 256 + checksumDelta) % 256));
    // The whole block travels as ASCII hex text, two characters per byte.
    return RadioFrame(0xE4, kt4411r::TextToBytes(kt4411r::BytesToHexText(block)));
}

inline Bytes E5Frame(int count, const std::string& name = "Tyvo Inc.")
{
    // The count goes as two hex digits, so only its low eight bits are sent.
    return RadioFrame(0xE5, Cat(kt4411r::TextToBytes(name), kt4411r::TextToBytes(kt4411r::ByteToHex2(count))));
}

inline Bytes E8Answer(uint8_t command, const std::string& valueDigits)
{
    return RadioFrame(0xE8, Cat(Bytes{0x29, 0x26, 0x01, 0x00, command}, kt4411r::TextToBytes(valueDigits)));
}

}  // namespace linktest
