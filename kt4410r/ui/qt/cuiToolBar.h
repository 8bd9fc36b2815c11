#pragma once
#include "core/cmcCellObj.h"
#include "ui/cuiCommandEnv.h"

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>


class QToolButton;
class QWidget;
class cuiImageList;
struct cmcEvMsg;

// A tool bar whose buttons are read from the layout entries
// "<name>_BasicCell" (the parent cell of every button's cell) and
// "<name>_Body" (the whole line is one button's cell mark-up, no nesting). A
// cell whose caption is "-" is a gap 8 pixels wide, "/" starts a new row (the
// bar never wraps on its own); any other cell is a button with the cell's
// image and its caption as tool tip. A click is command 13 on the button's
// cell; EV_RefreshToolBar asks every button's state again (checked: shown
// down, disabled).
class cuiToolBar {
public:
    using ClickHandler = std::function<void(cmcCellObj& cell)>;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kIndent = 4;

    cuiToolBar(QWidget* parent, const cuiCommandEnv& env, std::string name, const cuiImageList* images);
    ~cuiToolBar();
    cuiToolBar(const cuiToolBar&) = delete;
    cuiToolBar& operator=(const cuiToolBar&) = delete;

    // Makes the buttons (again); without a click handler a click goes to
    // OnClick.
    void Build(ClickHandler click = nullptr);
    void RefreshButtons();
    // The default click: command 13 on the cell.
    void OnClick(cmcCellObj& cell);

    QFrame* Bar() const { return bar_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    int RowCount() const;
    // The button of body line n; none for gaps, row breaks and lines past the end.
    QToolButton* ButtonAt(int n) const;
    // The cell of body line n, or none past the end.
    const cmcCellObj* CellAt(int n) const;
    // The row that shows body line n's button (or gap), -1 for a row break.
    int RowOf(int n) const;
    const std::string& Name() const { return name_; }

private:
    struct Line {
        std::unique_ptr<cmcCellObj> cell;
        uint8_t markupBits = 0;  // state bits the mark-up set
        QPointer<QToolButton> button;
        int row = 0;
    };

    static void Hear(void* user, const cmcEvMsg& msg);
    void ClearButtons();
    QWidget* NewRow();
    void ShowImage(QToolButton& button, int image);

    QWidget* parent_;
    cuiCommandEnv env_;
    std::string name_;
    const cuiImageList* images_;
    QPointer<QFrame> bar_;
    cmcCellObj basic_;
    std::vector<Line> lines_;
    // The bar's widgets may go first with the parent window.
    std::vector<QPointer<QWidget>> rows_;
};
