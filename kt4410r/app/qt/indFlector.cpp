/*
 * Builds a window holding a framed iuiSh_Mch sheet with no margins, sizes it to the sheet but no
 * larger than the desktop's work area, and closes it through Cancel when Escape is pressed in the
 * sheet's grid.
 */
#include "app/qt/indFlector.h"

#include "app/qt/iuiSh_Mch.h"
#include "platform/Desktop.h"
#include "ui/qt/cuiGrid.h"
#include "ui/cuiSheetEnv.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

indFlector::indFlector(const cmcCellCapsule& owner, int preselectCellId, int preselectIndex,
                       const cuiWindowEnv& windows, const cuiSheetEnv& sheets, const cmcEeprom& image,
                       std::string layoutName, std::string param, int bank)
    : cuiOwnedWindow(owner, windows)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    sheet_ = new iuiSh_Mch(this, sheets, image, bank, &owner, preselectCellId, preselectIndex, std::move(layoutName));
    sheet_->SetParam(param);
    sheet_->SetFramed(true);
    box->addWidget(sheet_);
    // The parameter and frame are set before Build, and FitToWorkArea measures the built sheet, so
    // it has to run after Build.
    sheet_->Build();
    FitToWorkArea();
    sheet_->ScrollHome();
    // Escape closes the list whichever of its widgets has the keyboard.
    sheet_->GridControl()->installEventFilter(this);
    Open(sheet_, false);
}

// The whole sheet when it fits the work area; otherwise both scroll bars and
// at most the work area.
void indFlector::FitToWorkArea()
{
    cuiGrid* grid = sheet_->GridControl();
    // Both bars are off while the sheet is first measured, so its natural size does not include
    // them.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout()->activate();
    int w = sheet_->NaturalWidth();
    int h = sheet_->NaturalHeight();
    if (Env().desktop != nullptr) {
        const platform::Rect work = Env().desktop->WorkArea();
        if (w > work.width || h > work.height) {
            // The bars take space of their own, so the sheet is measured again with them on before
            // clamping. Example: a natural size of 900 x 300 in an 800 x 600 area gets a width of
            // 800, while the height stays at its new natural value as long as that is no more than
            // 600.
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            layout()->activate();
            w = std::min(sheet_->NaturalWidth(), work.width);
            h = std::min(sheet_->NaturalHeight(), work.height);
        }
    }
    resize(w, h);
}

bool indFlector::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        Cancel();
        // Returning true consumes the key, so the grid does not handle Escape as well.
        return true;
    }
    return cuiOwnedWindow::eventFilter(watched, e);
}
