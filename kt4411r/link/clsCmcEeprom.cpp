/*
 * Holds the memory image as a byte vector sized by SetEeSize and checks each access against size_
 * before touching it: byte reads outside give 0, and byte and block writes outside return 1 and
 * change nothing.
 */
#include "link/clsCmcEeprom.h"

#include <algorithm>

namespace kt4411r {

void clsCmcEeprom::SetEeSize(int32_t size)
{
    // A negative size becomes 0, which puts every address out of range.
    size_ = std::max<int32_t>(size, 0);
    bytes_.assign(static_cast<size_t>(size_) + 1, 0);
}

bool clsCmcEeprom::IsRangeValid(int64_t address, int64_t count) const
{
    // The sum is done in 64 bits so a large count cannot wrap; a count of 0 is invalid, so an
    // empty write or fill returns 1.
    return count > 0 && IsAddressValid(address) && IsAddressValid(address + count - 1);
}

int16_t clsCmcEeprom::ReadByte(int32_t address) const
{
    return IsAddressValid(address) ? bytes_[static_cast<size_t>(address)] : 0;
}

int16_t clsCmcEeprom::WriteByte(int32_t address, int value)
{
    if (!IsAddressValid(address)) return 1;
    bytes_[static_cast<size_t>(address)] = static_cast<uint8_t>(value);
    return 0;
}

bool clsCmcEeprom::ReadBit(int32_t address, int bit) const
{
    if (bit < 0 || bit > 7) return false;
    return (ReadByte(address) & (1 << bit)) != 0;
}

int16_t clsCmcEeprom::FillBlock(int32_t address, int value, int32_t count)
{
    if (!IsRangeValid(address, count)) return 1;
    std::fill_n(bytes_.begin() + address, count, static_cast<uint8_t>(value));
    return 0;
}

int16_t clsCmcEeprom::WriteBlock(int32_t address, const Bytes& data)
{
    if (!IsRangeValid(address, static_cast<int64_t>(data.size()))) return 1;
    std::copy(data.begin(), data.end(), bytes_.begin() + address);
    return 0;
}

Bytes clsCmcEeprom::ReadBlock(int32_t address, int32_t count) const
{
    Bytes out;
    for (int32_t i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(ReadByte(address + i)));
    return out;
}

}  // namespace kt4411r
