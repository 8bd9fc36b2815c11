#pragma once
#include "model/CellRequests.h"

#include <cstdint>

class cmcCellCapsule;
class indCellRequest;
class indCellTable;
struct indCellContext;

// The one place where a cell meets the radio's data and the application's
// commands. Every request on a cell arrives as a capsule with a command code
// and is answered in the capsule: output text, warning and error marks, cell
// state bits, a go-to request, and a result code that tells the caller to open
// nothing (0), that a drop-down list was opened (1), or to open its in-place
// editor (2). The per-cell work comes from the cell table.
class indActiveCell {
public:
    indActiveCell(indCellContext& context, const indCellTable& table);

    // notify asks for the capsule's redraw callback with the result flags.
    uint8_t Handle(cmcCellCapsule& capsule, bool notify);
    // Handle without notification, for DispatchCellCommand and the status
    // questions.
    CellHandler AsHandler();

private:
    bool MarkReadOnly(indCellRequest& r);
    bool EditEvent(indCellRequest& r);
    void MoveBanks(indCellRequest& r, int step);
    bool ChannelRowRedirect(indCellRequest& r);
    void Prepare(indCellRequest& r);

    indCellContext& context_;
    const indCellTable& table_;
};
