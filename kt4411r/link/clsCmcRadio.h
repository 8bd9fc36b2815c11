#pragma once
#include "link/clsCmcEeprom.h"

#include <string>

namespace kt4411r {

// The identity of the radio model served and the owner of its memory image.
class clsCmcRadio {
public:
    clsCmcEeprom& eepImage() { return image_; }
    const clsCmcEeprom& eepImage() const { return image_; }

    const std::string& radioNameM() const { return nameM_; }
    void SetRadioNameM(const std::string& v) { nameM_ = v; }
    const std::string& radionameS() const { return nameS_; }
    void SetRadionameS(const std::string& v) { nameS_ = v; }

    void cloneWriteAdrList_Clear() { writeList_.clear(); }
    // Appends "FFFF-LLLL," (last four hex digits of each address).
    void cloneWriteAdrList_Add(int32_t first, int32_t last);
    const std::string& cloneWriteAdrList() const { return writeList_; }

private:
    clsCmcEeprom image_;
    std::string nameM_ = "0000";
    std::string nameS_ = "0000";
    std::string writeList_;
};

}  // namespace kt4411r
