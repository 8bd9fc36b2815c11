#pragma once
#include "ui/qt/cuiOwnedWindow.h"

#include <functional>
#include <string>

class cuiSheet;

// The drop-down list of a cell: a borderless window under the cell (above it,
// or at the bottom of the work area, when it does not fit below) holding a
// framed sheet, from which the user picks one cell; with scroll bars and the
// work area's size when the sheet is larger. The choice goes to the cell
// dispatcher as a list choice on the owner cell's capsule (the chosen cell's
// capsule as parent). The window closes on a choice and otherwise as every
// owned window does; it hands nothing back by itself.
class cuiFlector : public cuiOwnedWindow {
    Q_OBJECT
public:
    // Makes the list's sheet with the given parent and template capsule (the
    // owner's), not yet built.
    using SheetMaker = std::function<cuiSheet*(QWidget* parent, const cmcCellCapsule& owner)>;

    // The list layoutName (a choice list ships only its rows: it takes a
    // basic cell of selectable cells sized to their captions). rowLimit >= 0
    // leaves only the rows below it of the list cells preselectCellId (the
    // channels of one bank).
    cuiFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex, const cuiWindowEnv& env,
               std::string layoutName, int rowLimit = -1);
    // A list over a sheet of the caller's making.
    cuiFlector(const cmcCellCapsule& owner, const cuiWindowEnv& env, const SheetMaker& makeSheet);

    cuiSheet& Sheet() { return *sheet_; }

private:
    void Show(cuiSheet* sheet);
    void FitToWorkArea();

    cuiSheet* sheet_ = nullptr;
};
