/*
 * A top-level text window that listens on the event manager from construction until destruction.
 * It deletes itself when closed, so the listener is removed when the window goes.
 */
#include "ui/qt/cuiDebugWin.h"

#include "core/cmcEvMan.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

cuiDebugWin::cuiDebugWin(QWidget* mainForm, cmcEvMan* events) : QWidget(mainForm, Qt::Window), events_(events)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Free Debug Window");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    memo_ = new QPlainTextEdit(this);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->addWidget(memo_);
    if (mainForm != nullptr) {
        const QRect main = mainForm->frameGeometry();
        // The window is at least 400 wide and 80% of the main form's height, but never under
        // kMinHeight. A 600-high form gives 480; a 100-high one gives 100, not 80. The window is
        // then centred over the form.
        resize(std::max(width(), 400), HeightFor(main.height()));
        move(main.center() - rect().center());
    } else {
        resize(400, kMinHeight);
    }
    show();
    if (events_ != nullptr) {
        events_->Listen(&cuiDebugWin::OnEvent, this);
    }
}

cuiDebugWin::~cuiDebugWin()
{
    if (events_ != nullptr) {
        events_->Unlisten(&cuiDebugWin::OnEvent, this);
    }
}

int cuiDebugWin::HeightFor(int mainFormHeight)
{
    return std::max(kMinHeight, static_cast<int>(0.8 * mainFormHeight));
}

void cuiDebugWin::OnEvent(void* user, const cmcEvMsg& msg)
{
    auto* self = static_cast<cuiDebugWin*>(user);
    // Other event codes are ignored.
    if (msg.code != EV_DebugText || self->memo_->textCursor().hasSelection()) {
        return;
    }
    // The text is decoded as UTF-8 with its explicit length, so it needs no terminator.
    self->memo_->appendPlainText(QString::fromUtf8(msg.Text().data(), static_cast<qsizetype>(msg.Text().size())));
}
