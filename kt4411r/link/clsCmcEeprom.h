#pragma once
#include "link/Common.h"

#include <cstdint>

namespace kt4411r {

// The radio's memory image as the PC holds it. Every access is checked:
// reads outside the image give 0, writes outside it are refused (result 1).
class clsCmcEeprom {
public:
    static constexpr int32_t kDefaultSize = 32112;

    clsCmcEeprom() { SetEeSize(kDefaultSize); }

    int32_t eeSize() const { return size_; }
    // Reallocates and clears every byte.
    void SetEeSize(int32_t size);

    int16_t ReadByte(int32_t address) const;
    int16_t WriteByte(int32_t address, int value);
    bool ReadBit(int32_t address, int bit) const;
    int16_t FillBlock(int32_t address, int value, int32_t count);
    int16_t WriteBlock(int32_t address, const Bytes& data);
    // The bytes from address on; bytes outside the image read as 0.
    Bytes ReadBlock(int32_t address, int32_t count) const;

private:
    bool IsAddressValid(int64_t address) const { return address >= 0 && address < size_; }
    bool IsRangeValid(int64_t address, int64_t count) const;

    int32_t size_ = 0;
    Bytes bytes_;
};

}  // namespace kt4411r
