#pragma once
#include "link/clsCmcEeprom.h"

#include <array>
#include <functional>
#include <string>

namespace kt4411r {

// Reads the radio model's memory map out of the image: channel records,
// power flags, the Mid flag of the common area, the base frequency and the
// adjustment bytes of the parameter listing. It never writes the image.
class clsIndEep_RigL71G {
public:
    static constexpr int kChannels = 42;

    // recordSize(id) gives the record size of a parameter-table object.
    clsIndEep_RigL71G(const clsCmcEeprom& image, std::function<int32_t(int)> recordSize);

    std::string RigL71GEep_GetChName(int ch);
    uint32_t RigL71GEep_GetChFreqTxReal(int32_t txBase, int ch) const;
    uint32_t RigL71GEep_GetChFreqRxReal(int32_t rxBase, int ch) const;
    int16_t RigL71GEep_GetChRFPower(int32_t powerBase, int ch) const;
    int16_t RigL71GEep_GetChModeDig(int32_t rxBase, int ch) const;
    bool RigL71GEep_GetChMode(int32_t rxBase, int ch) const;
    void RigL71GEep_SetCommonAddress(int32_t address) { common_ = address; }
    bool RigL71GEep_GetMid() const;
    bool RigL71GEep_GetChAppear(int32_t rxBase, int ch) const;
    std::string RigL71GEep_DispPara() const;
    uint32_t ReadFreqBlock(int32_t address) const;
    bool Check_MRCH(int32_t address) const;
    bool Check_Inh(int32_t address) const;
    int32_t ReadLSD(bool shift) const;
    uint32_t ReadBaseFreqBlock() const;
    void RigL71GEep_DispDebug(std::string& text) const;

    static std::string FormatUnsigned4(int v);
    static std::string FormatSigned4(int v);

private:
    int32_t RecordAddress(int32_t base, int ch) const;
    int Byte(int32_t address) const { return image_.ReadByte(address); }

    const clsCmcEeprom& image_;
    std::function<int32_t(int)> recordSize_;
    std::array<std::string, kChannels> names_;
    int32_t common_ = 0;
};

}  // namespace kt4411r
