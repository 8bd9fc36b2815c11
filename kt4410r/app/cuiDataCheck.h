#pragma once
#include "model/CellRequests.h"

#include <string>
#include <vector>

class cmcCellMarkup;
class cmcTextSource;

// The data check: every cell of "GI_WarningCheckList", then the channel check
// of each bank, asked through the dispatcher. A failed check names with its
// link the tree node to mark.
class cuiDataCheck {
public:
    static constexpr int kBanks = 8;

    struct Result {
        int errors = 0;
        int warnings = 0;
        std::vector<std::string> errorLinks;
        std::vector<std::string> warningLinks;
        // The tree is marked when the last check names a node.
        bool marksTree = false;
    };

    // modelWord names the model type's bank layouts; owner goes into every
    // request (the main window).
    static Result Run(cmcTextSource& texts, const cmcCellMarkup& markup, const CellHandler& dispatch,
                      const char* modelWord, void* owner);

private:
    // bank: the bank a bank check asks about, -1 for the list's checks.
    static void Evaluate(const std::string& line, int bank, const cmcCellMarkup& markup,
                         const CellHandler& dispatch, void* owner, Result& result);
};
