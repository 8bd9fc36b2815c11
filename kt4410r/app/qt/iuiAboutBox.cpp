/*
 * Shows an about dialog with the application icon, a text and one button, and deletes itself on
 * close. Printable key presses are passed to keyListener, and closed runs exactly once, from done
 * or else from the destructor.
 */
#include "app/qt/iuiAboutBox.h"

#include "core/cmcGTex.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

iuiAboutBox::iuiAboutBox(cmcGTex& texts, std::function<void(char)> keyListener, std::function<void()> closed,
                         QWidget* parent)
    : QDialog(parent), keyListener_(std::move(keyListener)), closed_(std::move(closed))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(texts.GetLine("GI_App_About_Caption", 0)));
    auto* icon = new QLabel(this);
    // When the application has no window icon, the style's computer icon is used instead.
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32)
                        : QApplication::windowIcon().pixmap(32, 32));
    auto* text = new QLabel(QString::fromStdString(texts.GetMessage("GI_App_About_Text")), this);
    auto* button = new QPushButton(QString::fromStdString(texts.GetLine("GI_App_About_Button", 0)), this);
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    // Every key goes to the box itself, once: the button takes no focus (Return
    // and Escape still close the box through the default button and the
    // dialog), so a space is a typed character, not a click.
    button->setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);
}

iuiAboutBox::~iuiAboutBox()
{
    // This covers a box that is destroyed without done ever being called; closedOnce_ keeps it
    // from running closed a second time.
    if (!closedOnce_ && closed_) {
        closed_();
    }
}

bool iuiAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && keyListener_) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : text) {
            // Only printable ASCII, 0x20 to 0x7E, is passed on. Return (0x0D) and Escape (0x1B)
            // are not, and each character of a text that holds several is passed on separately.
            if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
                keyListener_(static_cast<char>(c.unicode()));
            }
        }
    }
    // Handing the event on to the base class lets the key still reach the dialog's own handling.
    return QDialog::eventFilter(watched, event);
}

void iuiAboutBox::done(int result)
{
    QDialog::done(result);
    if (!closedOnce_ && closed_) {
        // The flag is set before closed runs, so a done reached again from inside closed does not
        // call it twice.
        closedOnce_ = true;
        closed_();
    }
}
