/*
 * Builds the small tool window that shows how far a clone run has got: a sunken frame holds a bar
 * widget, and each time the bar paints it reads the lit-cell count from the clone manager. Repaint
 * only schedules a repaint of the bar, so the bar changes only when the manager calls it. The
 * window refuses close requests, and its destructor tells the manager it is gone. CentreOverWidget
 * places the window over another widget, using the desktop's work area.
 */
#include "app/qt/iuiCloneProgress.h"

#include "app/indCloneMan.h"
#include "core/StringHelpers.h"
#include "platform/qt/QtDesktop.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPainter>

namespace {

// The bar: cell i spans w x i up to the pixel before w x (i + 1) - 1; the
// column after each cell stays in the window colour.
class ProgressBox : public QWidget {
public:
    ProgressBox(const indCloneMan& manager, QWidget* parent) : QWidget(parent), manager_(manager)
    {
        // The paint event fills every pixel itself, so Qt does not need to erase the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor lit = palette().color(QPalette::Active, QPalette::Highlight);
        const QColor unlit = palette().color(QPalette::Active, QPalette::Base);
        painter.fillRect(rect(), unlit);
        // Integer division gives each cell the same width. For example, a 256-pixel bar with
        // kCells of 32 gives w = 8: cell 3 fills x 24 to 30, and x 31 stays unlit. When w is 1 or
        // less, no cell is drawn, because w - 1 would leave a cell with no width.
        const int w = width() / indCloneMan::kCells;
        const int litCells = manager_.LitCells();
        for (int i = 0; i < indCloneMan::kCells && w > 1; ++i) {
            painter.fillRect(QRect(w * i, 0, w - 1, height()), i < litCells ? lit : unlit);
        }
    }

private:
    const indCloneMan& manager_;
};

}  // namespace

iuiCloneProgress::iuiCloneProgress(indCloneMan& manager, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), manager_(manager)
{
    setWindowTitle("Cloning");
    panel_ = new QFrame(this);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel_->setLineWidth(kBevel);
    box_ = new ProgressBox(manager, panel_);
    box_->setGeometry(kBevel, kBevel, kBarWidth, kBarHeight);
    const int panelWidth = kBarWidth + 2 * kBevel;
    const int panelHeight = kBarHeight + 2 * kBevel;
    panel_->setGeometry(kPanelLeft, kPanelTop, panelWidth, panelHeight);
    // With the constants, the panel is 258 x 18 and the window is fixed at 290 x 50.
    setFixedSize(panelWidth + kMargin, panelHeight + kMargin);
}

iuiCloneProgress::~iuiCloneProgress()
{
    manager_.ProgressWindowGone(this);
}

void iuiCloneProgress::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open whatever the window system asks.
    event->ignore();
}

void iuiCloneProgress::Repaint()
{
    box_->update();
}

void iuiCloneProgress::CentreOverWidget(const QWidget& other)
{
    const QRect frame = other.frameGeometry();
    platform::Rect window{0, 0, width(), height()};
    CentreOver(window, platform::Rect{frame.x(), frame.y(), frame.width(), frame.height()}, platform::QtDesktop());
    move(window.left, window.top);
}
