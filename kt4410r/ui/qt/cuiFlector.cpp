#include "ui/qt/cuiFlector.h"

#include "core/cmcEvMan.h"
#include "platform/Desktop.h"
#include "ui/qt/EarlyKeys.h"
#include "ui/qt/PlaceBelowCell.h"
#include "ui/qt/cuiLayoutSheet.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A list layout without a "_BasicCell" entry: rows of selectable cells sized
// to their captions.
constexpr const char* kListBasicCell = "{<-SWH}";

QWidget* WindowOf(const cmcCellCapsule& owner)
{
    QWidget* w = CapsuleOwnerWidget(owner);
    return w != nullptr ? w->window() : nullptr;
}

}  // namespace

cuiFlector::cuiFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex,
                       const cuiWindowEnv& env, std::string layoutName, int rowLimit)
    : QWidget(WindowOf(owner), Qt::Tool | Qt::FramelessWindowHint), env_(env), ownerControl_(CapsuleOwner(owner)),
      layout_(std::move(layoutName))
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    cuiLayoutSheet::Options options;
    options.templateCapsule = &owner;
    options.preselectCellId = preselectCellId;
    options.preselectIndex = preselectIndex;
    options.framed = true;
    options.fallbackBasicCell = kListBasicCell;
    options.limitCellId = preselectCellId;
    options.rowLimit = rowLimit;
    sheet_ = new cuiLayoutSheet(this, env_, layout_, options);
    box->addWidget(sheet_);
    sheet_->Build();
    connect(sheet_, &cuiLayoutSheet::Chosen, this, [this] { Release(); });
    FitToWorkArea();
    sheet_->ScrollHome();
    if (env_.desktop != nullptr) {
        PlaceBelowCell(owner, *this, *env_.desktop);
    }
    // Keys typed on after the one that opened the list belong to it, even
    // those that come before the window system makes this window active.
    new EarlyKeys(*this);
    show();
    activateWindow();
    sheet_->setFocus();
    if (env_.events != nullptr) {
        env_.events->Listen(&cuiFlector::OnEvent, this);
    }
}

cuiFlector::~cuiFlector()
{
    if (env_.events != nullptr) {
        env_.events->Unlisten(&cuiFlector::OnEvent, this);
    }
}

// The whole sheet when it fits the work area; otherwise both scroll bars and
// at most the work area.
void cuiFlector::FitToWorkArea()
{
    sheet_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int w = sheet_->NaturalWidth();
    int h = sheet_->NaturalHeight();
    if (env_.desktop != nullptr) {
        const platform::Rect work = env_.desktop->WorkArea();
        if (w > work.width || h > work.height) {
            sheet_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            sheet_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            w = std::min(sheet_->NaturalWidth(), work.width);
            h = std::min(sheet_->NaturalHeight(), work.height);
        }
    }
    sheet_->setFixedSize(w, h);
    resize(w, h);
}

void cuiFlector::Release()
{
    if (released_) {
        return;
    }
    released_ = true;
    hide();
    deleteLater();
}

void cuiFlector::OnEvent(void* user, const cmcEvMsg& msg)
{
    auto* self = static_cast<cuiFlector*>(user);
    if ((msg.code == EV_OwnerClosed && msg.value == cmcEvValue(self->ownerControl_)) || msg.code == EV_CommitEdits) {
        self->Release();
    }
}

bool cuiFlector::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate) {
        Release();
    }
    return QWidget::event(e);
}

void cuiFlector::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Release();
        return;
    }
    QWidget::keyPressEvent(e);
}
