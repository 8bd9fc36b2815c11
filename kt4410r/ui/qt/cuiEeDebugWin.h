#pragma once
#include "ui/qt/cuiWindowEnv.h"

#include <QWidget>

#include <string>

class QPushButton;
class cuiSheet;
struct cmcEvMsg;

// A modeless dialog that shows the memory image through a sheet whose cells
// the dispatcher renders, 16 bytes a row. "Set Comp" makes the working image
// the comparison reference, "Redraw" tells the program that the image changed
// as a whole. EV_EeDebugRedraw repaints it; EV_EeDebugGoTo puts the cursor on
// the byte at the given address.
class cuiEeDebugWin : public QWidget {
    Q_OBJECT
public:
    cuiEeDebugWin(QWidget* owner, const std::string& caption, const cuiWindowEnv& env, const std::string& layoutName);
    ~cuiEeDebugWin() override;

    // The sheet cell of an image address.
    static int ColumnOf(int address) { return (address % 16) * 2 + 3; }
    static int RowOf(int address) { return address / 16 + 3; }

    cuiSheet& Sheet() { return *sheet_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& SetCompButton() { return *setComp_; }
    QPushButton& RedrawButton() { return *redraw_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void OnEvent(void* user, const cmcEvMsg& msg);

    const cuiWindowEnv& env_;
    cuiSheetEnv sheetEnv_;
    cuiSheet* sheet_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* setComp_ = nullptr;
    QPushButton* redraw_ = nullptr;
};
