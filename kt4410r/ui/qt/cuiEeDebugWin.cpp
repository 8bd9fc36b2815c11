/*
 * Builds the image debug dialog: a panel sheet with cell 1 preselected, above a row of Redraw, Set
 * Comp and OK buttons. The buttons only send or post events; repaints and cursor moves come back
 * through OnEvent. The dialog deletes itself when closed, and its destructor removes the listener
 * before deleting the sheet.
 */
#include "ui/qt/cuiEeDebugWin.h"

#include "core/cmcEvMan.h"
#include "core/cmcTextSource.h"
#include "platform/Desktop.h"
#include "ui/qt/PanelSheet.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

cuiEeDebugWin::cuiEeDebugWin(QWidget* owner, const std::string& caption, const cuiWindowEnv& env,
                             const std::string& layoutName)
    : QWidget(owner != nullptr ? owner->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      env_(env),
      sheetEnv_(SheetEnvOf(env))
{
    if (env_.events != nullptr) {
        env_.events->Listen(&cuiEeDebugWin::OnEvent, this);
    }
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(caption));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // At most half the work area high; the rest scrolls.
    const int heightLimit = env_.desktop != nullptr ? std::max(1, env_.desktop->WorkArea().height / 2) : 1 << 24;
    sheet_ = AddPanelSheet(*this, *box, sheetEnv_, 1, layoutName, heightLimit);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(5);
    buttons->addStretch(1);
    redraw_ = new QPushButton("Redraw", this);
    setComp_ = new QPushButton("Set Comp", this);
    ok_ = new QPushButton(QString::fromStdString(env_.texts.GetLine("GI_AppInd_Button_OkCancel", 0)), this);
    // With autoDefault off, OK does not become the default button just by taking focus.
    ok_->setAutoDefault(false);
    for (QPushButton* b : {redraw_, setComp_, ok_}) {
        buttons->addWidget(b);
    }
    box->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { close(); });
    connect(setComp_, &QPushButton::clicked, this, [this] {
        if (env_.events != nullptr) {
            // The comparison event is sent first; the redraw is only posted and comes back through
            // OnEvent as EV_EeDebugRedraw.
            env_.events->Send(EV_SetCompare, nullptr, 0);
            env_.events->Post(EV_EeDebugRedraw, nullptr, 0);
        }
    });
    connect(redraw_, &QPushButton::clicked, this, [this] {
        if (env_.events != nullptr) {
            env_.events->Send(EV_ImageChanged, nullptr, 0);
        }
    });
    adjustSize();
    if (owner != nullptr) {
        // Centred on the owner's window after adjustSize has settled the dialog's size.
        move(owner->window()->frameGeometry().center() - rect().center());
    }
    show();
}

cuiEeDebugWin::~cuiEeDebugWin()
{
    if (env_.events != nullptr) {
        env_.events->Unlisten(&cuiEeDebugWin::OnEvent, this);
    }
    // The sheet reads sheetEnv_ while it goes.
    delete sheet_;
    sheet_ = nullptr;
}

void cuiEeDebugWin::OnEvent(void* user, const cmcEvMsg& msg)
{
    auto* self = static_cast<cuiEeDebugWin*>(user);
    // Events that arrive once the sheet is gone are ignored.
    if (self->sheet_ == nullptr) {
        return;
    }
    if (msg.code == EV_EeDebugRedraw) {
        self->sheet_->GridControl()->viewport()->update();
    } else if (msg.code == EV_EeDebugGoTo) {
        const int address = static_cast<int>(msg.value);
        // Address 37 maps to row 37 / 16 + 3 = 5 and column (37 % 16) * 2 + 3 = 13.
        self->sheet_->SetCurrentDirect(ColumnOf(address), RowOf(address));
    }
}

// OK is the cancel button: Escape closes the window.
void cuiEeDebugWin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
