#pragma once
#include "ui/cuiSheetEnv.h"

#include <string>

class QBoxLayout;
class QWidget;
class cuiSheet;

// The sheet of an information or debug window: built from the layout as a
// window sheet inside a raised panel, added to the window's column layout.
// Without a height limit the sheet takes its natural size and never scrolls;
// with one it is cut to the limit and scrolls up and down.
cuiSheet* AddPanelSheet(QWidget& window, QBoxLayout& box, const cuiSheetEnv& env, int preselectCellId,
                        const std::string& layoutName, int heightLimit = 0);
