#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEeprom.h"

#include <functional>

// Entry points through which menus, the tree and the checks ask the cell
// dispatcher about one cell without a sheet. The dispatcher comes in as a
// function that handles a capsule without notification and returns its
// result, so these stay free of it.
using CellHandler = std::function<int(cmcCellCapsule& capsule)>;

// Runs command on the cell in a fresh capsule; a null cell gives 0.
int DispatchCellCommand(cmcCellObj* cell, int command, const CellHandler& handle);

struct CellStatus {
    bool error = false;
    bool warning = false;
};

// Renders (command 0) a temporary cell of the given identity, with the bank
// context of list index `index` (the bank holding the index-plus-first
// channel), and reports the error and warning marks it got.
CellStatus QueryCellStatus(const cmcEeprom& image, int category, int cellId, int index, const CellHandler& handle);
bool CellHasError(const cmcEeprom& image, int category, int cellId, int index, const CellHandler& handle);
bool CellHasWarning(const cmcEeprom& image, int category, int cellId, int index, const CellHandler& handle);
