#pragma once
#include "core/cmcEeprom.h"
#include "model/ImageBits.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Moves record fields between the image and their variables in one direction:
// encoding writes each field into its bits, decoding reads it. Describing a
// record once through a BitCodec keeps its decoder and encoder from drifting
// apart. Decoding assumes the variables start cleared (scattered fields are
// assembled bit by bit).
class BitCodec {
public:
    BitCodec(cmcEeprom& image, bool encoding) : image_(image), encoding_(encoding) {}

    bool Encoding() const { return encoding_; }
    cmcEeprom& Image() { return image_; }

    // width bits at lowBit of the byte at address.
    template <typename T>
    void Bits(int address, int lowBit, int width, T& value)
    {
        if (encoding_) {
            SetBits(image_, {address, lowBit, width}, static_cast<int>(value));
        } else {
            value = static_cast<T>(GetBits(image_, {address, lowBit, width}));
        }
    }

    template <typename T>
    void Bit(int address, int bit, T& value)
    {
        Bits(address, bit, 1, value);
    }

    // One image bit stored inverted.
    void InvertedBit(int address, int bit, bool& value)
    {
        if (encoding_) {
            SetBit(image_, {address, bit}, !value);
        } else {
            value = !GetBit(image_, {address, bit});
        }
    }

    // Image bit (address, bit) is bit valueBit of a field scattered over bytes.
    template <typename T>
    void BitOf(int address, int bit, T& value, int valueBit)
    {
        if (encoding_) {
            SetBit(image_, {address, bit}, ((static_cast<int>(value) >> valueBit) & 1) != 0);
        } else if (GetBit(image_, {address, bit})) {
            value = static_cast<T>(static_cast<int>(value) | (1 << valueBit));
        }
    }

    template <typename T>
    void Byte(int address, T& value)
    {
        Bits(address, 0, 8, value);
    }

    // A big-endian 16-bit number.
    template <typename T>
    void Word(int address, T& value)
    {
        if (encoding_) {
            image_.SetWord(address, static_cast<uint16_t>(value));
        } else {
            value = static_cast<T>(image_.GetWord(address));
        }
    }

    template <std::size_t N>
    void Bytes(int address, std::array<uint8_t, N>& bytes, int count = static_cast<int>(N))
    {
        for (int i = 0; i < count; ++i) {
            Byte(address + i, bytes[static_cast<std::size_t>(i)]);
        }
    }

private:
    cmcEeprom& image_;
    bool encoding_;
};
