#pragma once
#include "ui/qt/QtConvWindows.h"

class cmcEeprom;
struct cuiSheetEnv;

// The converters' windows of KT4410R: the common ones, and the channel list
// of a bank in the drop-down over the model's own sheet (an iuiSh_Mch).
class iuiConvWindows : public QtConvWindows {
public:
    iuiConvWindows(const cuiWindowEnv& windows, const cuiSheetEnv& sheets, const cmcEeprom& image)
        : QtConvWindows(windows), windows_(windows), sheets_(sheets), image_(image)
    {
    }

    // The list listName with the link parameter "C": the channels of bank.
    void OpenChannelList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell, int bank,
                         int currentRow) override;

private:
    const cuiWindowEnv& windows_;
    const cuiSheetEnv& sheets_;
    const cmcEeprom& image_;
};
