#pragma once
#include "ui/qt/cuiWindowEnv.h"

#include <QPointer>
#include <QWidget>

#include <string>

class QPushButton;
class cuiSheet;

// A dialog with one sheet above an OK button (the clone information). The
// owner control takes no input while it is open, and is enabled and focused
// again when it goes. OK, Escape or closing end it; it deletes itself.
class cuiInformation : public QWidget {
    Q_OBJECT
public:
    cuiInformation(QWidget* owner, const std::string& caption, const cuiWindowEnv& env, const std::string& layoutName);
    ~cuiInformation() override;

    cuiSheet& Sheet() { return *sheet_; }
    QPushButton& OkButton() { return *ok_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> owner_;
    cuiSheetEnv sheetEnv_;
    cuiSheet* sheet_ = nullptr;
    QPushButton* ok_ = nullptr;
};
