/*
 * Builds the modeless transfer dialog and serves as the host that a link engine calls back while
 * words move between the PC and the logic board. Begin sets the bar's range and shows the arrow
 * pair for one direction. StepProgress then advances the bar once per call, and ProcessEvents runs
 * pending events so the Cancel button can be clicked during a transfer. Cancelling writes "Cancel"
 * into the status label, and CancelRequested reads that text back. A later SetStatus call
 * therefore replaces the text and clears the request.
 */
#include "qt/frmTransfer.h"

#include "platform/MessageBoxService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace plmb204 {
namespace {

QLabel* Arrow(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // Doubles the label's current point size and makes it bold, so the single arrow glyph reads as
    // a graphic beside the text labels.
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

frmTransfer::frmTransfer(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Communications Link");
    setModal(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    lblProgress = new QLabel(this);
    lblProgress->setAlignment(Qt::AlignCenter);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setToolTip("Click to cancel data transfer");
    Image1 = Arrow(QString::fromUtf8("\u25C0"), this);  // board to PC
    Image2 = Arrow(QString::fromUtf8("\u25C0"), this);
    Image3 = Arrow(QString::fromUtf8("\u25B6"), this);  // PC to board
    Image4 = Arrow(QString::fromUtf8("\u25B6"), this);

    auto* arrows = new QHBoxLayout;
    arrows->addWidget(new QLabel("PC", this));
    // Reading and writing arrows alternate between the two end labels. Begin hides one pair, so
    // only the two arrows of the active direction remain between "PC" and "Logic Board".
    for (QLabel* image : {Image1, Image3, Image2, Image4}) arrows->addWidget(image);
    arrows->addWidget(new QLabel("Logic Board", this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(arrows);
    layout->addWidget(ProgressBar1);
    layout->addWidget(lblProgress);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    setMinimumWidth(360);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTransfer::cmdCancel_Click);
}

void frmTransfer::Begin(bool reading, int maximum)
{
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(0);
    Image1->setVisible(reading);
    Image2->setVisible(reading);
    Image3->setVisible(!reading);
    Image4->setVisible(!reading);
    // adjustSize runs first so that rect() holds the final size before the dialog is centred on
    // the primary screen's available area. With no primary screen, the dialog keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmTransfer::SetStatus(const QString& text)
{
    lblProgress->setText(text);
}

QString frmTransfer::Status() const
{
    return lblProgress->text();
}

void frmTransfer::ProcessEvents()
{
    QCoreApplication::processEvents();
}

bool frmTransfer::CancelRequested()
{
    return lblProgress->text() == "Cancel";
}

void frmTransfer::StepProgress()
{
    // Clamps at the maximum, so steps beyond the count given to Begin leave the bar full. For
    // example, with maximum 10 at value 10, the value stays 10.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
}

void frmTransfer::cmdCancel_Click()
{
    // The flag is set before the message box opens, so CancelRequested already reports it while
    // events run during the box.
    lblProgress->setText("Cancel");
    platform::MessageBoxes().Show("Error Message",
                                  "Data Transfer Cancelled...\r\nLogic Board Power must be re-cycled.",
                                  platform::MsgIcon::Warning, platform::MsgButtons::Ok);
}

}  // namespace plmb204
