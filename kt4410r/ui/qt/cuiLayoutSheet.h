#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "platform/Desktop.h"
#include "ui/cuiWindowEnv.h"

#include <QAbstractScrollArea>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct cmcEvMsg;

// A sheet of cells read from the layout entries N"_Style", N"_BasicCell" and
// N"_Cells": one mark-up line per row, every cell's text and every action a
// cmcCellCapsule handed to the cell handler. It serves the drop-down lists,
// editors and dialogs: cursor over the selectable cells, Enter, typed keys,
// double click, and in framed mode (a drop-down) a choice that goes to the
// owner cell as a list choice. Columns and rows are 1 pixel until a cell with
// width or height growth ("W", "H") asks for the room of its caption.
//
// The capsules it sends name its viewport as grid and owner control, with the
// cell rectangle in the viewport's coordinates; when it goes away it tells the
// bus (EV_OwnerClosed) so that windows opened from its cells close.
class cuiLayoutSheet : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Options {
        const cmcCellCapsule* templateCapsule = nullptr;  // copied
        int preselectCellId = 0;
        int preselectIndex = 0;
        bool framed = false;
        // Basic cell mark-up for a layout that has no "_BasicCell" entry.
        std::string fallbackBasicCell;
        // With rowLimit >= 0, the cells limitCellId whose index is at least
        // rowLimit stay empty (a bank's channel list shows its channels only).
        int limitCellId = -1;
        int rowLimit = -1;
    };

    cuiLayoutSheet(QWidget* parent, const cuiWindowEnv& env, std::string layoutName, Options options);
    ~cuiLayoutSheet() override;

    // Replaces the cell handler (the dispatcher by default).
    void SetHandler(cuiCellHandler handler) { handler_ = std::move(handler); }
    void Build();

    int ColumnCount() const { return columns_; }
    int RowCount() const { return rows_; }
    int FixedColumns() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    const cmcCellObj* CellAt(int column, int row) const;
    int ColumnWidth(int column) const;
    int RowHeight(int row) const;
    // The sheet size that shows every column and row (scroll bars that are
    // switched on included).
    int NaturalWidth() const;
    int NaturalHeight() const;

    int CursorColumn() const { return curCol_; }
    int CursorRow() const { return curRow_; }
    void SetCurrent(int column, int row);
    // Moves the cursor to any cell inside the sheet, selectable or not.
    void SetCurrentDirect(int column, int row);
    void ScrollHome();
    // The cell's rectangle in the viewport's coordinates.
    platform::Rect CellRect(int column, int row) const;
    // The viewport point at the middle of a cell (for tests and the owner).
    QPoint CellCentre(int column, int row) const;
    void* Grid() const;

    // One action on a cell, the road of every key and click.
    void SendCommand(int column, int row, int command);
    void MoveCursor(int dc, int dr);
    void RedrawAll();

signals:
    // Framed mode: a choice went to the owner cell; the drop-down hides.
    void Chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Slot {
        cmcCellObj cell;
    };
    // A row: its mark-up line, or a copy of the row above with the index one
    // higher (a repeated block of one row).
    struct RowSource {
        std::string line;
        bool copy = false;
    };

    static void OnEvent(void* user, const cmcEvMsg& msg);
    static void RedrawThunk(void* context, cmcCellCapsule& capsule, int flags);

    void ReadStyle();
    void ReadBasicCell();
    std::vector<RowSource> RowLines();
    void LayoutCells(const std::vector<RowSource>& lines);
    void GrowFor(const cmcCellObj& cell, int column, int row);
    QFont FontOf(const cmcCellObj& cell) const;
    void PlaceCursorAtStart();
    void UpdateScrollBars();
    bool Selectable(int column, int row) const;
    // The cell that owns a cell of a joined ("T") run.
    int RunOwner(int column, int row) const;
    std::optional<QPoint> CellAtPoint(const QPoint& p) const;
    void FillCapsule(int column, int row, cmcCellCapsule& capsule);
    void PaintCell(QPainter& painter, int column, int row);
    void EnsureVisible(int column, int row);
    void SumSizes();
    int ColumnLeft(int column) const;
    int RowTop(int row) const;

    const cuiWindowEnv& env_;
    std::string layout_;
    std::unique_ptr<cmcCellCapsule> template_;
    Options options_;
    cuiCellHandler handler_;
    cmcCellObj basic_;
    cmcCellCounters counters_{};
    std::vector<Slot> slots_;
    std::vector<int> widths_;
    std::vector<int> heights_;
    // Running sums: left edge of each column and top edge of each row, and the
    // total at the end.
    std::vector<int> lefts_{0};
    std::vector<int> tops_{0};
    int columns_ = 0;
    int rows_ = 0;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int curCol_ = 0;
    int curRow_ = 0;
    bool built_ = false;
    QPoint lastMouse_{-1, -1};
    platform::Rect lastRect_;
    QFont baseFont_;
};
