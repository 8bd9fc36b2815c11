/*
 * Shows cuiSheetCore's sheet with Qt widgets: a vertical layout holding an optional title panel
 * over a framed panel that wraps a cuiGrid. The constructor builds the grid panel hidden; the
 * CreateControls override later adds the title, frames the panel, builds and binds the grid, and
 * shows both. BindGrid routes the grid's input callbacks into the core's Grid* handlers and its
 * draw callback into DrawCell, which paints from the plan PlanCell returns. The remaining
 * overrides give the core its editor, popup menu, focus, invalidation and measuring. PaintAll and
 * PaintCells reuse DrawCell for printing by unscrolling the shared grid geometry for the duration
 * of the pass.
 */
#include "ui/qt/cuiSheet.h"

#include "ui/qt/ClassicStyle.h"
#include "ui/PrintedMark.h"
#include "ui/qt/QtSegPainter.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiImageList.h"
#include "ui/qt/cuiMenu.h"
#include "ui/qt/cuiMenuItem.h"

#include <algorithm>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QVBoxLayout>

cuiSheet::cuiSheet(QWidget* parent, const cuiSheetEnv& env, const cmcCellCapsule* templateCapsule,
                   int preselectCellId, int preselectIndex, std::string layoutName, const cuiImageList* images)
    : QWidget(parent),
      cuiSheetCore(env, templateCapsule, preselectCellId, preselectIndex, std::move(layoutName)),
      images_(images)
{
    // Hands the image list to the core as well, so both sides use the same images.
    SetImageList(images_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    gridPanel_ = new QFrame(this);
    // The grid panel stays hidden until CreateControls has framed and filled it.
    gridPanel_->hide();
    layout->addWidget(gridPanel_, 1);
    // The grid works on the core's own geometry object, so scroll positions and sizes set by
    // either side are seen by both.
    grid_ = new cuiGrid(gridPanel_, &Grid());
    auto* panelLayout = new QVBoxLayout(gridPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(grid_);
    // Capsules and EV_OwnerClosed name the widget whose coordinates the cell
    // rectangles are in: the grid's viewport.
    SetGridHandle(grid_->viewport());
    // Lets eventFilter see the grid's key presses before the grid does.
    grid_->installEventFilter(this);
}

cuiSheet::~cuiSheet()
{
    // The widgets outlive this part of the sheet by a little: nothing they
    // report while they go may reach it.
    grid_->SetOnGotFocus({});
    grid_->SetOnLostFocus({});
    grid_->SetOnKeyDown({});
    grid_->SetOnKeyUp({});
    grid_->SetOnKeyPress({});
    grid_->SetOnMouseDown({});
    grid_->SetOnMouseUp({});
    grid_->SetOnDblClick({});
    grid_->SetOnMouseMove({});
    grid_->SetOnTimedScroll({});
    grid_->SetOnSelectCell({});
    grid_->SetOnDrawCell({});
    grid_->SetOnContextKey({});
    // The editor and popup are made lazily, so either may not exist yet.
    if (editor_) {
        editor_->SetOnKeyDown({});
        editor_->SetOnExit({});
    }
    if (popup_) {
        // Stops aboutToShow from calling PopupMenuPopup on a sheet that is being destroyed; the
        // QPointer is null if the menu is already gone.
        popup_->disconnect(this);
    }
    popupMenu_.reset();
}

// A window's sheet passes Escape by: ignored, the key goes on to the
// widgets around it and to its window, which decides.
bool cuiSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && WindowSheet() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* cuiSheet::TitlePanel() const
{
    return titlePanel_;
}

QFont cuiSheet::FontOf(const cmcCellObj& cell) const
{
    // Falls back from the cell's font to the basic cell's font, and to the application font when
    // neither has one.
    const cmcFont* font = cell.font ? cell.font.get() : BasicCell().font.get();
    return font ? ClassicFont(*font, QApplication::font()) : QApplication::font();
}

platform::Size cuiSheet::MeasureLine(const cmcCellObj& cell, std::string_view line) const
{
    const QFontMetrics metrics(FontOf(cell));
    // Width is the advance of the whole line in the cell's font; height is one line of that font.
    return {metrics.horizontalAdvance(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))),
            metrics.height()};
}

// ---------------------------------------------------------------- controls

void cuiSheet::MakeTitlePanel()
{
    const std::string title = TitleString();
    // With no title no panel is made: titlePanel_ stays null, which TitlePanel, CreateControls and
    // NaturalSize all test for.
    if (title.empty()) {
        return;
    }
    titlePanel_ = new QFrame(this);
    titlePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    titlePanel_->setLineWidth(2);
    titlePanel_->hide();
    titleLabel_ = new QLabel(QString::fromStdString(title), titlePanel_);
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (TitleFont()) {
        titleLabel_->setFont(ClassicFont(*TitleFont(), titleLabel_->font()));
    }
    titleLabel_->setAutoFillBackground(true);
    QPalette pal = titleLabel_->palette();
    // The title's background uses the style's title colour, or kDefaultTitleColour when none is
    // set.
    pal.setColor(QPalette::Window, ClassicColour(TitleColour().value_or(kDefaultTitleColour)));
    titleLabel_->setPalette(pal);
    auto* inner = new QVBoxLayout(titlePanel_);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(titleLabel_);
    // A fixed height sized from the label's font keeps the layout from stretching the title panel.
    titlePanel_->setFixedHeight(QFontMetrics(titleLabel_->font()).height() + 2 + 8);
    // Index 0 puts the title above the grid panel in the sheet's vertical layout made by the
    // constructor.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, titlePanel_);
}

void cuiSheet::CreateControls()
{
    ReadStyle();
    MakeTitlePanel();
    // A framed sheet gets a raised one-pixel frame with a 2-pixel gap inside it; otherwise a
    // sunken two-pixel frame with no gap.
    if (Framed()) {
        gridPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        gridPanel_->setLineWidth(1);
        gridPanel_->layout()->setContentsMargins(2, 2, 2, 2);
    } else {
        gridPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        gridPanel_->setLineWidth(2);
    }
    BuildGrid();
    grid_->SetGridColour(ClassicColour(BasicCell().colour));
    gridPanel_->setFont(FontOf(BasicCell()));
    // The popup is a child of the grid, so it is deleted with it; popup_ is a QPointer for that
    // reason.
    popup_ = new QMenu(grid_);
    // The popup's items are filled in by the core just before the menu opens.
    connect(popup_, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
    BindGrid();
    if (titlePanel_) {
        titlePanel_->show();
    }
    gridPanel_->show();
    // Called after the panels are shown, so the grid lays itself out at its visible size.
    grid_->LayoutChanged();
}

void cuiSheet::BindGrid()
{
    grid_->SetOnGotFocus([this] { GridGotFocus(); });
    grid_->SetOnLostFocus([this] { GridLostFocus(); });
    // keyShift_ carries the shift state only while GridKeyDown runs, so ShiftDown can see it; it
    // is reset to 0 right after.
    grid_->SetOnKeyDown([this](int key, int shift) {
        keyShift_ = shift;
        const bool taken = GridKeyDown(key, shift);
        keyShift_ = 0;
        return taken;
    });
    grid_->SetOnKeyUp([this] { GridKeyUp(); });
    grid_->SetOnKeyPress([this](int ch) { GridKeyPress(ch); });
    grid_->SetOnMouseDown([this](int button, int x, int y) { GridPress(button, x, y); });
    grid_->SetOnMouseUp([this](int button, int x, int y) { GridMouseUp(button, x, y); });
    grid_->SetOnDblClick([this](int x, int y) { GridDblClick(x, y); });
    grid_->SetOnMouseMove([this](int x, int y, bool left) { GridMouseMove(x, y, left); });
    grid_->SetOnTimedScroll([this](int directions) { GridTimedScroll(directions); });
    grid_->SetOnSelectCell([this](int column, int row) { return GridSelectCell(column, row); });
    grid_->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect&) { DrawCell(painter, column, row); });
    // The context key opens the popup at the bottom left of the cursor cell, and only when
    // automatic popups are on.
    grid_->SetOnContextKey([this] {
        if (autoPopup_) {
            const QRect r = grid_->GetCellRect(CursorCol(), CursorRow());
            ShowPopupAt(r.left(), r.bottom());
        }
    });
}

int cuiSheet::NaturalWidth() const
{
    const QWidget* outer = parentWidget() ? parentWidget() : this;
    // Grows the parent by what the grid lacks: a parent 300 wide with a 250-wide viewport and a
    // grid 400 wide gives 300 + 400 - 250 = 450.
    return outer->width() + Grid().TotalWidth() - grid_->viewport()->width();
}

int cuiSheet::NaturalHeight() const
{
    const QWidget* outer = parentWidget() ? parentWidget() : this;
    return outer->height() + Grid().TotalHeight() - grid_->viewport()->height();
}

QSize cuiSheet::NaturalSize() const
{
    const QMargins margins = gridPanel_->layout()->contentsMargins();
    const int frame = 2 * gridPanel_->frameWidth();
    // Built from the grid's total size plus the panel's frame and margins, not from widget sizes,
    // so it needs no prior layout pass.
    int w = Grid().TotalWidth() + frame + margins.left() + margins.right();
    int h = Grid().TotalHeight() + frame + margins.top() + margins.bottom();
    // Scroll bars count only when forced on; bars that appear as needed are left out.
    if (grid_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        w += grid_->verticalScrollBar()->sizeHint().width();
    }
    if (grid_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        h += grid_->horizontalScrollBar()->sizeHint().height();
    }
    if (titlePanel_ != nullptr) {
        h += titlePanel_->height();
    }
    return {w, h};
}

QPoint cuiSheet::CellCentre(int column, int row) const
{
    return grid_->GetCellRect(column, row).center();
}

// ---------------------------------------------------------------- painting

void cuiSheet::DrawCell(QPainter& painter, int column, int row)
{
    // PlanCell calls prepare for the cell's background, and the returned painter draws segments;
    // segments keeps that painter alive until DrawCell returns.
    std::unique_ptr<QtSegPainter> segments;
    bool hatched = false;
    bool again = false;
    auto prepare = [&](const cuiCellPaint& paint) -> void* {
        const QRect r(paint.rect.left, paint.rect.top, paint.rect.width, paint.rect.height);
        // The background is filled when the plan asks for it, and on the second pass always, to
        // cover what was drawn in the old state.
        if (paint.fill || again) {
            painter.fillRect(r, ClassicColour(paint.background));
        }
        // Records whether this pass hatched, for the comparison after PlanCell returns.
        hatched = paint.hatch;
        if (paint.hatch) {
            DrawHatch(painter, r, ClassicColour(paint.hatchColour));
        }
        if (paint.bottomRule) {
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), ClassicColour(paint.ruleColour));
        }
        painter.setPen(ClassicColour(paint.font.colour));
        painter.setBrush(ClassicColour(paint.font.colour));
        segments = std::make_unique<QtSegPainter>(painter, ClassicColourToBgr(paint.font.colour));
        return static_cast<SegPainter*>(segments.get());
    };
    cuiCellPaint paint = PlanCell(column, row, grid_->hasFocus(), prepare);
    if (paint.draw && paint.hatch != hatched) {
        // The cell became read-only, or took input again, since it last
        // rendered: its background went down in the old state.
        again = true;
        // The second plan runs with again set, so prepare repaints the background in full.
        paint = PlanCell(column, row, grid_->hasFocus(), prepare);
    }
    if (!paint.draw) {
        return;
    }
    QFont font = FontOf(*paint.cell);
    painter.setFont(font);
    painter.setPen(ClassicColour(paint.font.colour));
    painter.setBrush(Qt::NoBrush);
    const QFontMetrics metrics(font);
    for (const auto& line : paint.lines) {
        // Line y is the top of the text, while drawText takes a baseline, hence the ascent.
        painter.drawText(QPoint(line.x, line.y + metrics.ascent()), QString::fromStdString(line.text));
    }
    DrawMark(painter, paint);
}

// Thin rising diagonals a third of the cell's height apart, so the hatch
// keeps its look at screen and at printer resolution; they run on from one
// hatched cell into the next.
void cuiSheet::DrawHatch(QPainter& painter, const QRect& r, const QColor& colour)
{
    const int height = std::max(r.height(), 1);
    // Spacing is a third of the height but at least 4 pixels, so very low cells do not fill solid.
    const int step = std::max(height / 3, 4);
    // Starting one height to the left catches the diagonals that enter the cell through its left
    // edge.
    int first = r.left() - height;
    // Aligns lines so that (x + bottom) is a multiple of step; the double modulo handles negative
    // values. For left 10, height 30, bottom 39, step 10: first = -20, (19 % 10 + 10) % 10 = 9, so
    // first = -29 and -29 + 39 = 10.
    first -= ((first + r.bottom()) % step + step) % step;
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour);
    // Line width grows with the cell, one pixel per 18 of height, at least one.
    pen.setWidth(std::max(height / 18, 1));
    painter.setPen(pen);
    for (int x = first; x <= r.right(); x += step) {
        painter.drawLine(x, r.bottom(), x + height, r.bottom() - height);
    }
    painter.restore();
}

void cuiSheet::PaintAll(QPainter& painter)
{
    PaintCells(painter, 0, 0, ColCount(), RowCount());
}

void cuiSheet::PaintCells(QPainter& painter, int col, int row, int cols, int rows)
{
    // A sheet with no slots has nothing to paint.
    if (!HasSlots()) {
        return;
    }
    // The requested block is clipped to the sheet's columns and rows.
    const int firstCol = std::max(col, 0);
    const int firstRow = std::max(row, 0);
    const int endCol = std::min(col + cols, ColCount());
    const int endRow = std::min(row + rows, RowCount());
    cuiGridGeometry& g = Grid();
    const int left = g.LeftCol();
    const int top = g.TopRow();
    const int width = g.ClientWidth();
    const int height = g.ClientHeight();
    // Temporarily makes the client area the whole sheet and scrolls to the first non-fixed column
    // and row, so GetCellRect returns unscrolled positions; the old values are put back after the
    // loop.
    g.SetClientSize(g.TotalWidth(), g.TotalHeight());
    g.SetLeftCol(g.FixedCols());
    g.SetTopRow(g.FixedRows());
    for (int r = firstRow; r < endRow; ++r) {
        for (int c = firstCol; c < endCol; ++c) {
            const QRect rect = grid_->GetCellRect(c, r);
            // Cells with an empty rectangle, such as hidden ones, are skipped.
            if (rect.isEmpty()) {
                continue;
            }
            painter.save();
            // Clipping to the cell keeps long text and the hatch from spilling into neighbours.
            painter.setClipRect(rect, Qt::IntersectClip);
            DrawCell(painter, c, r);
            painter.restore();
        }
    }
    g.SetClientSize(width, height);
    g.SetLeftCol(left);
    g.SetTopRow(top);
}

void cuiSheet::DrawPrintedMark(QPainter& painter, const cuiCellPaint& paint)
{
    // The printed mark is drawn at half the cell's height.
    const int size = paint.rect.height / 2;
    auto polygon = [&](const PrintedMark::Polygon& points) {
        QPolygon p;
        for (const auto& [x, y] : points) {
            p << QPoint(paint.markX + x, paint.markY + y);
        }
        return p;
    };
    painter.save();
    // Mark value 9 draws the filled cross; any other nonzero mark draws the warning sign.
    if (paint.mark == 9) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(polygon(PrintedMark::ErrorCross(size)));
    } else {
        const PrintedMark::Warning w = PrintedMark::WarningSign(size);
        painter.setPen(QPen(Qt::black, w.penWidth));
        painter.setBrush(Qt::white);
        painter.drawPolygon(polygon(w.triangle));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(polygon(w.bar));
        // One is taken off the right and bottom because a QRect built from two points includes its
        // bottom-right corner.
        painter.drawRect(QRect(QPoint(paint.markX + w.dotLeft, paint.markY + w.dotTop),
                               QPoint(paint.markX + w.dotRight - 1, paint.markY + w.dotBottom - 1)));
    }
    painter.restore();
}

void cuiSheet::DrawMark(QPainter& painter, const cuiCellPaint& paint)
{
    // When printing, marks are drawn as shapes instead of images from the list.
    if (paint.mark != 0 && Printing()) {
        DrawPrintedMark(painter, paint);
        return;
    }
    // Without an image list, or with no mark, nothing is drawn on screen.
    if (paint.mark == 0 || !images_) {
        return;
    }
    const QPixmap image = images_->Image(paint.mark);
    if (!image.isNull()) {
        painter.drawPixmap(paint.markX, paint.markY, image);
    }
}

// ---------------------------------------------------------------- view

void cuiSheet::InvalidateCell(int column, int row)
{
    grid_->InvalidateCell(column, row);
}

void cuiSheet::InvalidateAll()
{
    // A full invalidation goes through LayoutChanged, so sizes are recomputed as well as
    // repainted.
    grid_->LayoutChanged();
}

bool cuiSheet::GridHasFocus() const
{
    return grid_->hasFocus();
}

bool cuiSheet::ShowsScrollBars() const
{
    return grid_->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
           grid_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

bool cuiSheet::ShiftDown() const
{
    // Counts both the shift state recorded for the key being handled and the live keyboard
    // modifiers.
    return (keyShift_ & kShift) != 0 || (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

void cuiSheet::FlushPaints()
{
    // repaint draws immediately rather than queuing an update, so pending paints are done when
    // this returns.
    grid_->viewport()->repaint();
}

void cuiSheet::HideParent()
{
    if (parentWidget()) {
        parentWidget()->hide();
    } else {
        hide();
    }
}

void cuiSheet::SetGridEnabled(bool enabled)
{
    grid_->setEnabled(enabled);
}

void cuiSheet::ShowEditor(const platform::Rect& rect, const cmcCellObj& cell, const std::string& text, int selStart,
                          int selLength)
{
    if (!editor_) {
        // The editor is made once, as a child of the grid panel, and its callbacks are bound only
        // then.
        editor_ = new cuiCellEditor(gridPanel_);
        editor_->SetOnKeyDown([this](int key, int shift) { return EditorKeyDown(key, shift); });
        editor_->SetOnExit([this] { EditorExit(); });
    }
    // The rectangle is in viewport coordinates; the viewport's origin within the grid panel shifts
    // it into the editor's parent.
    const QPoint origin = grid_->viewport()->mapTo(gridPanel_, QPoint(0, 0));
    editor_->setGeometry(rect.left + origin.x(), rect.top + origin.y(), rect.width, rect.height);
    editor_->setFont(FontOf(cell));
    editor_->setText(QString::fromStdString(text));
    editor_->setSelection(selStart, selLength);
    // With nothing selected, the cursor is put at the selection start instead.
    if (selLength == 0) {
        editor_->setCursorPosition(selStart);
    }
    editor_->show();
    editor_->raise();
    // Focus is given only if the editor actually became visible, which fails while an ancestor is
    // hidden.
    if (editor_->isVisible()) {
        editor_->setFocus(Qt::OtherFocusReason);
    }
}

void cuiSheet::HideEditor()
{
    if (editor_) {
        editor_->hide();
    }
}

bool cuiSheet::EditorShown() const
{
    return editor_ && !editor_->isHidden();
}

bool cuiSheet::EditorHasFocus() const
{
    return editor_ && editor_->hasFocus();
}

std::string cuiSheet::EditorText() const
{
    return editor_ ? editor_->text().toStdString() : std::string();
}

void cuiSheet::FocusGrid()
{
    grid_->setFocus(Qt::OtherFocusReason);
}

void cuiSheet::ShowPopupAt(int x, int y)
{
    // An empty menu is not opened.
    if (popup_ && !popup_->actions().isEmpty()) {
        popup_->popup(grid_->viewport()->mapToGlobal(QPoint(x, y)));
    }
}

void* cuiSheet::BuildPopupMenu(const std::string& name)
{
    if (!env_.commands || !popup_) {
        return nullptr;
    }
    // Clicking an item passes its cell id to the core, or 0 when the item has no cell.
    popupMenu_ = std::make_unique<cuiMenu>(grid_->viewport(), popup_, *env_.commands, name, [this](cuiMenuItem& item) {
        PopupItemClick(item.Cell() ? item.Cell()->cellId : 0);
    });
    popupMenu_->SetImages(images_);
    popupMenu_->Rebuild();
    // The menu is returned as an opaque handle for the core.
    return popupMenu_.get();
}

void cuiSheet::FreePopupMenu()
{
    // The menu built over popup_ goes first, then the actions left in popup_ are removed.
    popupMenu_.reset();
    if (popup_) {
        popup_->clear();
    }
}

void* cuiSheet::PopupOwner() const
{
    // The edit menu's copies of the popup items ask with the popup's root.
    return popupMenu_ ? static_cast<QObject*>(popup_) : nullptr;
}

int cuiSheet::ImageHeight() const
{
    // Without an image list, 16 pixels is assumed as the image height.
    return images_ ? images_->Size().height() : 16;
}
