// The items of the record popup menu: their state follows the record under
// the popup. The commands themselves reach that record's cell as edit events.
#include "core/cmcCellObj.h"
#include "model/ImageLayout.h"
#include "model/datClipCh.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"
#include "model/indFrameCommands.h"

namespace {

bool IsCodeKind(int kind)
{
    return kind == LK_RxCode || kind == LK_TwoToneCode;
}

// Channel rows past the bank, and record 0 of the code lists (never used).
bool NoRecordHere(const indCellRequest& r)
{
    return (IsChannelKind(r.kind) && r.beyondBank) || (IsCodeKind(r.kind) && r.index == 0);
}

// Only ever sets kDisabled and never clears a state set earlier.
void DisableWhen(indCellRequest& r, bool disabled)
{
    if (disabled) {
        r.SetState(cmcCellObj::kDisabled);
    }
}

int BankLast(const indCellRequest& r)
{
    // With a count of 0 this lands one row before first.
    return r.bank.first + r.bank.count - 1;
}

}  // namespace

void RegisterPopupCells(indCellTable& t)
{
    // Always disabled, and hidden as well unless a frame exists whose edit menu has exactly one
    // sub-item.
    t.AddHandler(CL_PMenu_NoItem, [](indCellRequest& r) {
        r.SetState(cmcCellObj::kDisabled);
        if (r.Frame() == nullptr || r.Frame()->MenuSubItemCount(CL_Menu_Edit_Top) != 1) {
            r.SetState(cmcCellObj::kHidden);
        }
    });
    const auto copyLike = [](indCellRequest& r) {
        // Copy, Clear and Delete share this rule. Besides rows without a record, index 23 of
        // LK_MskMsgStatus is disabled too.
        DisableWhen(r, NoRecordHere(r) || (r.kind == LK_MskMsgStatus && r.index == 23));
    };
    t.AddHandler(CL_PMenu_Copy, copyLike);
    t.AddHandler(CL_PMenu_Clear, copyLike);
    t.AddHandler(CL_PMenu_Delete, copyLike);
    t.AddHandler(CL_PMenu_Paste, [](indCellRequest& r) {
        // Paste needs a record row and a clipboard that can paste into the request's list kind.
        DisableWhen(r, !r.ctx.edit.clipboard.CanPaste(r.kind) || NoRecordHere(r));
    });
    t.AddHandler(CL_PMenu_CarryUp, [](indCellRequest& r) {
        // Carrying up needs a row above within the list kind and, for channels, within the bank.
        // So the first row of either, and every row outside the list, is disabled.
        const bool outside = r.index <= ListKindFirst(r.kind) || r.index > ListKindLast(r.kind);
        const bool bankEdge = IsChannelKind(r.kind) && r.index == r.bank.first;
        DisableWhen(r, outside || bankEdge || NoRecordHere(r));
    });
    t.AddHandler(CL_PMenu_CarryDown, [](indCellRequest& r) {
        // This mirrors CarryUp: the last row of the list kind, or of a channel bank, has no row
        // below.
        const bool outside = r.index < ListKindFirst(r.kind) || r.index >= ListKindLast(r.kind);
        const bool bankEdge = IsChannelKind(r.kind) && r.index == BankLast(r);
        DisableWhen(r, outside || bankEdge || NoRecordHere(r));
    });
}
