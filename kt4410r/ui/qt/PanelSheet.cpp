/*
 * Builds one sheet inside a raised panel with a two-pixel line and 8-pixel margins, then appends
 * the panel to the given column layout. The sheet is sized only after Build has run, because its
 * fixed size comes from NaturalSize.
 */
#include "ui/qt/PanelSheet.h"

#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QBoxLayout>
#include <QFrame>

#include <algorithm>

cuiSheet* AddPanelSheet(QWidget& window, QBoxLayout& box, const cuiSheetEnv& env, int preselectCellId,
                        const std::string& layoutName, int heightLimit)
{
    auto* panel = new QFrame(&window);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto* panelBox = new QVBoxLayout(panel);
    panelBox->setContentsMargins(8, 8, 8, 8);
    auto* sheet = new cuiSheet(panel, env, nullptr, preselectCellId, 0, layoutName);
    sheet->SetWindowSheet(true);
    sheet->GridControl()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet->GridControl()->setVerticalScrollBarPolicy(heightLimit > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    sheet->Build();
    const QSize natural = sheet->NaturalSize();
    // For example, a natural size of 300x900 with a limit of 540 gives a fixed 300x540 sheet. A
    // limit of 0 or less keeps it at 300x900.
    sheet->setFixedSize(natural.width(), heightLimit > 0 ? std::min(natural.height(), heightLimit) : natural.height());
    panelBox->addWidget(sheet);
    box.addWidget(panel);
    return sheet;
}
