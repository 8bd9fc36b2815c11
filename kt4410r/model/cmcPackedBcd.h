#pragma once
#include "core/cmcBuff.h"
#include "core/cmcEeprom.h"

// A string of digits 0-15, one per element, kept in the image one per nibble:
// element i goes to the high nibble of byte i / 2 when i is even and to the low
// nibble when i is odd. Storing leaves the other nibble of each byte alone, so
// an odd-length string keeps whatever shares its last byte.
class cmcPackedBcd : public cmcBuff {
public:
    cmcPackedBcd() = default;
    virtual ~cmcPackedBcd() = default;
    cmcPackedBcd(const cmcPackedBcd&) = default;
    cmcPackedBcd& operator=(const cmcPackedBcd&) = default;

    // Writes every element into the nibbles from address on (only the low
    // four bits of an element count).
    void Store(cmcEeprom& image, int address) const;
    // Replaces the elements with count nibbles read from address on.
    void Load(const cmcEeprom& image, int address, int count);
};
