#pragma once
#include <QDialog>

class QLabel;

namespace plmb204 {

// Tells the user for a moment that the board answered.
class frmEstablish : public QDialog {
    Q_OBJECT
public:
    explicit frmEstablish(QWidget* parent = nullptr);
    void Centre();

    QLabel* Label1;
};

}  // namespace plmb204
