/*
 * Lets the user switch the segments of one display character on and off and hands the result back
 * to the owner cell as a decimal number. The constructor builds a fixed-size paint box beside OK
 * and Cancel buttons, loads the pattern into glyph_, places the dialog below the owner cell and
 * disables the main window; the destructor enables it again. Paint and mouse events of the paint
 * box reach eventFilter, which draws through PaintGlyph and toggles through ToGlyph. ToBox and
 * ToGlyph share Scale, so drawing and hit-testing use the same mapping. Commit, Cancel and Escape
 * all end in close(), which deletes the dialog.
 */
#include "ui/qt/cuiSegEdit.h"

#include "core/cmcTextSource.h"
#include "platform/Desktop.h"
#include "ui/OwnerChoice.h"
#include "ui/qt/PlaceBelowCell.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The paint box comes out as 200 - 2 * 5 = 190 pixels square, and ToBox places the glyph at
// kMargin (10) up to 10 + kDrawSize (180) = 190 inside it.
constexpr int kButtonWidth = 84;
constexpr int kPanelBorder = 5;
constexpr int kDrawPanel = 200;

// Uses the top-level window of the owner's widget when the capsule has one, else the fallback, as
// the window the editor stays above.
QWidget* WindowOf(const cmcCellCapsule& owner, QWidget* fallback)
{
    QWidget* w = CapsuleOwnerWidget(owner);
    return w != nullptr ? w->window() : fallback;
}

}  // namespace

cuiSegEdit::cuiSegEdit(const cmcCellCapsule& owner, const cuiWindowEnv& env, int pattern)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                  Qt::WindowCloseButtonHint),
      owner_(owner), env_(env), glyph_(env.texts), mainWindow_(env.mainWindow)
{
    // With this attribute, close() deletes the dialog, so the destructor runs and enables the main
    // window again however the editor ends.
    setAttribute(Qt::WA_DeleteOnClose);
    StayAbove(*this, WindowOf(owner, env.mainWindow));
    setWindowTitle(QString::fromStdString(env_.texts.GetLine("GI_AppInd_CharacterEditorCaption", 0)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    paintBox_ = new QWidget(this);
    paintBox_->setFixedSize(kDrawPanel - 2 * kPanelBorder, kDrawPanel - 2 * kPanelBorder);
    // Paint and mouse events of the paint box are handled by this dialog's eventFilter instead of
    // a subclass.
    paintBox_->installEventFilter(this);
    row->addSpacing(kPanelBorder);
    row->addWidget(paintBox_);
    row->addSpacing(kPanelBorder);

    auto* buttons = new QVBoxLayout();
    buttons->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    buttons->setSpacing(4);
    buttons->addStretch(1);
    ok_ = new QPushButton(QString::fromStdString(env_.texts.GetLine("GI_AppInd_Button_OkCancel", 0)), this);
    cancel_ = new QPushButton(QString::fromStdString(env_.texts.GetLine("GI_AppInd_Button_OkCancel", 1)), this);
    ok_->setFixedWidth(kButtonWidth);
    cancel_->setFixedWidth(kButtonWidth);
    ok_->setDefault(true);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    row->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { Commit(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { close(); });

    // The pattern is set before adjustSize and show, so the first paint already shows it.
    glyph_.SetPattern(pattern);
    adjustSize();
    // Placement comes after adjustSize so that it uses the dialog's final size.
    if (env_.desktop != nullptr) {
        PlaceBelowCell(owner_, *this, *env_.desktop);
    }
    // mainWindow_ is a QPointer, so if the main window is destroyed first the destructor sees null
    // and skips it.
    if (mainWindow_ != nullptr) {
        mainWindow_->setEnabled(false);
    }
    setEnabled(true);
    show();
    activateWindow();
}

cuiSegEdit::~cuiSegEdit()
{
    if (mainWindow_ != nullptr) {
        mainWindow_->setEnabled(true);
        mainWindow_->activateWindow();
        mainWindow_->setFocus();
    }
}

double cuiSegEdit::Scale() const
{
    // Width and height of the glyph's bounding box in glyph units.
    const int w = glyph_.maxX - glyph_.minX;
    const int h = glyph_.maxY - glyph_.minY;
    if (w <= 0 || h <= 0) {
        return 1.0;  // no geometry (or a flat one): nothing to scale
    }
    // One factor for both axes keeps the glyph's proportions: a box 90 wide and 60 high gives
    // min(180/90, 180/60) = min(2, 3) = 2.
    return std::min(double(kDrawSize) / w, double(kDrawSize) / h);
}

QPoint cuiSegEdit::ToBox(int x, int y) const
{
    const double s = Scale();
    // With minX = 0 and scale 2, glyph x = 45 lands at int(45 * 2) + 10 = 100 in the paint box.
    return {int((x - glyph_.minX) * s) + kMargin, int((y - glyph_.minY) * s) + kMargin};
}

SegPoint cuiSegEdit::ToGlyph(int x, int y) const
{
    const double s = Scale();
    // The inverse of ToBox: box x = 100 gives int(90 / 2 + 0) = 45, so a click maps back to the
    // glyph point that was drawn there, up to truncation.
    return {int((x - kMargin) / s + glyph_.minX), int((y - kMargin) / s + glyph_.minY)};
}

void cuiSegEdit::PaintGlyph()
{
    QPainter painter(paintBox_);
    // A grey ground, so that the segments that are off stand out in white.
    painter.fillRect(paintBox_->rect(), QColor(0xC0, 0xC0, 0xC0));
    for (const Segment& segment : glyph_.segments) {
        // Fixed segments are neither painted nor hit by clicks, so they leave the grey ground
        // showing.
        if (!segment.editable) {
            continue;
        }
        const QColor colour = segment.on ? QColor(Qt::black) : QColor(Qt::white);
        painter.setBrush(colour);
        painter.setPen(colour);
        for (const dataTriangle& t : segment.triangles) {
            QPolygon polygon;
            for (const SegPoint& p : t.corners) {
                polygon << ToBox(p.x, p.y);
            }
            painter.drawPolygon(polygon);
        }
    }
}

bool cuiSegEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == paintBox_) {
        if (event->type() == QEvent::Paint) {
            PaintGlyph();
            // Returning true keeps the paint box's own paint handling from running over the glyph.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QPoint p = mouse->position().toPoint();
                const SegPoint g = ToGlyph(p.x(), p.y());
                glyph_.ToggleAt(g.x, g.y);
                paintBox_->update();
            }
            // Every mouse press on the box is consumed; only the left button toggles a segment and
            // repaints.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void cuiSegEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Commit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void cuiSegEdit::Commit()
{
    // The pattern goes back as its decimal text before the dialog closes and deletes itself.
    HandBackToOwner(env_.dispatch, owner_, std::to_string(glyph_.Pattern()));
    close();
}
