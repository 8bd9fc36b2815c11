#include "ui/qt/cuiFlector.h"

#include "platform/Desktop.h"
#include "ui/qt/cuiLayoutSheet.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A list layout without a "_BasicCell" entry: rows of selectable cells sized
// to their captions.
constexpr const char* kListBasicCell = "{<-SWH}";

}  // namespace

cuiFlector::cuiFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex,
                       const cuiWindowEnv& env, std::string layoutName, int rowLimit)
    : cuiOwnedWindow(owner, env)
{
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
    sheet_ = new cuiLayoutSheet(this, Env(), std::move(layoutName), options);
    box->addWidget(sheet_);
    sheet_->Build();
    connect(sheet_, &cuiLayoutSheet::Chosen, this, [this] { Release(); });
    FitToWorkArea();
    sheet_->ScrollHome();
    // Keys typed on after the one that opened the list belong to it, even
    // those that come before the window system makes this window active.
    Open(sheet_, true);
}

// The whole sheet when it fits the work area; otherwise both scroll bars and
// at most the work area.
void cuiFlector::FitToWorkArea()
{
    sheet_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int w = sheet_->NaturalWidth();
    int h = sheet_->NaturalHeight();
    if (Env().desktop != nullptr) {
        const platform::Rect work = Env().desktop->WorkArea();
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
