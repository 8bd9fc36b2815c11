#pragma once
#include "ui/qt/cuiOwnedWindow.h"

#include <string>

class cmcEeprom;
class iuiSh_Mch;
struct cuiSheetEnv;

// The borderless drop-down that lists the channels of one bank in an
// iuiSh_Mch: placed under the owner cell (above it, or at the bottom of the
// work area, when it does not fit below), with scroll bars and the work
// area's size when it is larger. A choice goes to the owner cell as a list
// choice; otherwise it closes as every owned window does.
class indFlector : public cuiOwnedWindow {
    Q_OBJECT
public:
    indFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex, const cuiWindowEnv& windows,
               const cuiSheetEnv& sheets, const cmcEeprom& image, std::string layoutName, std::string param, int bank);

    iuiSh_Mch& Sheet() { return *sheet_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitToWorkArea();

    iuiSh_Mch* sheet_ = nullptr;
};
