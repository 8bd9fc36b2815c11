/*
 * Evaluates each check line through the cell dispatcher, and tallies the capsule's error and
 * warning flags into one Result together with each failed check's link.
 */
#include "app/cuiDataCheck.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcCellObj.h"
#include "core/cmcTextSource.h"

#include <cstdio>

cuiDataCheck::Result cuiDataCheck::Run(cmcTextSource& texts, const cmcCellMarkup& markup, const CellHandler& dispatch,
                                       const char* modelWord, void* owner)
{
    Result result;
    // Lines are read until one starts with '#', which ends the list without being evaluated; empty
    // lines are still dispatched.
    for (int n = 0;; ++n) {
        const std::string line = texts.GetLine("GI_WarningCheckList", n);
        if (!line.empty() && line[0] == '#') {
            break;
        }
        Evaluate(line, -1, markup, dispatch, owner, result);
    }
    for (int b = 0; b < kBanks; ++b) {
        char line[160];
        // %% puts a literal % in the line; for bank 2 the line ends in "GI_Sheet_Mch_", then
        // modelWord, then ",Bank 2)}".
        std::snprintf(line, sizeof line, "{(%%CL_Check_Mch:[St_ChBank]GI_Sheet_Mch_%s,Bank %d)}", modelWord, b);
        Evaluate(line, b, markup, dispatch, owner, result);
    }
    return result;
}

void cuiDataCheck::Evaluate(const std::string& line, int bank, const cmcCellMarkup& markup,
                            const CellHandler& dispatch, void* owner, Result& result)
{
    cmcCellObj cell;
    markup.Parse(cell, line, nullptr, nullptr, false);
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.command = 0;
    capsule.owner = owner;
    // A bank check asks about its own bank.
    if (bank >= 0) {
        cell.index = bank;
        capsule.bankContext = bank;
    }
    dispatch(capsule);
    const std::string link = cell.linkText ? *cell.linkText : std::string();
    // Overwritten by every check, so only the last check decides it.
    result.marksTree = !link.empty();
    // A check flagged as both error and warning counts only as an error; a missing link is stored
    // as an empty string.
    if (capsule.flags & cmcCellCapsule::kError) {
        result.errorLinks.push_back(link);
        ++result.errors;
    } else if (capsule.flags & cmcCellCapsule::kWarning) {
        result.warningLinks.push_back(link);
        ++result.warnings;
    }
}
