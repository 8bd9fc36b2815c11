/*
 * Builds a dialog window with a layout-driven sheet above a right-aligned OK button. It centres
 * the dialog over the owner's window and disables the owner until the dialog is destroyed. OK,
 * Escape, Return and Enter all call close(). Because of WA_DeleteOnClose, close() deletes the
 * widget, and the destructor re-enables and refocuses the owner.
 */
#include "ui/qt/cuiInformation.h"

#include "core/cmcTextSource.h"
#include "ui/qt/PanelSheet.h"
#include "ui/qt/PlaceBelowCell.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

cuiInformation::cuiInformation(QWidget* owner, const std::string& caption, const cuiWindowEnv& env,
                               const std::string& layoutName)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner),
      sheetEnv_(SheetEnvOf(env))
{
    // Closing must delete the widget, because only the destructor re-enables the owner.
    setAttribute(Qt::WA_DeleteOnClose);
    StayAbove(*this, owner);
    setWindowTitle(QString::fromStdString(caption));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // sheetEnv_ is declared before sheet_, so it is already built when the sheet is created from
    // it.
    sheet_ = AddPanelSheet(*this, *box, sheetEnv_, 0, layoutName);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->addStretch(1);
    ok_ = new QPushButton(QString::fromStdString(env.texts.GetLine("GI_AppInd_Button_OkCancel", 0)), this);
    ok_->setDefault(true);
    buttons->addWidget(ok_);
    box->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { close(); });
    // Sizing comes before centring so that rect() holds the final size used to compute the
    // position.
    adjustSize();
    if (owner_ != nullptr) {
        const QRect over = owner_->window()->frameGeometry();
        move(over.center() - rect().center());
        // owner_ is a QPointer, so if the owner is destroyed first the destructor sees null and
        // skips it.
        owner_->setEnabled(false);
    }
    show();
    ok_->setFocus();
}

cuiInformation::~cuiInformation()
{
    // The sheet reads sheetEnv_ while it goes.
    delete sheet_;
    if (owner_ != nullptr) {
        owner_->setEnabled(true);
        owner_->activateWindow();
        owner_->setFocus();
    }
}

void cuiInformation::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter close the dialog directly, even if focus has left the OK button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
