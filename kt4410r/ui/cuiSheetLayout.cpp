/*
 * Reads a sheet's layout entries from the text source and builds its grid. BuildCells first parses
 * the basic cell, with the font size added. AssignCells then turns the "_Cells" lines into the row
 * table, applying ":" directives for skips, loops and selection, and stopping at a "#" line.
 * MakeSlots allocates a row-major slot per cell, and LayoutCells parses each row's cells against
 * the basic cell and shared counters, copying repeated rows from the row above and growing columns
 * and rows. The virtual hooks and StyleOption and RowDirective let subclasses intervene at each
 * step.
 */
#include "ui/cuiSheetLayout.h"

#include "core/CellMarkupTables.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcTextSource.h"
#include "platform/FatalError.h"
#include "ui/LayoutText.h"

#include <algorithm>
#include <climits>
#include <cstdio>

using layouttext::StartsWith;

// A copied row counts its cells' index on from the row above, from at most
// the largest index a layout may give, over at most a sheet's rows.
static_assert(cmcCellMarkup::kMaxCellIndex <= INT_MAX - cuiSheetLayout::kMaxRows);

// layoutName_ is declared before link_, so link_ starts as the layout name; a given template
// capsule is copied and owned.
cuiSheetLayout::cuiSheetLayout(const cuiSheetEnv& env, const cmcCellCapsule* templateCapsule, int preselectCellId,
                               int preselectIndex, std::string layoutName)
    : env_(env),
      preselectCellId_(preselectCellId),
      preselectIndex_(preselectIndex),
      template_(templateCapsule ? std::make_unique<cmcCellCapsule>(*templateCapsule) : nullptr),
      layoutName_(std::move(layoutName)),
      link_(layoutName_)
{
}

cuiSheetLayout::~cuiSheetLayout() = default;

void cuiSheetLayout::SetPrintResolution(int logPixelsY)
{
    printing_ = logPixelsY > 0;
    // E.g. 600 pixels per inch gives a scale of 5, and anything below 240 gives 1.
    printScale_ = printing_ ? std::max(logPixelsY / 120, 1) : 1;
}

void cuiSheetLayout::SetPosition(int column, int row, int leftCol, int topRow)
{
    rememberCol_ = column;
    rememberRow_ = row;
    rememberLeft_ = leftCol;
    rememberTop_ = topRow;
}

std::string cuiSheetLayout::ReadLine(const std::string& entry, int n) const
{
    return env_.texts.GetLine(entry, n);
}

std::string cuiSheetLayout::ReadOptional(const std::string& entry) const
{
    // Checking the key first means a missing entry yields an empty line instead of a read.
    return env_.texts.HasKey(entry) ? ReadLine(entry, 0) : std::string();
}

void cuiSheetLayout::ReadStyle()
{
    const std::string line = ReadOptional(layoutName_ + "_Style");
    layouttext::ForEachGroup(line, [this](std::string_view option) { StyleOption(option); });
}

void cuiSheetLayout::StyleOption(std::string_view option)
{
    // Options match by prefix, and unknown ones are ignored. An empty TitleString keeps the
    // previous title.
    if (StartsWith(option, "TitleString")) {
        if (auto text = layouttext::TextAfterEquals(option); text && !text->empty()) {
            title_ = std::string(*text);
        }
    } else if (StartsWith(option, "TitleColor")) {
        if (auto name = layouttext::TextAfterEquals(option)) {
            // An unknown colour name leaves the title colour unset.
            if (auto colour = ColourByName(*name)) {
                titleColour_ = *colour;
            }
        }
    } else if (StartsWith(option, "TitleFont")) {
        if (auto spec = layouttext::TextAfterEquals(option)) {
            // The font text is written in the cell mark-up; a scratch cell
            // reads it.
            cmcCellObj scratch;
            scratch.Parse(env_.markup, "{(Font=" + std::string(*spec) + ")}", nullptr, nullptr, false);
            // If the mark-up yields no font, the previous title font stays.
            if (scratch.font) {
                titleFont_ = std::make_unique<cmcFont>(*scratch.font);
            }
        }
    } else if (StartsWith(option, "FixedCols")) {
        fixedCols_ = layouttext::NumberAfterEquals(option);
    } else if (StartsWith(option, "FixedRows")) {
        fixedRowsOption_ = layouttext::NumberAfterEquals(option);
    } else if (option == "NoPrint") {
        noPrint_ = true;
    } else if (StartsWith(option, "PrintFontRatio")) {
        printFontRatio_ = layouttext::NumberAfterEquals(option);
    } else if (StartsWith(option, "MultiSelect")) {
        const auto kind = layouttext::TextAfterEquals(option);
        // Only "Cell" and "Line" select a kind; a missing value or any other text turns
        // multi-select off.
        multiKind_ = !kind ? kMultiOff : *kind == "Cell" ? kMultiCell : *kind == "Line" ? kMultiLine : kMultiOff;
    }
}

void cuiSheetLayout::RowDirective(std::string_view directive)
{
    // A directive without a number after its blank skips nothing and starts no loop.
    const auto count = layouttext::CountAfterBlank(directive);
    auto skipWhen = [&](bool condition) {
        if (condition && count) {
            // A negative count skips nothing. AssignCells drops the next count lines, directive
            // lines included.
            skipLines_ = std::max(*count, 0);
        }
    };
    if (StartsWith(directive, "Only_notDPmr446")) {
        // Model type 3 keeps the following lines for this directive and drops them for the next
        // one.
        skipWhen(ModelType() == 3);
    } else if (StartsWith(directive, "Only_DPmr446")) {
        skipWhen(ModelType() != 3);
    } else if (StartsWith(directive, "Only_EEDIT")) {
        // Nothing switches the EEPROM-edit mode on.
        skipWhen(true);
    } else if (StartsWith(directive, "Only_notEEDIT")) {
        skipWhen(false);
    } else if (StartsWith(directive, "LoopFrom")) {
        if (count) {
            // The block is counted from here; a count below 1 becomes 1, meaning no extra copies.
            loopFrom_ = currentLine_;
            loopTo_ = -1;
            loopCount_ = std::max(*count, 1);
            blockRows_ = 0;
        }
    } else if (StartsWith(directive, "LoopTo")) {
        // Closing the block lets AssignCells repeat it right after this directive line. A LoopTo
        // on the same line as its LoopFrom repeats an empty block.
        loopTo_ = currentLine_;
    } else if (StartsWith(directive, "SelectON")) {
        selectOn_ = true;
    } else if (StartsWith(directive, "SelectOFF")) {
        selectOn_ = false;
    }
}

void cuiSheetLayout::LoadBasicCell()
{
    const std::string key = layoutName_ + "_BasicCell";
    // Layouts without their own basic cell use the mark-up from SetFallbackBasicCell.
    std::string text = env_.texts.HasKey(key) ? ReadLine(key, 0) : fallbackBasic_;
    char font[48];
    if (fontSize_ != 0) {
        // An explicit point size overrides the program-wide percentage.
        std::snprintf(font, sizeof font, "{(Font=,,,%d,,,)}", fontSize_);
    } else {
        // "%%" writes a literal percent sign, so a percentage of 120 gives "{(Font=,,,%120,,,)}".
        std::snprintf(font, sizeof font, "{(Font=,,,%%%d,,,)}", env_.fontPercentage);
    }
    text += font;
    if (printing_ && printFontRatio_ != 100) {
        // The print ratio is appended after the screen font setting.
        std::snprintf(font, sizeof font, "{(Font=,,,%%%d,,,)}", printFontRatio_);
        text += font;
    }
    // Resetting first keeps nothing from an earlier build in the new basic cell.
    basic_ = cmcCellObj();
    basic_.Parse(env_.markup, text, nullptr, nullptr, false);
}

int cuiSheetLayout::CountCells(std::string_view line)
{
    int cells = 0;
    std::string_view rest = line;
    // Because the split runs at least once, an empty line counts as one cell.
    do {
        std::string_view cell;
        rest = cmcCellMarkup::SplitCell(rest, cell);
        ++cells;
    } while (!rest.empty());
    return cells;
}

void cuiSheetLayout::AssignCells(const std::string& entry)
{
    // The directive state is reset so that a rebuild starts with no loop, no skips and selection
    // on.
    loopFrom_ = loopTo_ = loopCount_ = -1;
    maxCells_ = 0;
    rows_.Clear();
    selectOn_ = true;
    blockRows_ = 0;
    skipLines_ = 0;
    for (int n = 0;; ++n) {
        currentLine_ = n;
        const std::string line = ReadLine(entry, n);
        if (StartsWith(line, "#")) {
            break;
        }
        // The skip is checked before the ":" test, so skipped directive lines take no effect.
        if (skipLines_ > 0) {
            --skipLines_;
            continue;
        }
        if (StartsWith(line, ":")) {
            layouttext::ForEachGroup(std::string_view(line).substr(1),
                                     [this](std::string_view d) { RowDirective(d); });
            // E.g. LoopFrom with count 3, then two rows, then LoopTo gives blockRows_ 2, so four
            // more rows are appended. Each repeats its source line, and LayoutCells copies it from
            // the row above.
            if (loopFrom_ >= 0 && loopTo_ >= 0 && loopCount_ > 0) {
                // A block repeated past what any sheet holds is a layout error;
                // so is a count past it, even over a block without rows.
                if (loopCount_ > kMaxRows ||
                    static_cast<long long>(loopCount_ - 1) * blockRows_ + rows_.Count() > kMaxRows) {
                    // The first test keeps the long long product small; e.g. count 5000 over 3
                    // block rows adds 14997 rows and fails.
                    platform::Fatal("Illegal Cell assign");
                }
                // The block is the rows appended since its LoopFrom: repeat
                // their lines (directive or skipped lines among them are no rows).
                const int first = rows_.Count() - blockRows_;
                for (int rep = 1; rep < loopCount_; ++rep) {
                    for (int k = 0; k < blockRows_; ++k) {
                        rows_.Append(rows_.At(first + k).line, selectOn_);
                    }
                }
                loopFrom_ = loopTo_ = loopCount_ = -1;
                blockRows_ = 0;
            }
            continue;
        }
        maxCells_ = std::max(maxCells_, CountCells(line));
        rows_.Append(n, selectOn_);
        // Rows are counted only inside an open LoopFrom block; elsewhere the count stays 0.
        blockRows_ = loopFrom_ >= 0 && loopTo_ < 0 ? blockRows_ + 1 : 0;
    }
    // An entry that reaches "#" without a row is fatal.
    if (rows_.Count() == 0 || maxCells_ == 0) {
        platform::Fatal("Illegal Cell assign");
    }
    // The widest row sets the column count. Shorter rows leave default cells in their last
    // columns.
    colCount_ = maxCells_;
    rowCount_ = rows_.Count();
}

void cuiSheetLayout::MakeSlots(int columns, int rows)
{
    slots_.clear();
    // The size_t product avoids int overflow; each slot starts as a default cell with no flags.
    slots_.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    const int unit = printing_ ? printScale_ : 1;
    geo_.SetCounts(columns, rows, unit, unit);
}

void cuiSheetLayout::LayoutGrowingRows(int minRows)
{
    const int shown = rowCount_;
    const int columns = colCount_;
    // Slots cover at least minRows, but only the layout's own rows are shown.
    const int slotRows = std::max(minRows, shown);
    MakeSlots(columns, slotRows);
    SetCounts(columns, slotRows);
    ShowRows(shown);
    // The first selectable cell starts past the shown grid, so LayoutCells's minimum finds the
    // real one.
    SetFirstSelectable(columns, shown);
    LayoutCells(layoutName_ + "_Cells");
    // Row 0 has no row above, so when no row is shown it stays a default cell. E.g. shown 3 and
    // minRows 10: rows 3 to 9 each copy the row above with index +1.
    for (int r = std::max(shown, 1); r < slotRows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const clsSheetCellId& above = CellSlot(c, r - 1);
            clsSheetCellId& slot = CellSlot(c, r);
            slot.cell.Assign(above.cell);
            ++slot.cell.index;
            slot.flags = above.flags;
        }
    }
}

void cuiSheetLayout::BuildCells()
{
    LoadBasicCell();
    AssignCells(layoutName_ + "_Cells");
    MakeSlots(colCount_, rowCount_);
    // If no cell is selectable, the first selectable cell remains (colCount_, rowCount_), just
    // past the grid.
    firstSelCol_ = colCount_;
    firstSelRow_ = rowCount_;
    LayoutCells(layoutName_ + "_Cells");
}

void cuiSheetLayout::GrowFor(const cmcCellObj& cell, int column, int row)
{
    // Only cells flagged to grow are measured; columns and rows never shrink here.
    if ((cell.layoutFlags & (cmcCellObj::kGrowWidth | cmcCellObj::kGrowHeight)) == 0) {
        return;
    }
    const platform::Size extent = CaptionExtent(cell, cell.Caption());
    if (cell.layoutFlags & cmcCellObj::kGrowWidth) {
        // Padding scales with the print scale; e.g. a caption 50 wide at scale 5 needs width 90.
        geo_.SetColWidth(column, std::max(geo_.ColWidth(column), extent.width + 8 * printScale_));
    }
    if (cell.layoutFlags & cmcCellObj::kGrowHeight) {
        geo_.SetRowHeight(row, std::max(geo_.RowHeight(row), extent.height + 2 * printScale_));
    }
}

platform::Size cuiSheetLayout::CaptionExtent(const cmcCellObj& cell, std::string_view text) const
{
    platform::Size extent;
    size_t start = 0;
    while (true) {
        const size_t lf = text.find('\n', start);
        // An npos length takes the rest of the text. E.g. "ab\ncd" takes the wider of "ab" and
        // "cd" and sums their heights, and an empty text measures one empty line.
        const platform::Size line = MeasureLine(cell, text.substr(start, lf == std::string_view::npos ? lf : lf - start));
        extent.width = std::max(extent.width, line.width);
        extent.height += line.height;
        if (lf == std::string_view::npos) {
            return extent;
        }
        start = lf + 1;
    }
}

void cuiSheetLayout::ParseRowCells(int row, std::string_view& rest, int column)
{
    clsSheetCellId& slot = CellSlot(column, row);
    // Parse consumes this cell's mark-up and leaves rest at the next cell, with basic_ as parent
    // and the shared counters.
    rest = slot.cell.Parse(env_.markup, rest, &basic_, &counters_, false);
    // CellMade runs before GrowFor, so changes made there affect the sizing.
    CellMade(column, row);
    GrowFor(slot.cell, column, row);
}

void cuiSheetLayout::LayoutCells(const std::string& entry)
{
    int previousLine = -1;
    std::string line;
    for (int row = 0; row < rowCount_; ++row) {
        BeforeRow(row);
        const int source = rows_.At(row).line;
        // A row whose source line repeats the previous row's comes from a loop: it is copied from
        // the row above, not reparsed.
        const bool copyRow = row > 0 && source == previousLine;
        if (!copyRow) {
            line = ReadLine(entry, source);
        }
        previousLine = source;
        std::string_view rest = line;
        for (int column = 0; column < colCount_; ++column) {
            // A read row ends once its text is used up, leaving later slots untouched; column 0 is
            // always parsed.
            if (!copyRow && column > 0 && rest.empty()) {
                break;
            }
            BeforeCell(column, row);
            clsSheetCellId& slot = CellSlot(column, row);
            if (copyRow) {
                slot.cell.Assign(CellAt(column, row - 1));
                ++slot.cell.index;
                // A copied row takes the height of the row above.
                geo_.SetRowHeight(row, geo_.RowHeight(row - 1));
                CellMade(column, row);
            } else {
                ParseRowCells(row, rest, column);
            }
            if (slot.cell.stateFlags & cmcCellObj::kSelectable) {
                firstSelCol_ = std::min(firstSelCol_, column);
                firstSelRow_ = std::min(firstSelRow_, row);
            }
            // A cell joins multi-selection only when the layout allows it and its row was added
            // under SelectON; otherwise the flag is cleared.
            const bool multi = multiKind_ != kMultiOff && (rows_.At(row).flags & clsSheeRowAtr::kSelectOn);
            slot.flags = multi ? (slot.flags | clsSheetCellId::kMulti) : (slot.flags & ~clsSheetCellId::kMulti);
        }
    }
}

bool cuiSheetLayout::InGrid(int column, int row) const
{
    // Unlike HasSlot, only shown rows count here.
    return row < rowCount_ && HasSlot(column, row);
}

bool cuiSheetLayout::HasSlot(int column, int row) const
{
    // The index is computed in size_t, row-major, against the slot count, so it stays valid before
    // slots exist and for hidden rows.
    return column >= 0 && row >= 0 && column < colCount_ &&
           static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(colCount_) < slots_.size();
}

void cuiSheetLayout::ShowRows(int rows)
{
    // E.g. with slots for 10 rows, a request for 12 shows 10.
    rows = std::clamp(rows, 0, SlotRows());
    const int old = geo_.RowCount();
    geo_.SetRowCount(rows);
    // New rows copy the height of the row above, e.g. growing from 3 to 6 gives rows 3 to 5 the
    // height of row 2. Row 0 has no row above.
    for (int r = std::max(old, 1); r < rows; ++r) {
        geo_.SetRowHeight(r, geo_.RowHeight(r - 1));
    }
    rowCount_ = rows;
}

clsSheetCellId& cuiSheetLayout::CellSlot(int column, int row)
{
    if (!HasSlot(column, row)) {
        platform::Fatal("Illegal Cell selection");
    }
    // HasSlot has bounded the index, so the int arithmetic stays in range.
    return slots_[static_cast<size_t>(column + row * colCount_)];
}

bool cuiSheetLayout::IsSelectable(int column, int row) const
{
    // Indexing directly after InGrid avoids CellSlot's fatal failure.
    return InGrid(column, row) &&
           (slots_[static_cast<size_t>(column + row * colCount_)].cell.stateFlags & cmcCellObj::kSelectable) != 0;
}

int cuiSheetLayout::RunOwner(int column, int row)
{
    // Walks left over joined cells to the first unjoined one; column 0 is returned even if joined.
    while (column > 0 && (CellAt(column, row).stateFlags & cmcCellObj::kJoined)) {
        --column;
    }
    return column;
}
