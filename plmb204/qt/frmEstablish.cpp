/*
 * Builds a small dialog with one bold, centred line saying the link is established, and can place
 * itself in the middle of the primary screen's free area. The caller shows and hides it.
 */
#include "qt/frmEstablish.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace plmb204 {

frmEstablish::frmEstablish(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Communications Link");
    Label1 = new QLabel("Communications Link is Established", this);
    QFont font = Label1->font();
    font.setBold(true);
    Label1->setFont(font);
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(Label1);
}

void frmEstablish::Centre()
{
    // Sizes the dialog first so rect() is its real size; with no primary screen it stays where it
    // is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

}  // namespace plmb204
