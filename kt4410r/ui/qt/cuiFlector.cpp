#include "ui/qt/cuiFlector.h"

#include "platform/Desktop.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

// A list layout without a "_BasicCell" entry: rows of selectable cells sized
// to their captions.
constexpr const char* kListBasicCell = "{<-SWH}";

// A list whose cells of one kind end at a row limit: they stay empty from
// the limit on, and take no room.
class RowLimitedSheet : public cuiSheet {
public:
    RowLimitedSheet(QWidget* parent, const cuiSheetEnv& env, const cmcCellCapsule& owner, int preselectCellId,
                    int preselectIndex, std::string layoutName, int rowLimit)
        : cuiSheet(parent, env, &owner, preselectCellId, preselectIndex, std::move(layoutName)),
          limitCellId_(preselectCellId),
          rowLimit_(rowLimit)
    {
    }

    void CellMade(int column, int row) override
    {
        cmcCellObj& cell = CellAt(column, row);
        if (rowLimit_ < 0 || cell.cellId != limitCellId_ || cell.index < rowLimit_) {
            return;
        }
        cell.cellId = cmcCellObj::kNoCell;
        cell.stateFlags &= static_cast<uint8_t>(~cmcCellObj::kSelectable);
        cell.layoutFlags &= static_cast<uint8_t>(~(cmcCellObj::kGrowWidth | cmcCellObj::kGrowHeight));
        cell.SetCaption("");
    }

private:
    int limitCellId_;
    int rowLimit_;
};

}  // namespace

cuiFlector::cuiFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex,
                       const cuiWindowEnv& env, std::string layoutName, int rowLimit)
    : cuiOwnedWindow(owner, env)
{
    auto* sheet = new RowLimitedSheet(this, SheetEnv(), Owner(), preselectCellId, preselectIndex,
                                      std::move(layoutName), rowLimit);
    sheet->SetFallbackBasicCell(kListBasicCell);
    Show(sheet);
}

cuiFlector::cuiFlector(const cmcCellCapsule& owner, const cuiWindowEnv& env, const SheetMaker& makeSheet)
    : cuiOwnedWindow(owner, env)
{
    Show(makeSheet(this, Owner()));
}

void cuiFlector::Show(cuiSheet* sheet)
{
    sheet_ = sheet;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(sheet_);
    sheet_->SetFramed(true);
    sheet_->SetWindowSheet(true);
    sheet_->Build();
    FitToWorkArea();
    sheet_->ScrollHome();
    // Keys typed on after the one that opened the list belong to it, even
    // those that come before the window system makes this window active.
    Open(sheet_->GridControl(), true);
}

// The whole sheet when it fits the work area; otherwise both scroll bars and
// at most the work area.
void cuiFlector::FitToWorkArea()
{
    cuiGrid* grid = sheet_->GridControl();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QSize size = sheet_->NaturalSize();
    if (Env().desktop != nullptr) {
        const platform::Rect work = Env().desktop->WorkArea();
        if (size.width() > work.width || size.height() > work.height) {
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            size = sheet_->NaturalSize().boundedTo(QSize(work.width, work.height));
        }
    }
    sheet_->setFixedSize(size);
    resize(size);
}
