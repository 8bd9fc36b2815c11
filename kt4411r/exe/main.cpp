/*
 * Sets up the Qt application and the message box and timer services, refuses to run as a second
 * copy, then runs the adjustment program until the event loop ends.
 */
#include "link/Common.h"
#include "platform/qt/QtBarStyle.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTimerHost.h"
#include "qt/AdjustProgram.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::QtBarStyle::Install();
    platform::QtMessageBox boxes;
    platform::SetMessageBoxes(&boxes);
    platform::QtTimerHost timers;
    platform::SetCurrentTimerHost(&timers);
    platform::InstallQtFatalHandler(nullptr);

    if (kt4411r::AnotherCopyRuns()) {
        kt4411r::ShowError("Cannot execute QS-L7410 ADJ Rev.1.0 repeatedly.\\nQS-L7410 ADJ Rev.1.0 is already executing.");
        return 1;
    }
    int result = 0;
    {
        kt4411r::AdjustProgram program;
        boxes.SetOwner(&program.Window());
        program.Start();
        result = QApplication::exec();
        boxes.SetOwner(nullptr);
    }
    platform::SetCurrentTimerHost(nullptr);
    platform::SetMessageBoxes(nullptr);
    return result;
}
