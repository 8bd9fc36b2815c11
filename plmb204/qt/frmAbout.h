#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace plmb204 {

constexpr const char* kMakerWebAddress = "https://www.corvalink.example/";

// "About Corvalink": three logos shown in turn, one a second.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* Image1[3];
    QLabel* lblVersion;
    QLabel* lblProductLine;
    QLabel* lblWeb;
    QPushButton* Command1;
    QTimer* Timer1;

public slots:
    void Timer1_Timer();
    void Command1_Click();
};

}  // namespace plmb204
