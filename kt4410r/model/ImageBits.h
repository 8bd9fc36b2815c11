#pragma once
#include "core/cmcEeprom.h"
#include "model/ImageLayout.h"

#include <cstdint>

// Bit fields inside single bytes of an image. Every access goes through
// cmcEeprom, so a bad address is the image's own fatal failure.

inline bool GetBit(const cmcEeprom& image, int address, int bit)
{
    return ((image.GetByte(address) >> bit) & 1) != 0;
}

inline void SetBit(cmcEeprom& image, int address, int bit, bool on)
{
    const auto mask = static_cast<uint8_t>(1u << bit);
    const uint8_t old = image.GetByte(address);
    image.SetByte(address, static_cast<uint8_t>(on ? (old | mask) : (old & ~mask)));
}

// The width bits starting at lowBit, as a number.
inline int GetBits(const cmcEeprom& image, int address, int lowBit, int width)
{
    return (image.GetByte(address) >> lowBit) & ((1 << width) - 1);
}

// Writes the low width bits of value at lowBit; the byte's other bits stay.
inline void SetBits(cmcEeprom& image, int address, int lowBit, int width, int value)
{
    const int mask = ((1 << width) - 1) << lowBit;
    const int old = image.GetByte(address);
    image.SetByte(address, static_cast<uint8_t>((old & ~mask) | ((value << lowBit) & mask)));
}

inline bool GetBit(const cmcEeprom& image, ImageField field)
{
    return (image.GetByte(field.address) & field.Mask()) != 0;
}

// Sets or clears every bit of the field.
inline void SetBit(cmcEeprom& image, ImageField field, bool on)
{
    const uint8_t old = image.GetByte(field.address);
    image.SetByte(field.address, static_cast<uint8_t>(on ? (old | field.Mask()) : (old & ~field.Mask())));
}

inline int GetBits(const cmcEeprom& image, ImageField field)
{
    return GetBits(image, field.address, field.lowBit, field.width);
}

inline void SetBits(cmcEeprom& image, ImageField field, int value)
{
    SetBits(image, field.address, field.lowBit, field.width, value);
}
