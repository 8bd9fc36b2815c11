/*
 * Moves the digit string to and from image nibbles, two per byte.
 */
#include "model/cmcPackedBcd.h"

#include "model/ImageBits.h"

void cmcPackedBcd::Store(cmcEeprom& image, int address) const
{
    for (int i = 0; i < Length(); ++i) {
        // For example, element 3 lands in bits 0-3 of byte address + 1.
        const int lowBit = i % 2 == 0 ? 4 : 0;
        SetBits(image, {address + i / 2, lowBit, 4}, *At(i));
    }
}

void cmcPackedBcd::Load(const cmcEeprom& image, int address, int count)
{
    Clear();
    for (int i = 0; i < count; ++i) {
        const int lowBit = i % 2 == 0 ? 4 : 0;
        AddByte(static_cast<uint8_t>(GetBits(image, {address + i / 2, lowBit, 4})));
    }
}
