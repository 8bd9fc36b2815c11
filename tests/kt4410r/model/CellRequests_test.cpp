/*
 * Drives the cell layer's two request paths with stub handlers that record what they were given.
 * DispatchCellCommand hands one cell and a command to the handler and returns the handler's
 * result. QueryCellStatus builds a temporary cell for an index, renders it with the bank that
 * index falls in, and reads the flags the handler writes back as error and warning.
 */
#include "model/CellId.h"
#include "model/CellRequests.h"
#include "model/ImageLayout.h"

#include <gtest/gtest.h>

namespace {

// What the dispatcher saw of one request.
struct Seen {
    int calls = 0;
    cmcCellIdentity identity{};
    // The -1 and 0xFF starting values are never legal results, so a field the handler never set
    // fails its assertion instead of matching by chance.
    int command = -1;
    int bank = -1;
    uint8_t mode = 0xFF;
};

}  // namespace

TEST(CellRequests, DispatchRunsTheCommandOnTheCellAndReturnsTheResult)
{
    Seen seen;
    cmcCellObj cell;
    cell.category = CT_PopupMenu;
    cell.cellId = CL_Menu_File_Open;
    const CellHandler handler = [&seen](cmcCellCapsule& c) {
        ++seen.calls;
        seen.identity = c.cell->GetIdentity();
        seen.command = c.command;
        seen.mode = c.mode;
        return 2;
    };
    EXPECT_EQ(DispatchCellCommand(&cell, cmcCellCapsule::kExecute, handler), 2);
    EXPECT_EQ(seen.identity, (cmcCellIdentity{CT_PopupMenu, CL_Menu_File_Open, 0}));
    // kExecute reaches the handler unchanged as command 13, while the capsule arrives with mode
    // kDisplay, so command and mode are separate fields.
    EXPECT_EQ(seen.command, 13);
    EXPECT_EQ(seen.mode, cmcCellCapsule::kDisplay);
    EXPECT_EQ(DispatchCellCommand(nullptr, 13, handler), 0);
    EXPECT_EQ(seen.calls, 1) << "a null cell reaches no handler";
}

TEST(CellRequests, StatusRendersATemporaryCellInTheBankOfItsIndex)
{
    cmcEeprom image;
    image.Resize(kWorkingImageSize);
    // Bank 0 holds indexes 0-2 and bank 2 holds 3-7. Index 3 lands in bank 2, so bank 1 adds no
    // slots here, and index 8 lies past both and gets bank context 0.
    SetBankSize(image, 0, 3);
    SetBankSize(image, 2, 5);
    struct Row {
        int index, bank;
        uint8_t flags;
        bool error, warning;
    };
    const Row rows[] = {
        {0, 0, 0, false, false},
        {2, 0, cmcCellCapsule::kError, true, false},
        {3, 2, cmcCellCapsule::kWarning, false, true},
        {7, 2, cmcCellCapsule::kError | cmcCellCapsule::kWarning, true, true},
        {8, 0, 0x03, false, false},  // past the banks; other flag bits mean nothing here
    };
    for (const auto& row : rows) {
        Seen seen;
        const CellHandler handler = [&seen, &row](cmcCellCapsule& c) {
            ++seen.calls;
            seen.identity = c.cell->GetIdentity();
            seen.command = c.command;
            seen.bank = c.bankContext;
            c.flags = row.flags;
            return 0;
        };
        const CellStatus status = QueryCellStatus(image, CT_Mch_Check, CL_Check_Mch, row.index, handler);
        EXPECT_EQ(status.error, row.error) << row.index;
        EXPECT_EQ(status.warning, row.warning) << row.index;
        EXPECT_EQ(seen.identity, (cmcCellIdentity{CT_Mch_Check, CL_Check_Mch, row.index}));
        EXPECT_EQ(seen.command, cmcCellCapsule::kRender);
        EXPECT_EQ(seen.bank, row.bank) << row.index;
        // CellHasError and CellHasWarning must give the same answers as the status computed just
        // above.
        EXPECT_EQ(CellHasError(image, CT_Mch_Check, CL_Check_Mch, row.index, handler), row.error);
        EXPECT_EQ(CellHasWarning(image, CT_Mch_Check, CL_Check_Mch, row.index, handler), row.warning);
    }
}
