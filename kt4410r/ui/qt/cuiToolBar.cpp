/*
 * Builds a tool bar from text lines named after the bar and keeps its buttons in step with command
 * state. The constructor creates the frame and, when an event manager exists, registers Hear,
 * which refreshes the buttons on EV_RefreshToolBar. Build parses the basic cell and each body line
 * into a cmcCellObj and turns each into a gap, a new row or a QToolButton, recording it in lines_
 * with its row. RefreshButtons asks each button's cell state and sets checked, enabled and icon
 * from it. Buttons hold pointers to cells owned by lines_, so rows and lines are always cleared
 * together.
 */
#include "ui/qt/cuiToolBar.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcEvMan.h"
#include "ui/cuiCellState.h"
#include "ui/qt/cuiImageList.h"
#include "ui/cuiLayoutBody.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The widget property holds the image index a button shows, so RefreshButtons can tell when the
// icon must change.
constexpr const char* kImageProperty = "cuiImageIndex";

}  // namespace

cuiToolBar::cuiToolBar(QWidget* parent, const cuiCommandEnv& env, std::string name, const cuiImageList* images)
    : parent_(parent), env_(env), name_(std::move(name)), images_(images)
{
    bar_ = new QFrame(parent);
    bar_->setFrameShape(QFrame::StyledPanel);
    bar_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* rows = new QVBoxLayout(bar_);
    rows->setContentsMargins(kIndent, 2, 2, 2);
    rows->setSpacing(2);
    // The bar joins the parent's layout only if the parent has one; otherwise placing it is left
    // to the caller.
    if (parent != nullptr && parent->layout() != nullptr) {
        parent->layout()->addWidget(bar_);
    }
    if (env_.events != nullptr) {
        env_.events->Listen(&cuiToolBar::Hear, this);
    }
}

cuiToolBar::~cuiToolBar()
{
    if (env_.events != nullptr) {
        env_.events->Unlisten(&cuiToolBar::Hear, this);
    }
    // Rows, and the buttons in them, go before the bar and before the cells their click handlers
    // point at.
    ClearButtons();
    if (bar_ != nullptr) {
        // bar_ is a QPointer, so it reads null if the parent already deleted the bar.
        delete bar_.data();
    }
}

void cuiToolBar::Build(ClickHandler click)
{
    if (bar_ == nullptr) {
        return;
    }
    // Without a handler, a click dispatches the cell's execute command through OnClick.
    if (!click) {
        click = [this](cmcCellObj& cell) { OnClick(cell); };
    }
    const std::string body = name_ + "_Body";
    const int count = cuiLayoutBody::CountLines(env_.texts, body);
    basic_.Parse(env_.markup, env_.texts.GetLine(name_ + "_BasicCell", 0), nullptr, nullptr, false);
    // Buttons of an earlier build would point at the cells freed here.
    ClearButtons();

    QWidget* row = NewRow();
    for (int n = 0; n < count; ++n) {
        Line line;
        line.cell = std::make_unique<cmcCellObj>();
        line.cell->Parse(env_.markup, env_.texts.GetLine(body, n), &basic_, nullptr, false);
        // Keeps the state bits set by the markup, for AskCellState on every refresh.
        line.markupBits = line.cell->stateFlags & cuiCellState::kStateBits;
        // The index of the current row; NewRow was called before the loop, so it is at least 0.
        line.row = static_cast<int>(rows_.size()) - 1;
        switch (ToolItemKindOf(*line.cell)) {
        case cuiToolItemKind::Separator: {
            auto* gap = new QWidget(row);
            gap->setFixedWidth(kSeparatorWidth);
            row->layout()->addWidget(gap);
            break;
        }
        case cuiToolItemKind::LineBreak:
            // A line break belongs to no row; later lines go into the new row.
            line.row = -1;
            row = NewRow();
            break;
        case cuiToolItemKind::Button: {
            auto* button = new QToolButton(row);
            button->setAutoRaise(false);
            button->setToolTip(QString::fromStdString(line.cell->Caption()));
            if (images_ != nullptr) {
                button->setIconSize(images_->Size());
            }
            ShowImage(*button, line.cell->imageIndex);
            cmcCellObj* cell = line.cell.get();
            // The cell pointer stays valid while lines_ holds the unique_ptr, since moving the
            // Line does not move the cell; the button as context ends the connection when the
            // button is deleted.
            QObject::connect(button, &QToolButton::clicked, button, [click, cell] { click(*cell); });
            row->layout()->addWidget(button);
            line.button = button;
            break;
        }
        }
        lines_.push_back(std::move(line));
    }
    for (QPointer<QWidget>& r : rows_) {
        // A trailing stretch keeps each row's buttons packed to the left.
        static_cast<QHBoxLayout*>(r->layout())->addStretch(1);
    }
}

QWidget* cuiToolBar::NewRow()
{
    auto* row = new QWidget(bar_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_->layout()->addWidget(row);
    rows_.push_back(row);
    return row;
}

void cuiToolBar::ClearButtons()
{
    for (QPointer<QWidget>& row : rows_) {
        // Deleting a row deletes its buttons, so the QPointers in lines_ read null before lines_
        // itself is cleared.
        delete row.data();
    }
    rows_.clear();
    lines_.clear();
}

void cuiToolBar::RefreshButtons()
{
    for (Line& line : lines_) {
        if (line.button == nullptr) {
            continue;
        }
        // The state is asked with an empty capsule.
        cmcCellCapsule capsule;
        const cuiCellState s = AskCellState(capsule, *line.cell, line.markupBits, env_.dispatch);
        // A button is checkable only while its state is checked, so an unchecked button does not
        // toggle when clicked.
        line.button->setCheckable(s.checked);
        line.button->setChecked(s.checked);
        line.button->setEnabled(!s.disabled);
        // The icon is set again only when the cell's image index differs from the one the button
        // shows.
        if (line.button->property(kImageProperty).toInt() != line.cell->imageIndex) {
            ShowImage(*line.button, line.cell->imageIndex);
        }
    }
}

void cuiToolBar::OnClick(cmcCellObj& cell)
{
    DispatchCellCommand(&cell, cmcCellCapsule::kExecute, env_.dispatch);
}

int cuiToolBar::RowCount() const
{
    return static_cast<int>(rows_.size());
}

QToolButton* cuiToolBar::ButtonAt(int n) const
{
    // n counts every parsed line, separators and breaks included; those have no button and give
    // null.
    return n >= 0 && n < LineCount() ? lines_[static_cast<size_t>(n)].button.data() : nullptr;
}

const cmcCellObj* cuiToolBar::CellAt(int n) const
{
    return n >= 0 && n < LineCount() ? lines_[static_cast<size_t>(n)].cell.get() : nullptr;
}

int cuiToolBar::RowOf(int n) const
{
    return n >= 0 && n < LineCount() ? lines_[static_cast<size_t>(n)].row : -1;
}

void cuiToolBar::ShowImage(QToolButton& button, int image)
{
    button.setProperty(kImageProperty, image);
    if (images_ != nullptr) {
        button.setIcon(images_->Icon(image));
    }
}

// user is the cuiToolBar registered in the constructor.
void cuiToolBar::Hear(void* user, const cmcEvMsg& msg)
{
    if (msg.code == EV_RefreshToolBar) {
        static_cast<cuiToolBar*>(user)->RefreshButtons();
    }
}
