/*
 * Implements the bank channel sheet on top of cuiSheet's layout pass. RowDirective sizes the
 * count-less LoopFrom from the bank's channel count, BeforeRow seeds the first counter with the
 * bank's first channel, and BuildCells takes the new-channel row out of multi-selection. The sheet
 * listens to the event manager from construction until destruction. After Build it sends
 * EV_RefreshBankHeader to retitle and recolour itself. EV_AddBankRow and EV_RemoveBankRow show one
 * row more or fewer without rebuilding.
 */
#include "app/qt/iuiSh_ChBank.h"

#include "app/indModelSheetRules.h"
#include "core/cmcEeprom.h"
#include "core/cmcEvMan.h"
#include "model/ImageLayout.h"
#include "ui/LayoutText.h"
#include "ui/qt/cuiGrid.h"

#include <QLabel>

#include <algorithm>

iuiSh_ChBank::iuiSh_ChBank(QWidget* parent, const cuiSheetEnv& env, const cmcEeprom& image,
                           const cmcCellCapsule* templateCapsule, int preselectCellId, int preselectIndex,
                           std::string layoutName, const cuiImageList* images)
    : cuiSheet(parent, env, templateCapsule, preselectCellId, preselectIndex, std::move(layoutName), images),
      image_(image),
      bankAnswer_(env.events, image, 0)
{
    if (env.events != nullptr) {
        // Hear gets this sheet back as its user pointer. The destructor unlistens with the same
        // pair.
        env.events->Listen(&iuiSh_ChBank::Hear, this);
    }
}

iuiSh_ChBank::~iuiSh_ChBank()
{
    if (env_.events != nullptr) {
        env_.events->Unlisten(&iuiSh_ChBank::Hear, this);
    }
}

void iuiSh_ChBank::SetParam(std::string_view text)
{
    cuiSheet::SetParam(text);
    // The base class takes the parameter first. The bank is then read from the same text, with the
    // current bank passed in as well.
    bankAnswer_.SetBank(indModelSheetRules::BankFromParam(text, Bank()));
}

void iuiSh_ChBank::Build()
{
    cuiSheet::Build();
    if (env_.events != nullptr) {
        // The header refresh is sent only once the base build has run, and it reaches this sheet's
        // own HandleEvent as well as any other listener.
        env_.events->Send(EV_RefreshBankHeader, nullptr, 0);
    }
}

void iuiSh_ChBank::RowDirective(std::string_view directive)
{
    // Only a LoopFrom with no count after a blank is handled here; any other directive, a counted
    // loop included, goes to the base class.
    if (!layouttext::StartsWith(directive, "LoopFrom") || layouttext::CountAfterBlank(directive)) {
        cuiSheet::RowDirective(directive);
        return;
    }
    // The loop starts at the current layout line, its end is not known yet, and it has no rows so
    // far.
    loopFrom_ = currentLine_;
    loopTo_ = -1;
    blockRows_ = 0;
    // One row more than the bank has on screen: the row a new channel is
    // typed in.
    loopCount_ = Printing() ? ChannelCount() : ChannelCount() + 1;
    // Only the first loop sets the start row, so later passes keep that row index.
    if (loopStartRow_ < 0) {
        loopStartRow_ = Rows().Count();
    }
}

int iuiSh_ChBank::NewChannelRow() const
{
    // For example, a loop starting at row 3 in a bank of 5 channels puts the new-channel row at
    // row 8.
    return loopStartRow_ < 0 || Printing() ? -1 : loopStartRow_ + ChannelCount();
}

void iuiSh_ChBank::BuildCells()
{
    LoadBasicCell();
    AssignCells(LayoutName() + "_Cells");
    // Channel rows take part in multi-selection; the new-channel row does not.
    if (NewChannelRow() >= 0) {
        // Clearing kSelectOn keeps the typing row out of row selection.
        Rows().At(NewChannelRow()).flags &= static_cast<uint8_t>(~clsSheeRowAtr::kSelectOn);
    }
    LayoutGrowingRows(kSlotRows);
}

void iuiSh_ChBank::BeforeRow(int row)
{
    if (row == loopStartRow_) {
        // The loop's rows then count real channel numbers, starting from the bank's first channel.
        Counters()[0] = FirstChannel();
    }
}

std::string iuiSh_ChBank::TitleString() const
{
    return indModelSheetRules::BankTitle(env_.texts, image_, Bank());
}

bool iuiSh_ChBank::IsPrintable() const
{
    // A bank with no channels has nothing to print.
    return cuiSheet::IsPrintable() && ChannelCount() > 0;
}

void iuiSh_ChBank::Hear(void* user, const cmcEvMsg& msg)
{
    // Static trampoline: the user pointer is the sheet registered in the constructor.
    static_cast<iuiSh_ChBank*>(user)->HandleEvent(msg);
}

void iuiSh_ChBank::HandleEvent(const cmcEvMsg& msg)
{
    switch (msg.code) {
    case EV_RefreshBankHeader:
        RefreshHeader();
        break;
    case EV_AddBankRow:
        AddRow();
        break;
    case EV_RemoveBankRow:
        RemoveRow();
        break;
    default:
        break;
    }
}

void iuiSh_ChBank::RefreshHeader()
{
    QLabel* label = TitleLabel();
    if (label == nullptr) {
        return;
    }
    // The base class's title is passed in as the base of the bank header.
    const std::string base = cuiSheet::TitleString();
    label->setText(QString::fromStdString(indModelSheetRules::BankHeader(env_.texts, image_, Bank(), base)));
    QPalette pal = label->palette();
    const bool trunking = indModelSheetRules::IsTrunkingBank(image_, Bank());
    // Cyan heads a trunking bank, yellow any other.
    pal.setColor(QPalette::WindowText, trunking ? QColor(0, 0xFF, 0xFF) : QColor(0xFF, 0xFF, 0));
    label->setPalette(pal);
    label->update();
}

void iuiSh_ChBank::SetRowMultiSelect(int row, bool on)
{
    // Only the multi-selection changes: every row of the sheet stays one a
    // click or a cursor key can reach, the new-channel row included.
    const bool multi = on && MultiSelectKind() != kMultiOff;
    // The walk stops at the first column with no slot in this row; columns after it are left
    // unchanged.
    for (int c = 0; c < ColCount(); ++c) {
        if (!HasSlot(c, row)) {
            return;
        }
        clsSheetCellId& slot = CellSlot(c, row);
        // Only the kMulti bit changes; every other flag of the slot stays as it is.
        slot.flags = multi ? static_cast<uint8_t>(slot.flags | clsSheetCellId::kMulti)
                           : static_cast<uint8_t>(slot.flags & ~clsSheetCellId::kMulti);
    }
}

void iuiSh_ChBank::AddRow()
{
    // The last shown row is the new-channel row. Nothing happens when no rows are shown or when
    // every slot row is already shown. For example, with 6 rows shown, row 5 becomes selectable,
    // row 6 becomes the typing row, and 7 rows show.
    const int last = RowCount() - 1;
    if (last < 0 || RowCount() >= SlotRows()) {
        return;
    }
    // The new-channel row becomes a channel row and the row after it the
    // new-channel row.
    SetRowMultiSelect(last, true);
    SetRowMultiSelect(last + 1, false);
    ShowRows(RowCount() + 1);
    if (GridControl() != nullptr) {
        GridControl()->update();
    }
}

void iuiSh_ChBank::RemoveRow()
{
    // At least two rows are needed, so that a new-channel row remains after the removal.
    if (RowCount() < 2) {
        return;
    }
    // The last channel row becomes the new-channel row and the old one is hidden. The cursor then
    // moves up one row, but never above row 0.
    SetRowMultiSelect(RowCount() - 2, false);
    ShowRows(RowCount() - 1);
    SetCurrentDirect(CursorCol(), std::max(CursorRow() - 1, 0));
    if (GridControl() != nullptr) {
        GridControl()->update();
    }
}
