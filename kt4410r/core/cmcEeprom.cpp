/*
 * Keeps a radio's memory image as a byte vector. Single-byte and word access end the program on a
 * bad address; block copies silently do nothing unless the whole range fits. Words are stored high
 * byte first.
 */
#include "core/cmcEeprom.h"

#include "platform/FatalError.h"

#include <algorithm>
#include <cstring>

void cmcEeprom::Resize(int n)
{
    // A zero or negative size empties the image and releases its storage.
    if (n <= 0) {
        data_.clear();
        data_.shrink_to_fit();
        return;
    }
    data_.assign(static_cast<size_t>(n), 0);
}

void cmcEeprom::Fill(uint8_t value)
{
    std::fill(data_.begin(), data_.end(), value);
}

void cmcEeprom::SetByte(int address, uint8_t value)
{
    if (!IsValid(address)) {
        platform::Fatal("Out of EEPROM image address (SetByte).");
    }
    data_[static_cast<size_t>(address)] = value;
}

uint8_t cmcEeprom::GetByte(int address) const
{
    if (!IsValid(address)) {
        platform::Fatal("Out of EEPROM image address (GetByte).");
    }
    return data_[static_cast<size_t>(address)];
}

uint16_t cmcEeprom::GetWord(int address) const
{
    // Bytes 0x12 at address and 0x34 at address + 1 give 0x1234; both addresses go through
    // GetByte's check.
    return static_cast<uint16_t>((GetByte(address) << 8) | GetByte(address + 1));
}

void cmcEeprom::SetWord(int address, uint16_t value)
{
    SetByte(address, static_cast<uint8_t>(value >> 8));
    SetByte(address + 1, static_cast<uint8_t>(value & 0xFF));
}

bool cmcEeprom::IsBlockInside(int address, int n) const
{
    // Compared as a difference so that address + n cannot overflow.
    return address >= 0 && address < Size() && n > 0 && n <= Size() - address;
}

void cmcEeprom::WriteBlock(int address, const uint8_t* source, int n)
{
    if (source == nullptr || !IsBlockInside(address, n)) {
        return;
    }
    // memmove rather than memcpy, so a source lying inside the image itself may overlap the target
    // range.
    std::memmove(data_.data() + address, source, static_cast<size_t>(n));
}

void cmcEeprom::ReadBlock(int address, uint8_t* target, int n) const
{
    if (target == nullptr || !IsBlockInside(address, n)) {
        return;
    }
    std::memmove(target, data_.data() + address, static_cast<size_t>(n));
}

void cmcEeprom::Assign(const cmcEeprom& source)
{
    // Self-assignment is a no-op, so the vector is never copied onto itself.
    if (&source == this) {
        return;
    }
    // A straight copy: no zero fill of bytes about to be overwritten.
    data_ = source.data_;
}

bool cmcEeprom::Equals(const cmcEeprom& other) const
{
    return data_ == other.data_;
}
