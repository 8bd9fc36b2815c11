#include "app/qt/indFlector.h"

#include "app/qt/iuiSh_Mch.h"
#include "core/cmcEvMan.h"
#include "platform/Desktop.h"
#include "ui/qt/PlaceBelowCell.h"
#include "ui/qt/cuiGrid.h"
#include "ui/cuiSheetEnv.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QWidget* WindowOf(const cmcCellCapsule& owner)
{
    QWidget* w = CapsuleOwnerWidget(owner);
    return w != nullptr ? w->window() : nullptr;
}

}  // namespace

indFlector::indFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex, const cuiSheetEnv& env,
                       const cmcEeprom& image, const platform::Desktop* desktop, std::string layoutName,
                       std::string param, int bank)
    : QWidget(WindowOf(owner), Qt::Tool | Qt::FramelessWindowHint),
      env_(env),
      desktop_(desktop),
      ownerControl_(CapsuleOwner(owner))
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    sheet_ = new iuiSh_Mch(this, env_, image, bank, &owner, preselectCellId, preselectIndex, std::move(layoutName));
    sheet_->SetParam(param);
    sheet_->SetFramed(true);
    box->addWidget(sheet_);
    sheet_->Build();
    FitToWorkArea();
    sheet_->ScrollHome();
    if (desktop_ != nullptr) {
        PlaceBelowCell(owner, *this, *desktop_);
    }
    // Escape closes the list whichever of its widgets has the keyboard.
    sheet_->GridControl()->installEventFilter(this);
    show();
    activateWindow();
    sheet_->setFocus();
    if (env_.events != nullptr) {
        env_.events->Listen(&indFlector::OnEvent, this);
    }
}

indFlector::~indFlector()
{
    if (env_.events != nullptr) {
        env_.events->Unlisten(&indFlector::OnEvent, this);
    }
}

// The whole sheet when it fits the work area; otherwise both scroll bars and
// at most the work area.
void indFlector::FitToWorkArea()
{
    cuiGrid* grid = sheet_->GridControl();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout()->activate();
    int w = sheet_->NaturalWidth();
    int h = sheet_->NaturalHeight();
    if (desktop_ != nullptr) {
        const platform::Rect work = desktop_->WorkArea();
        if (w > work.width || h > work.height) {
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            layout()->activate();
            w = std::min(sheet_->NaturalWidth(), work.width);
            h = std::min(sheet_->NaturalHeight(), work.height);
        }
    }
    resize(w, h);
}

void indFlector::Release()
{
    if (released_) {
        return;
    }
    released_ = true;
    hide();
    deleteLater();
}

void indFlector::OnEvent(void* user, const cmcEvMsg& msg)
{
    auto* self = static_cast<indFlector*>(user);
    if ((msg.code == EV_OwnerClosed && msg.value == cmcEvValue(self->ownerControl_)) || msg.code == EV_CommitEdits) {
        self->Release();
    }
}

bool indFlector::event(QEvent* e)
{
    // Hidden after a choice, or left for another window: either ends it.
    if (e->type() == QEvent::WindowDeactivate || (e->type() == QEvent::Hide && !released_)) {
        Release();
    }
    return QWidget::event(e);
}

bool indFlector::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        Release();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void indFlector::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Release();
        return;
    }
    QWidget::keyPressEvent(e);
}
