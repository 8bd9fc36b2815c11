/*
 * Carries the shared life cycle of windows opened from a cell. The constructor copies the owner
 * capsule, and Open places and shows the window and starts hearing the bus. Commit, Cancel and
 * Leave all end in Release, which hides the window and schedules its deletion. committed_ limits
 * the hand-back to one, cancelled_ keeps Leave from committing after a cancel, and released_ turns
 * every later close into a no-op.
 */
#include "ui/qt/cuiOwnedWindow.h"

#include "core/cmcEvMan.h"
#include "core/cmcTextSource.h"
#include "platform/Desktop.h"
#include "ui/qt/EarlyKeys.h"
#include "ui/OwnerChoice.h"
#include "ui/qt/PlaceBelowCell.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

namespace {

QWidget* WindowOf(const cmcCellCapsule& owner)
{
    // When the capsule names no owner widget the parent is null, and the tool window is top level.
    QWidget* w = CapsuleOwnerWidget(owner);
    return w != nullptr ? w->window() : nullptr;
}

}  // namespace

cuiOwnedWindow::cuiOwnedWindow(const cmcCellCapsule& owner, const cuiWindowEnv& env)
    : QWidget(WindowOf(owner), Qt::Tool | Qt::FramelessWindowHint),
      owner_(owner),
      ownerControl_(CapsuleOwner(owner)),
      env_(env),
      sheetEnv_(SheetEnvOf(env))
{
    if (owner.cellRect != nullptr) {
        ownerRect_ = *owner.cellRect;
        owner_.cellRect = &ownerRect_;
    }
    // A close from the window system also deletes the window, not only Release.
    setAttribute(Qt::WA_DeleteOnClose);
}

cuiOwnedWindow::~cuiOwnedWindow()
{
    if (listening_) {
        env_.events->Unlisten(&cuiOwnedWindow::OnEvent, this);
    }
    // The sheets inside read sheetEnv_ while they go: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void cuiOwnedWindow::Open(QWidget* focus, bool earlyKeys)
{
    if (env_.desktop != nullptr) {
        PlaceBelowCell(owner_, *this, *env_.desktop);
    }
    if (earlyKeys) {
        new EarlyKeys(*this);
    }
    show();
    activateWindow();
    if (focus != nullptr) {
        focus->setFocus();
    }
    // listening_ keeps a second Open from adding a second listener, and it tells the destructor
    // whether there is one to remove.
    if (env_.events != nullptr && !listening_) {
        env_.events->Listen(&cuiOwnedWindow::OnEvent, this);
        listening_ = true;
    }
}

void cuiOwnedWindow::Commit()
{
    if (!committed_) {
        // The flag is set before the hand-back, so a second Commit from any path, even one started
        // during the hand-back, only releases.
        committed_ = true;
        if (const std::optional<std::string> result = Result()) {
            HandBackToOwner(env_.dispatch, owner_, *result);
        }
    }
    Release();
}

void cuiOwnedWindow::Cancel()
{
    cancelled_ = true;
    Release();
}

void cuiOwnedWindow::Leave()
{
    if (released_) {
        return;
    }
    // Example: an editor that refuses its text (CanCommit false) just closes when it loses
    // activation. After Escape, cancelled_ makes Leave close without committing.
    if (!cancelled_ && CanCommit()) {
        Commit();
    }
    Release();
}

void cuiOwnedWindow::Release()
{
    if (released_) {
        return;
    }
    released_ = true;
    hide();
    deleteLater();
}

void cuiOwnedWindow::OnEvent(void* user, const cmcEvMsg& msg)
{
    auto* self = static_cast<cuiOwnedWindow*>(user);
    // EV_OwnerClosed applies only when its value is this window's owner control. Closes of other
    // sheets are ignored.
    if (msg.code == EV_OwnerClosed && msg.value == cmcEvValue(self->ownerControl_)) {
        self->Cancel();
    } else if (msg.code == EV_CommitEdits) {
        self->Leave();
    }
}

bool cuiOwnedWindow::event(QEvent* e)
{
    // The Hide caused by Release arrives with released_ already set and falls through. A hide from
    // elsewhere, such as a sheet hiding after a choice, releases the window.
    if (!released_ && e->type() == QEvent::WindowDeactivate) {
        Leave();
    } else if (!released_ && e->type() == QEvent::Hide) {
        Release();
    }
    return QWidget::event(e);
}

void cuiOwnedWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed here and never reaches the base handler.
    if (e->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    QWidget::keyPressEvent(e);
}

cuiOwnedWindow::OkCancel cuiOwnedWindow::AddOkCancelRow(QBoxLayout& box, QWidget* parent)
{
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    OkCancel buttons{new QPushButton(QString::fromStdString(env_.texts.GetLine("GI_AppInd_Button_OkCancel", 0)), parent),
                     new QPushButton(QString::fromStdString(env_.texts.GetLine("GI_AppInd_Button_OkCancel", 1)), parent)};
    buttons.ok->setDefault(true);
    row->addWidget(buttons.ok);
    row->addSpacing(8);
    row->addWidget(buttons.cancel);
    box.addLayout(row);
    // The connections use this as context, so they end with the window.
    connect(buttons.ok, &QPushButton::clicked, this, [this] { Commit(); });
    connect(buttons.cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    return buttons;
}

cuiOwnedWindow::RaisedFrame cuiOwnedWindow::AddRaisedFrame(int spacing)
{
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    // Giving the layout this as its parent makes it the window's layout. With zero margins the
    // frame fills the whole window.
    auto* frameBox = new QVBoxLayout(this);
    frameBox->setContentsMargins(0, 0, 0, 0);
    frameBox->addWidget(frame);
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(7, 7, 7, 7);
    box->setSpacing(spacing);
    return {frame, box};
}
