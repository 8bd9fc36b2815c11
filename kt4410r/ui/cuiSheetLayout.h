#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcFont.h"
#include "platform/Desktop.h"
#include "ui/clsSheeRowAtr.h"
#include "ui/cuiGridGeometry.h"
#include "ui/cuiSheetEnv.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One cell of a sheet with its selection state.
struct clsSheetCellId {
    static constexpr uint8_t kMulti = 0x01;     // takes part in multi-selection
    static constexpr uint8_t kSelected = 0x02;
    static constexpr uint8_t kMarked = 0x04;    // line mark of a selected row
    cmcCellObj cell;
    uint8_t flags = 0;
};

// The part of a sheet that reads its layout entries: for a layout name N,
// N"_Style" (options in parentheses), N"_BasicCell" (the default cell, parent
// of every cell) and N"_Cells" (one mark-up line per row, directive lines
// starting with ":", ended by a line starting with "#"). It makes the row
// table, the cell slots and the column and row sizes. The steps are virtual
// so that model sheets can add directives, rows and titles of their own.
class cuiSheetLayout {
public:
    enum MultiKind { kMultiOff = 0, kMultiCell = 1, kMultiLine = 2 };
    static constexpr int kDefaultTitleColour = static_cast<int>(0x80000011);  // clGrayText
    // More rows than any sheet needs (the longest lists hold a few hundred).
    static constexpr int kMaxRows = 10000;

    cuiSheetLayout(const cuiSheetEnv& env, const cmcCellCapsule* templateCapsule, int preselectCellId,
                   int preselectIndex, std::string layoutName);
    virtual ~cuiSheetLayout();
    cuiSheetLayout(const cuiSheetLayout&) = delete;
    cuiSheetLayout& operator=(const cuiSheetLayout&) = delete;

    // Settings before Build.
    virtual void SetParam(std::string_view text) { param_ = std::string(text); }
    const std::string& Param() const { return param_; }
    void SetLink(std::string_view text) { link_ = std::string(text); }
    const std::string& Link() const { return link_; }
    void SetFramed(bool framed) { framed_ = framed; }
    bool Framed() const { return framed_; }
    // The sheet of a drop-down, editor or dialog: it keeps out of the main
    // form's menus and status line, and leaves Escape and the function keys
    // to its window.
    void SetWindowSheet(bool on) { windowSheet_ = on; }
    bool WindowSheet() const { return windowSheet_; }
    // Printing at the printer's vertical pixels per inch (0: on screen).
    void SetPrintResolution(int logPixelsY);
    bool Printing() const { return printing_; }
    int PrintScale() const { return printScale_; }
    void SetFontSize(int points) { fontSize_ = points; }
    void SetPosition(int column, int row, int leftCol, int topRow);
    // The basic cell mark-up of a layout that has no N"_BasicCell" entry
    // (the choice lists of the drop-downs ship only their rows).
    void SetFallbackBasicCell(std::string_view markup) { fallbackBasic_ = std::string(markup); }

    // Layout steps, in the order Build runs them.
    void ReadStyle();
    virtual void StyleOption(std::string_view option);
    virtual void RowDirective(std::string_view directive);
    virtual void BuildCells();
    virtual void LoadBasicCell();
    virtual void AssignCells(const std::string& entry);
    virtual void LayoutCells(const std::string& entry);
    virtual void BeforeRow(int /*row*/) {}
    virtual void BeforeCell(int /*column*/, int /*row*/) {}
    // A cell of the layout is made (read, or copied from the row above) and
    // has not yet sized its column and row: the last moment to change it.
    virtual void CellMade(int /*column*/, int /*row*/) {}
    virtual std::string TitleString() const { return title_; }
    virtual bool IsPrintable() const { return !noPrint_; }

    // What the layout made.
    const std::string& LayoutName() const { return layoutName_; }
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    int FixedColsOption() const { return fixedCols_; }
    int FixedRowsOption() const { return fixedRowsOption_; }
    int PrintFontRatio() const { return printFontRatio_; }
    int MultiSelectKind() const { return multiKind_; }
    std::optional<uint32_t> TitleColour() const { return titleColour_; }
    const cmcFont* TitleFont() const { return titleFont_.get(); }
    const cmcCellObj& BasicCell() const { return basic_; }
    int FirstSelectableCol() const { return firstSelCol_; }
    int FirstSelectableRow() const { return firstSelRow_; }
    clsSheeRowAtr& Rows() { return rows_; }
    cmcCellCounters& Counters() { return counters_; }
    cuiGridGeometry& Grid() { return geo_; }
    const cuiGridGeometry& Grid() const { return geo_; }
    const cmcCellCapsule* TemplateCapsule() const { return template_.get(); }

    // The slot and cell of (column, row); outside the grid or before the
    // slots exist it is a fatal internal failure.
    clsSheetCellId& CellSlot(int column, int row);
    cmcCellObj& CellAt(int column, int row) { return CellSlot(column, row).cell; }
    bool HasSlots() const { return !slots_.empty(); }
    // Whether (column, row) has a slot (rows beyond those shown included).
    bool HasSlot(int column, int row) const;
    bool InGrid(int column, int row) const;
    // Whether the cell takes the cursor ("S"); false outside the grid.
    bool IsSelectable(int column, int row) const;
    // The column of the cell a "T" run at (column, row) belongs to (the
    // cell's own column otherwise).
    int RunOwner(int column, int row);

    // The extent of a caption in the cell's font (else the basic cell's):
    // widest line and summed line heights.
    platform::Size CaptionExtent(const cmcCellObj& cell, std::string_view text) const;

protected:
    // One line of text (no line feeds) in the cell's font (else the basic
    // cell's). The widget measures with the real font, tests with a rule.
    virtual platform::Size MeasureLine(const cmcCellObj& cell, std::string_view line) const = 0;
    // Makes the slots (column count x row count, each a default cell) and sets
    // the grid's counts; for sheets that size their own rows.
    void MakeSlots(int columns, int rows);
    // After AssignCells of a growing list: slots for at least minRows rows,
    // the layout's rows laid out, and every slot below them repeating the
    // row above with the next index, so rows added later only need showing.
    void LayoutGrowingRows(int minRows);
    void SetCounts(int columns, int rows) { colCount_ = columns; rowCount_ = rows; }
    // Rows shown, for sheets that make slots for more rows than they show
    // and add or remove rows later: row sizes are kept, new rows take the
    // height of the row above. At most the rows that have slots.
    void ShowRows(int rows);
    void SetFirstSelectable(int column, int row) { firstSelCol_ = column; firstSelRow_ = row; }
    int SlotRows() const { return colCount_ > 0 ? static_cast<int>(slots_.size()) / colCount_ : 0; }
    int ModelType() const { return env_.modelType ? env_.modelType() : 0; }
    static int CountCells(std::string_view line);

    const cuiSheetEnv& env_;
    cuiCellHandler handler_;
    int preselectCellId_ = 0;
    int preselectIndex_ = 0;
    // Remembered cursor and scroll position (-1: none).
    int rememberCol_ = -1;
    int rememberRow_ = -1;
    int rememberLeft_ = -1;
    int rememberTop_ = -1;
    // Directive state of AssignCells.
    int skipLines_ = 0;
    int currentLine_ = 0;
    int loopFrom_ = -1;
    int loopTo_ = -1;
    int loopCount_ = -1;
    int blockRows_ = 0;
    int maxCells_ = 0;
    bool selectOn_ = true;

private:
    void ParseRowCells(int row, std::string_view& rest, int column);
    void GrowFor(const cmcCellObj& cell, int column, int row);
    std::string ReadLine(const std::string& entry, int n) const;
    // Line 0 of an entry that may be missing (then empty).
    std::string ReadOptional(const std::string& entry) const;

    std::unique_ptr<cmcCellCapsule> template_;
    std::string layoutName_;
    std::string param_;
    std::string link_;
    std::string fallbackBasic_;
    bool framed_ = false;
    bool windowSheet_ = false;
    bool printing_ = false;
    int printScale_ = 1;
    int fontSize_ = 0;
    std::string title_;
    std::optional<uint32_t> titleColour_;
    std::unique_ptr<cmcFont> titleFont_;
    int fixedCols_ = 0;
    int fixedRowsOption_ = 0;
    bool noPrint_ = false;
    int printFontRatio_ = 100;
    int multiKind_ = kMultiOff;
    int colCount_ = 0;
    int rowCount_ = 0;
    int firstSelCol_ = 0;
    int firstSelRow_ = 0;
    clsSheeRowAtr rows_;
    cmcCellCounters counters_{};
    cmcCellObj basic_;
    std::vector<clsSheetCellId> slots_;
    cuiGridGeometry geo_;
};
