#pragma once
#include "core/cmcEeprom.h"
#include "model/ImageLayout.h"

#include <cstdint>

// Reading and writing fields (ImageField) inside single bytes of an image:
// the one place that shifts and masks them. Every access goes through
// cmcEeprom, so a bad address is the image's own fatal failure.

// The field's bits, as a number.
inline int GetBits(const cmcEeprom& image, ImageField field)
{
    return (image.GetByte(field.address) & field.Mask()) >> field.lowBit;
}

// Writes the low bits of value into the field; the byte's other bits stay.
inline void SetBits(cmcEeprom& image, ImageField field, int value)
{
    const uint8_t mask = field.Mask();
    const uint8_t old = image.GetByte(field.address);
    image.SetByte(field.address, static_cast<uint8_t>((old & ~mask) | ((value << field.lowBit) & mask)));
}

// Whether any bit of the field is set (a single bit: whether it is set).
inline bool GetBit(const cmcEeprom& image, ImageField field)
{
    return (image.GetByte(field.address) & field.Mask()) != 0;
}

// Sets or clears every bit of the field.
inline void SetBit(cmcEeprom& image, ImageField field, bool on)
{
    SetBits(image, field, on ? 0xFF : 0);
}

// Gives the field the bits it has in `from`; the byte's other bits stay.
inline void CopyBits(cmcEeprom& image, const cmcEeprom& from, ImageField field)
{
    SetBits(image, field, GetBits(from, field));
}
