#pragma once
#include "logic/BoardLinkHost.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace plmb204 {

// The modeless "Communications Link" dialog shown while words travel. Its
// status label doubles as the cancel flag: the transfer stops once it reads
// "Cancel".
class frmTransfer : public QDialog, public BoardLinkHost {
    Q_OBJECT
public:
    explicit frmTransfer(QWidget* parent = nullptr);

    // Resets the bar and shows the arrows of one direction.
    void Begin(bool reading, int maximum);
    void SetStatus(const QString& text);
    QString Status() const;

    // BoardLinkHost
    void ProcessEvents() override;
    bool CancelRequested() override;
    void StepProgress() override;

    QProgressBar* ProgressBar1;
    QLabel* lblProgress;
    QPushButton* cmdCancel;
    QLabel* Image1;  // reading pair: Image1, Image2
    QLabel* Image2;
    QLabel* Image3;  // writing pair: Image3, Image4
    QLabel* Image4;

public slots:
    void cmdCancel_Click();
};

}  // namespace plmb204
