/*
 * Starts the adjustment program: installs the Qt message boxes and timer host as the process-wide
 * ones, refuses to run beside another copy, then runs the event loop with the program's window as
 * the owner of message boxes.
 */
#include "adjust/gui/AdjustProgram.h"
#include "adjust/link/Common.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTimerHost.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::QtMessageBox boxes;
    platform::SetMessageBoxes(&boxes);
    platform::QtTimerHost timers;
    platform::SetCurrentTimerHost(&timers);
    platform::InstallQtFatalHandler(nullptr);

    if (adj::AnotherCopyRuns()) {
        adj::ShowError("Cannot execute QS-L7410 ADJ Rev.1.0 repeatedly.\\nQS-L7410 ADJ Rev.1.0 is already executing.");
        return 1;
    }
    // The inner block destroys the program before the global hooks are cleared, so its teardown
    // still runs with the boxes and timers installed.
    int result = 0;
    {
        adj::AdjustProgram program;
        boxes.SetOwner(&program.Window());
        program.Start();
        result = QApplication::exec();
        boxes.SetOwner(nullptr);
    }
    platform::SetCurrentTimerHost(nullptr);
    platform::SetMessageBoxes(nullptr);
    return result;
}
