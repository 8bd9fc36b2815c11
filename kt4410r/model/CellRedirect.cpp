/*
 * Runs the handler once, then follows each go-to request it leaves in the capsule, rerunning the
 * handler with the repeat command on the new cell until a step fails, lands wrong or has nothing
 * to repeat.
 */
#include "model/CellRedirect.h"

int RunWithRedirects(cmcCellCapsule& capsule, const CellHandler& handle, const CellGoTo& goTo)
{
    int result = handle(capsule);
    for (int pass = 0; pass < kMaxRedirects && capsule.redirect.flag != 0; ++pass) {
        const cmcCellRedirect target = capsule.redirect;
        // Clearing the request before following it means a handler that asks for nothing new ends
        // the loop at the next check.
        capsule.redirect = {};
        cmcCellObj* cell = goTo ? goTo(target) : nullptr;
        const cmcCellIdentity wanted{target.category, target.cellId, target.index};
        if (cell == nullptr || cell->GetIdentity() != wanted || cell == capsule.cell) {
            break;
        }
        capsule.cell = cell;
        if (target.repeatCommand == 0) {
            break;
        }
        capsule.command = target.repeatCommand;
        result = handle(capsule);
    }
    return result;
}
