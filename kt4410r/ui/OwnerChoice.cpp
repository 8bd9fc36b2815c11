/*
 * Passes an editor's result to the owner through a modified copy of the owner's capsule, so the
 * caller's capsule is left unchanged.
 */
#include "ui/OwnerChoice.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"

int HandBackToOwner(const cuiCellHandler& dispatch, const cmcCellCapsule& owner, std::string result)
{
    if (!dispatch) {
        return 0;
    }
    // probe and chosen live on this stack frame, so copy.parent and its cell are only valid during
    // the dispatch call.
    cmcCellObj probe;
    probe.cellId = 1;
    cmcCellCapsule chosen;
    chosen.cell = &probe;
    cmcCellCapsule copy(owner);
    copy.parent = &chosen;
    copy.mode = cmcCellCapsule::kListChoice;
    copy.command = 0;
    copy.input = std::move(result);
    return dispatch(copy, true);
}
