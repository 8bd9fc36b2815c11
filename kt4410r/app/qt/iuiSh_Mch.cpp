/*
 * Implements the drop-down channel list. The bank is checked at construction, where an index
 * outside the banks falls back to 0, and its channel count is taken once there. RowDirective sizes
 * the count-less loop by the parameter's first letter and by whether the sheet is printing, and it
 * records where the loop starts. BeforeRow seeds both counters at that row, and LayoutCells takes
 * zero-width columns out of cursor reach.
 */
#include "app/qt/iuiSh_Mch.h"

#include "core/cmcEeprom.h"
#include "core/cmcEvMan.h"
#include "model/ImageLayout.h"
#include "ui/LayoutText.h"

#include <algorithm>

iuiSh_Mch::iuiSh_Mch(QWidget* parent, const cuiSheetEnv& env, const cmcEeprom& image, int bank,
                     const cmcCellCapsule* templateCapsule, int preselectCellId, int preselectIndex,
                     std::string layoutName, const cuiImageList* images)
    : cuiSheet(parent, env, templateCapsule, preselectCellId, preselectIndex, std::move(layoutName), images),
      bankAnswer_(env.events, image, IsBankIndex(bank) ? bank : 0),
      loopChannels_(bankAnswer_.ChannelCount())
{
}

iuiSh_Mch::~iuiSh_Mch() = default;

void iuiSh_Mch::RowDirective(std::string_view directive)
{
    if (layouttext::StartsWith(directive, "Only_Print")) {
        if (!Printing()) {
            // On screen the directive skips N lines; with a missing or negative count it skips
            // none. When printing, the directive is simply dropped.
            skipLines_ = std::max(layouttext::CountAfterBlank(directive).value_or(0), 0);
        }
        return;
    }
    if (!layouttext::StartsWith(directive, "LoopFrom") || layouttext::CountAfterBlank(directive)) {
        cuiSheet::RowDirective(directive);
        return;
    }
    loopFrom_ = currentLine_;
    loopTo_ = -1;
    blockRows_ = 0;
    // An empty parameter gives '\0', which takes the plain branch.
    const char how = Param().empty() ? '\0' : Param()[0];
    if (Printing()) {
        loopCount_ = loopChannels_;
    } else if (how == 'R') {
        loopCount_ = loopChannels_ + 1;
        // With "R", the row at loopChannels_ + FixedRowsOption() + 1 leaves row selection. For
        // example, 4 channels with one fixed row clears row 6.
        Rows().At(loopChannels_ + FixedRowsOption() + 1).flags &= static_cast<uint8_t>(~clsSheeRowAtr::kSelectOn);
    } else if (how == 'C') {
        // The rows count the chosen bank's channels from 0; the converter adds
        // the bank's first channel to the chosen row.
        loopFirst_ = 0;
        loopCount_ = loopChannels_;
        if (loopCount_ == 0) {
            // With no channels to list, one more line is skipped.
            ++skipLines_;
        }
        Rows().At(loopCount_ + FixedRowsOption() - 1).flags &= static_cast<uint8_t>(~clsSheeRowAtr::kSelectOn);
    } else {
        loopCount_ = loopChannels_;
    }
    // Every mode except "C" numbers the rows from the bank's first channel.
    if (how != 'C') {
        loopFirst_ = bankAnswer_.FirstChannel();
    }
    if (loopStartRow_ < 0) {
        loopStartRow_ = Rows().Count();
    }
}

void iuiSh_Mch::BuildCells()
{
    LoadBasicCell();
    AssignCells(LayoutName() + "_Cells");
    LayoutGrowingRows(kSlotRows);
}

void iuiSh_Mch::LayoutCells(const std::string& entry)
{
    cuiSheet::LayoutCells(entry);
    // A column of no width cannot be seen, so it cannot take the cursor.
    for (int c = 0; c < ColCount(); ++c) {
        if (Grid().ColWidth(c) != 0) {
            continue;
        }
        for (int r = 0; r < RowCount(); ++r) {
            // Every row of the hidden column loses kSelectable.
            CellAt(c, r).stateFlags &= static_cast<uint8_t>(~cmcCellObj::kSelectable);
        }
    }
}

void iuiSh_Mch::BeforeRow(int row)
{
    if (row == loopStartRow_) {
        // Both counters are set only at the loop's first row; the loop's own counting carries them
        // on from there.
        Counters()[0] = loopFirst_;
        Counters()[1] = bankAnswer_.FirstChannel();
    }
}
