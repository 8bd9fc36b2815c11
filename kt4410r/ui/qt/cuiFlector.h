#pragma once
#include "core/cmcCellCapsule.h"
#include "ui/cuiWindowEnv.h"

#include <QWidget>

#include <string>

class cuiLayoutSheet;
struct cmcEvMsg;

// The drop-down list of a cell: a borderless window under the cell holding a
// framed sheet of the layout, from which the user picks one cell. The choice
// goes to the cell dispatcher as a list choice on the owner cell's capsule
// (the chosen cell's capsule as parent). The window closes on a choice,
// Escape, loss of activation, its owner sheet closing (EV_OwnerClosed) or
// EV_CommitEdits, and deletes itself.
class cuiFlector : public QWidget {
    Q_OBJECT
public:
    // rowLimit >= 0 leaves only the rows below it of the list cells
    // preselectCellId (the channels of one bank).
    cuiFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex, const cuiWindowEnv& env,
               std::string layoutName, int rowLimit = -1);
    ~cuiFlector() override;

    cuiLayoutSheet& Sheet() { return *sheet_; }
    // Closes the window; it is deleted on the next turn of the event loop.
    void Release();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void OnEvent(void* user, const cmcEvMsg& msg);
    void FitToWorkArea();

    const cuiWindowEnv& env_;
    void* ownerControl_;
    std::string layout_;
    cuiLayoutSheet* sheet_ = nullptr;
    bool released_ = false;
};
