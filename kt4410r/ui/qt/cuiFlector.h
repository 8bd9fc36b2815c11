#pragma once
#include "ui/qt/cuiOwnedWindow.h"

#include <string>

class cuiLayoutSheet;

// The drop-down list of a cell: a borderless window under the cell holding a
// framed sheet of the layout, from which the user picks one cell. The choice
// goes to the cell dispatcher as a list choice on the owner cell's capsule
// (the chosen cell's capsule as parent). The window closes on a choice and
// otherwise as every owned window does; it hands nothing back by itself.
class cuiFlector : public cuiOwnedWindow {
    Q_OBJECT
public:
    // rowLimit >= 0 leaves only the rows below it of the list cells
    // preselectCellId (the channels of one bank).
    cuiFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex, const cuiWindowEnv& env,
               std::string layoutName, int rowLimit = -1);

    cuiLayoutSheet& Sheet() { return *sheet_; }

private:
    void FitToWorkArea();

    cuiLayoutSheet* sheet_ = nullptr;
};
