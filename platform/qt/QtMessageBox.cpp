/*
 * Shows message boxes and fatal errors through QMessageBox. Three helpers translate the platform's
 * icon, button and result enums to and from Qt's, and Show builds a modal box from them and maps
 * the pressed button back. Show reads the owner window only when it runs, so SetOwner may be
 * called after the service is registered.
 */
#include "platform/qt/QtMessageBox.h"

#include "platform/FatalError.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <vector>

namespace platform {
namespace {

QMessageBox::Icon ToQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    // MsgIcon::None, and any value the switch does not list, gives a box without an icon.
    return QMessageBox::NoIcon;
}

// The order of the returned list matters: Show's defaultButton is an index into it, so for
// YesNoCancel the index 2 picks Cancel.
std::vector<QMessageBox::StandardButton> ButtonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {QMessageBox::Ok};
    case MsgButtons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MsgButtons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case MsgButtons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MsgButtons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

MsgResult FromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    // Every value other than these four is reported as Cancel, whatever closed the box.
    default: return MsgResult::Cancel;
    }
}

}  // namespace

MsgResult QtMessageBox::Show(const std::string& caption, const std::string& text, MsgIcon icon,
                             MsgButtons buttons, int defaultButton)
{
    QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, owner_);
    const auto list = ButtonsOf(buttons);
    QMessageBox::StandardButtons set;
    for (auto b : list) {
        set |= b;
    }
    box.setStandardButtons(set);
    // A negative or too large index leaves the choice of default button to Qt.
    if (defaultButton >= 0 && defaultButton < static_cast<int>(list.size())) {
        box.setDefaultButton(list[static_cast<size_t>(defaultButton)]);
    }
    const int answer = box.exec();
    return FromQt(answer);
}

void InstallQtFatalHandler(QWidget* owner)
{
    // The guard becomes null once the window is destroyed, so a later fatal error shows a box
    // without a parent.
    QPointer<QWidget> guarded(owner);
    SetFatalHandler([guarded](const std::string& caption, const std::string& message) {
        // No widget can be created without a QApplication, so in that case the handler shows
        // nothing.
        if (QApplication::instance() != nullptr) {
            QMessageBox::critical(guarded.data(), QString::fromStdString(caption), QString::fromStdString(message));
        }
    });
}

}  // namespace platform
