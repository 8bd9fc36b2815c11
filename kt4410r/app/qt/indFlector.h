#pragma once
#include "core/cmcCellCapsule.h"

#include <QWidget>

#include <string>

class cmcEeprom;
class iuiSh_Mch;
struct cmcEvMsg;
struct cuiSheetEnv;
namespace platform {
class Desktop;
}

// The borderless drop-down that lists the channels of one bank in an
// iuiSh_Mch: placed under the owner cell (above it, or at the bottom of the
// work area, when it does not fit below), with scroll bars and the work
// area's size when it is larger. A choice goes to the owner cell as a list
// choice. It closes on a choice, Escape, loss of activation, its owner sheet
// closing (EV_OwnerClosed) or EV_CommitEdits, and deletes itself.
class indFlector : public QWidget {
    Q_OBJECT
public:
    indFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex, const cuiSheetEnv& env,
               const cmcEeprom& image, const platform::Desktop* desktop, std::string layoutName,
               std::string param, int bank);
    ~indFlector() override;

    iuiSh_Mch& Sheet() { return *sheet_; }
    // Closes the window; it is deleted on the next turn of the event loop.
    void Release();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void OnEvent(void* user, const cmcEvMsg& msg);
    void FitToWorkArea();

    const cuiSheetEnv& env_;
    const platform::Desktop* desktop_;
    void* ownerControl_;
    iuiSh_Mch* sheet_ = nullptr;
    bool released_ = false;
};
