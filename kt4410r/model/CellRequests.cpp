/*
 * Builds one-off capsules for single requests: a command on an existing cell, or a render of a
 * temporary cell whose error and warning flags are read back. CellHasError and CellHasWarning each
 * run a full render.
 */
#include "model/CellRequests.h"

#include "model/ImageLayout.h"

int DispatchCellCommand(cmcCellObj* cell, int command, const CellHandler& handle)
{
    // A missing handler also gives 0 without building a capsule.
    if (cell == nullptr || !handle) {
        return 0;
    }
    cmcCellCapsule capsule;
    capsule.cell = cell;
    capsule.command = command;
    return handle(capsule);
}

CellStatus QueryCellStatus(const cmcEeprom& image, int category, int cellId, int index, const CellHandler& handle)
{
    if (!handle) {
        return {};
    }
    cmcCellObj cell;
    cell.category = category;
    cell.cellId = cellId;
    cell.index = index;
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    // The context comes from index + 1 channels, so list index 0 gets the bank that holds the
    // first channel.
    capsule.bankContext = BankForChannelCount(image, index + 1);
    capsule.command = cmcCellCapsule::kRender;
    handle(capsule);
    return {(capsule.flags & cmcCellCapsule::kError) != 0, (capsule.flags & cmcCellCapsule::kWarning) != 0};
}

bool CellHasError(const cmcEeprom& image, int category, int cellId, int index, const CellHandler& handle)
{
    return QueryCellStatus(image, category, cellId, index, handle).error;
}

bool CellHasWarning(const cmcEeprom& image, int category, int cellId, int index, const CellHandler& handle)
{
    return QueryCellStatus(image, category, cellId, index, handle).warning;
}
