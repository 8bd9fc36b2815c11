#pragma once
#include "ui/cuiSheetCore.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QPainter;
class cuiCellEditor;
class cuiGrid;
class cuiImageList;
class cuiMenu;

// The generic sheet on screen: a title panel over a grid panel holding the
// grid, every cell read from the layout entries and every action handed to
// the cell handler (cuiSheetCore holds the behaviour). Model sheets derive
// from it and override the layout steps.
class cuiSheet : public QWidget, public cuiSheetCore {
    Q_OBJECT
public:
    cuiSheet(QWidget* parent, const cuiSheetEnv& env, const cmcCellCapsule* templateCapsule, int preselectCellId,
             int preselectIndex, std::string layoutName, const cuiImageList* images = nullptr);
    ~cuiSheet() override;

    cuiGrid* GridControl() const { return grid_; }
    QLabel* TitleLabel() const { return titleLabel_; }
    QWidget* TitlePanel() const;
    cuiCellEditor* Editor() const { return editor_; }
    QMenu* PopupMenu() const { return popup_; }
    // The parent size that shows every column / row.
    int NaturalWidth() const;
    int NaturalHeight() const;
    // The size of the sheet itself that shows every column and row, with the
    // scroll bars that are switched on; worked out from its frames, so it
    // holds before the sheet was ever laid out.
    QSize NaturalSize() const;
    // The viewport point at the middle of a cell.
    QPoint CellCentre(int column, int row) const;
    // The cell's font (else the basic cell's) on Qt.
    QFont FontOf(const cmcCellObj& cell) const;
    // Prints instead of showing, at the printer's vertical pixels per inch;
    // before Build.
    void SetPrinter(int logPixelsY) { SetPrintResolution(logPixelsY); }
    // Paints every cell of the built sheet from the top left, unscrolled (the
    // printed page); the painter's origin is the sheet's top left.
    void PaintAll(QPainter& painter);
    // The same for columns [col, col + cols) of rows [row, row + rows) only:
    // a printed block costs its own cells, not the whole sheet's.
    void PaintCells(QPainter& painter, int col, int row, int cols, int rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void CreateControls() override;
    platform::Size MeasureLine(const cmcCellObj& cell, std::string_view line) const override;
    void InvalidateCell(int column, int row) override;
    void InvalidateAll() override;
    bool GridHasFocus() const override;
    bool ShowsScrollBars() const override;
    bool ShiftDown() const override;
    void FlushPaints() override;
    void HideParent() override;
    void SetGridEnabled(bool enabled) override;
    void ShowEditor(const platform::Rect& rect, const cmcCellObj& cell, const std::string& text, int selStart,
                    int selLength) override;
    void HideEditor() override;
    bool EditorShown() const override;
    bool EditorHasFocus() const override;
    std::string EditorText() const override;
    void FocusGrid() override;
    void ShowPopupAt(int x, int y) override;
    void SetAutoPopup(bool on) override { autoPopup_ = on; }
    void* BuildPopupMenu(const std::string& name) override;
    void FreePopupMenu() override;
    int ImageHeight() const override;
    void* PopupOwner() const override;

private:
    void MakeTitlePanel();
    void BindGrid();
    void DrawCell(QPainter& painter, int column, int row);
    static void DrawHatch(QPainter& painter, const QRect& r, const QColor& colour);
    void DrawMark(QPainter& painter, const cuiCellPaint& paint);
    void DrawPrintedMark(QPainter& painter, const cuiCellPaint& paint);

    const cuiImageList* images_;
    QFrame* titlePanel_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QFrame* gridPanel_ = nullptr;
    cuiGrid* grid_ = nullptr;
    cuiCellEditor* editor_ = nullptr;
    // A window of its own: it may go before the sheet does.
    QPointer<QMenu> popup_;
    std::unique_ptr<cuiMenu> popupMenu_;
    bool autoPopup_ = false;
    int keyShift_ = 0;  // shift state of the key being handled
};
