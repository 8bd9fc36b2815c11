/*
 * Builds the about dialog from three drawn logo stages stacked in one layout with only the first
 * visible, then text labels and an OK button. A one-second timer cycles which stage is visible,
 * and OK hides and accepts the dialog.
 */
#include "qt/frmAbout.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace plmb204 {
namespace {

// The three stages of the logo animation, drawn rather than shipped.
QPixmap Logo(int stage)
{
    // The stage indexes this array directly, so it must be 0 to 2.
    static const QColor colours[3] = {QColor(0x1F, 0x4E, 0x9A), QColor(0x9A, 0x1F, 0x2E), QColor(0x2E, 0x7D, 0x32)};
    QPixmap pixmap(240, 64);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colours[stage]);
    painter.setPen(Qt::NoPen);
    // Each stage moves the circle 4 pixels right and shrinks its radius by 3; stage 2 gives centre
    // (40, 32) and radius 16.
    painter.drawEllipse(QPoint(32 + stage * 4, 32), 22 - stage * 3, 22 - stage * 3);
    QFont font("Sans", 20, QFont::Bold);
    font.setItalic(stage == 1);
    painter.setFont(font);
    painter.setPen(colours[stage]);
    painter.drawText(QRect(64, 0, 176, 64), Qt::AlignVCenter | Qt::AlignLeft, "Corvalink");
    return pixmap;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Corvalink");
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        Image1[i] = new QLabel(this);
        Image1[i]->setPixmap(Logo(i));
        Image1[i]->setAlignment(Qt::AlignCenter);
        Image1[i]->setVisible(i == 0);
        layout->addWidget(Image1[i]);
    }
    lblVersion = new QLabel("Version 1.00", this);
    lblProductLine = new QLabel("PL-MB204  3G QUIL Logic Board Programmer", this);
    auto* visit = new QLabel("For the latest version of this software visit:", this);
    // The same value fills both the link target and its visible text through the two %1 places.
    lblWeb = new QLabel(QString("<a href=\"%1\">%1</a>").arg(kMakerWebAddress), this);
    lblWeb->setOpenExternalLinks(true);
    Command1 = new QPushButton("OK", this);
    for (QLabel* label : {lblVersion, lblProductLine, visit, lblWeb}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);
    Timer1->start();
}

void frmAbout::Timer1_Timer()
{
    // The last visible image found gives the current stage; the constructor and this handler keep
    // exactly one visible.
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        if (!Image1[i]->isHidden()) shown = i;
    }
    // Shows the next stage modulo 3, so stage 2 wraps to 0, and hides the others.
    for (int i = 0; i < 3; ++i) Image1[i]->setVisible(i == (shown + 1) % 3);
}

void frmAbout::Command1_Click()
{
    hide();
    accept();
}

}  // namespace plmb204
