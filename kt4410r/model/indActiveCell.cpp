#include "model/indActiveCell.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "core/cmcTextSource.h"
#include "model/AppMessages.h"
#include "model/CellVocabulary.h"
#include "model/ChannelEditCommands.h"
#include "model/ConvEnv.h"
#include "model/ImageLayout.h"
#include "model/ReadOnlyCells.h"
#include "model/TextConverters.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"
#include "model/indFrameCommands.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kLastBank = kBankCount - 1;
constexpr int kMaxKeyCommand = 127;
constexpr int kHelpKeyCommand = 0x70 * 256;  // F1
constexpr intptr_t kWindowTextColour = 0x80000008;
constexpr intptr_t kButtonFaceColour = 0x8000000F;

bool IsChannelCategory(int category)
{
    return category == CT_Mch || category == CT_Mch_Check;
}

}  // namespace

indActiveCell::indActiveCell(indCellContext& context, const indCellTable& table) : context_(context), table_(table)
{
}

CellHandler indActiveCell::AsHandler()
{
    return [this](cmcCellCapsule& capsule) { return static_cast<int>(Handle(capsule, false)); };
}

void indActiveCell::Prepare(indCellRequest& r)
{
    cmcCellCapsule& c = r.c;
    r.dispatch = AsHandler();
    r.category = c.cell->category;
    r.cellId = c.cell->cellId;
    r.index = c.cell->index;
    r.modelType = r.Conv().modelType;
    r.kind = RecordKindOf(r.category, r.modelType);
    cmcEeprom& image = r.Image();
    r.banksInUse = BanksInUse(image);
    r.bankContext = c.bankContext;
    if (r.Conv().events != nullptr) {
        r.bank = CurrentBankInfo(*r.Conv().events, image);
    }
    r.beyondBank = r.bank.count == 0 || r.index > r.bank.last;

    c.output.clear();
    c.flags &= static_cast<uint8_t>(~(cmcCellCapsule::kWarning | cmcCellCapsule::kError));
    c.resultCode = cmcCellCapsule::kNothingFurther;
    // The handler greys and locks the cell anew each time its value does not
    // apply: a cell greyed or locked before (a Qros code while the channel was
    // conventional) reads in its own colour and alignment again once it
    // applies.
    if (c.cell->font && c.cell->font->colour == indCellRequest::kGreyText) {
        const cmcCellObj* parent = c.cell->parent;
        c.cell->font->colour = parent != nullptr && parent->font ? parent->font->colour : cmcFont().colour;
    }
    if (c.cell->layoutBeforeLock) {
        c.cell->layoutFlags = *c.cell->layoutBeforeLock;
        c.cell->layoutBeforeLock.reset();
    }

    if (r.kind != 0) {
        r.Decode(r.kind, r.index);
        if (r.kind == LK_ChannelQros) {
            r.qrosBit = (r.record.signalling & 0x01) != 0;
            r.qrosBitOff = !r.qrosBit;
            r.qrosOption = (r.record.signalling & 0x04) != 0 && (r.modelType == 1 || r.modelType == 2);
        }
    }
    c.redirect.category = r.category;
    c.redirect.cellId = r.cellId;
    c.redirect.index = r.index;
    if (c.command == cmcCellCapsule::kDoubleClick) {
        c.command = cmcCellCapsule::kExecute;
    }
}

void indActiveCell::MoveBanks(indCellRequest& r, int step)
{
    cmcCellCapsule& c = r.c;
    int first = r.index;
    int last = r.index;
    if ((c.multiSelection & cmcCellCapsule::kSelectionActive) != 0) {
        first = std::min(c.rangeFirst, c.rangeLast);
        last = std::max(c.rangeFirst, c.rangeLast);
    }
    cmcEeprom& image = r.Image();
    const int channelKind = ChannelKindOf(r.modelType);
    const ChannelRunMover mover = [&image, channelKind](int runFirst, int runLast, int runStep) {
        datCh run(&image);
        run.Read(channelKind, runFirst);
        MoveRecordRun(run, runFirst, runLast, runStep, 0, TotalChannels(image));
    };
    int affectedFirst = first;
    int affectedLast = last;
    if (step < 0 && first > 0) {
        for (int b = first; b <= last; ++b) {
            MoveBank(image, b, -1, mover);
        }
        affectedFirst = first - 1;
    } else if (step > 0 && last < kLastBank) {
        for (int b = last; b >= first; --b) {
            MoveBank(image, b, +1, mover);
        }
        affectedLast = last + 1;
    }
    if (cmcEvMan* bus = r.Conv().events) {
        bus->Post(EV_RefreshBankImages, nullptr, 0);
        bus->PostText(EV_BankLabelsFrom, cmcEvObject(affectedFirst), affectedLast,
                      BankLabelText(image, affectedFirst));
    }
    r.flags |= indCellRequest::kFlagEverything;
}

// True when the edit event took the request over.
bool indActiveCell::EditEvent(indCellRequest& r)
{
    cmcCellCapsule& c = r.c;
    const int event = c.editEvent;
    if (event == CL_PMenu_Edit) {
        c.command = cmcCellCapsule::kExecute;
        c.editEvent = 0;
        return false;
    }
    if (event >= CL_PMenu_Copy && event <= CL_PMenu_Insert) {
        int lo = ListKindFirst(r.kind);
        int hi = ListKindLast(r.kind);
        if (IsChannelCategory(r.category)) {
            // An empty bank has no rows of its own: lo > hi refuses what needs one.
            lo = r.bank.first;
            hi = r.bank.first + r.bank.count - 1;
        }
        if (r.category == CT_BankOp && (event == CL_PMenu_CarryUp || event == CL_PMenu_CarryDown)) {
            MoveBanks(r, event == CL_PMenu_CarryUp ? -1 : +1);
            lo = 0;
            hi = kLastBank;
        }
        const cmcEeprom before = r.Image();
        // No earlier message stands beside the command's questions and
        // refusals as if it were their answer.
        ReportChannelEdit(context_.edit, {});
        ChannelEditOutcome outcome = ChannelEditCommand(context_.edit, c, r.record, lo, hi, r.bank.bank);
        if (!Repack(context_.edit, before)) {
            // Taken back: nothing of the command is left to show as selected,
            // nor to say it was done.
            c.multiSelection &= ~cmcCellCapsule::kSelectRange;
            outcome = {};
        }
        ReportChannelEdit(context_.edit, outcome);
        return true;
    }
    // F1 on a cell asks for its help, as the popup menu's Help item does.
    if (event == CL_PMenu_Help || c.command == kHelpKeyCommand) {
        if (indFrameCommands* frame = r.Frame()) {
            const std::string file = frame->ProgramFolder() + r.Conv().texts.GetLine("GI_Sys_MyHelpFile", 0);
            frame->ShowHelp(file, 8, frame->HelpContextOf(c));
        }
        return true;
    }
    return false;
}

// True when the request was sent on to the row's receive-frequency cell.
bool indActiveCell::ChannelRowRedirect(indCellRequest& r)
{
    cmcCellCapsule& c = r.c;
    const bool pmr = r.modelType == 1;
    const int firstCell = pmr ? CL_Mch_Atr_Pmr : CL_Mch_Atr;
    const int rxCell = pmr ? CL_Mch_FreqR_Pmr : CL_Mch_FreqR;
    if (c.command > kMaxKeyCommand) {
        return false;
    }
    const bool unusedRow = !r.record.used && r.cellId != firstCell;
    if (!unusedRow && !r.beyondBank) {
        return false;
    }
    c.output.clear();
    if (r.cellId == rxCell) {
        return false;
    }
    c.redirect.flag = 1;
    c.redirect.category = r.category;
    c.redirect.cellId = rxCell;
    c.redirect.index = r.index;
    c.redirect.command = c.command;
    c.redirect.repeatCommand = c.command;
    return true;
}

// Marks a cell that takes no input now as disabled (and clears the mark once
// it takes input again), so the sheet sends it none. True when the request
// asked why (cmcCellCapsule::kExplainDisabled): the status line says it.
bool indActiveCell::MarkReadOnly(indCellRequest& r)
{
    cmcCellCapsule& c = r.c;
    if (!readonly::HasRule(r.cellId)) {
        return false;
    }
    const char* reason = readonly::ReadOnlyReason(r);
    c.cell->stateFlags = static_cast<uint8_t>(reason != nullptr ? c.cell->stateFlags | cmcCellObj::kDisabled
                                                                : c.cell->stateFlags & ~cmcCellObj::kDisabled);
    if (c.command != cmcCellCapsule::kExplainDisabled) {
        return false;
    }
    if (reason != nullptr) {
        if (cmcEvMan* bus = r.Conv().events) {
            bus->SendText(EV_StatusText, cmcEvObject(kWindowTextColour), kButtonFaceColour,
                          AppMessages::EntryText(r.Conv(), reason));
        }
    }
    c.output.clear();
    c.resultCode = cmcCellCapsule::kNothingFurther;
    return true;
}

uint8_t indActiveCell::Handle(cmcCellCapsule& capsule, bool notify)
{
    if (capsule.cell == nullptr) {
        return cmcCellCapsule::kNothingFurther;
    }
    indCellRequest r(context_, capsule);
    Prepare(r);
    if (MarkReadOnly(r)) {
        return capsule.resultCode;
    }

    bool handled = EditEvent(r);
    if (!handled && r.category == CT_PopupMenu && capsule.parent != nullptr && capsule.parent->cell != nullptr) {
        const cmcCellObj& under = *capsule.parent->cell;
        r.kind = RecordKindOf(under.category, r.modelType);
        r.index = under.index;
        r.Decode(r.kind, r.index);
        r.beyondBank = r.bank.count == 0 || r.index > r.bank.last;
    }
    if (!handled && r.category == CT_Mch) {
        handled = ChannelRowRedirect(r);
    }
    if (!handled) {
        table_.Run(r);
    }
    // A cell that takes no input raises no warning: the user could do nothing
    // about it there, and the value is the default or the one it follows.
    // Errors stay, since they stop a write.
    if ((capsule.cell->stateFlags & cmcCellObj::kDisabled) != 0) {
        capsule.flags &= static_cast<uint8_t>(~cmcCellCapsule::kWarning);
    }

    if (r.record.kind != 0) {
        r.flags |= indCellRequest::kFlagRecord;
    }
    if (notify && r.flags != 0 && capsule.redraw != nullptr) {
        capsule.redraw(capsule.redrawContext, capsule, r.flags);
    }
    if ((capsule.command != 0 || capsule.mode != 0 || capsule.editEvent != 0) && r.Frame() != nullptr) {
        r.Frame()->ScheduleCheck();
        r.Frame()->CheckModified();
    }
    return capsule.resultCode;
}
