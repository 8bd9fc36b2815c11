/*
 * Runs the Qt application with a main window that owns both the registered message boxes and the
 * fatal-error box.
 */
#include "platform/MessageBoxService.h"
#include "platform/qt/QtBarStyle.h"
#include "platform/qt/QtMessageBox.h"
#include "qt/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::QtBarStyle::Install();
    platform::QtMessageBox messageBoxes;
    platform::SetMessageBoxes(&messageBoxes);
    plmb204::frmMain window;
    messageBoxes.SetOwner(&window);
    platform::InstallQtFatalHandler(&window);
    window.show();
    const int result = app.exec();
    // The service is unregistered before it goes out of scope.
    platform::SetMessageBoxes(nullptr);
    return result;
}
