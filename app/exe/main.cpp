/*
 * Starts the main application. It installs the Qt message boxes and timer host as the process-wide
 * ones, then builds the program context from the instance lock path, a Qt settings store and the
 * primary screen's size. Only the first instance goes on to show the main form and run the event
 * loop. The form owns the message boxes and receives fatal-error handling only while the loop
 * runs. Both are taken back before the form is destroyed, and the global hooks are cleared last.
 */
#include "app/indProgramContext.h"
#include "app/qt/QtSettingsStore.h"
#include "app/qt/TForm1.h"
#include "platform/InstanceLock.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTimerHost.h"

#include <QApplication>
#include <QScreen>

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::QtMessageBox boxes;
    platform::SetMessageBoxes(&boxes);
    platform::QtTimerHost timers;
    platform::SetCurrentTimerHost(&timers);
    platform::InstallQtFatalHandler(nullptr);

    // Falls back to 1024 by 768 when Qt reports no primary screen.
    const QSize screen = QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->size()
                                                                  : QSize(1024, 768);
    int result = 0;
    {
        indProgramContext context(platform::InstanceLock::PathFor(indProgramContext::kLockName),
                                  std::make_unique<QtSettingsStore>(indProgramContext::kKeyPath),
                                  {screen.width(), screen.height()});
        // Another copy runs: end quietly, leaving it and the settings alone.
        if (!context.Environ().IsFirstInstance()) {
            // Cleared before the early return because the boxes and timers they point to are about
            // to be destroyed.
            platform::SetCurrentTimerHost(nullptr);
            platform::SetMessageBoxes(nullptr);
            return 0;
        }
        // The whole command line, program name included, goes to the form as strings.
        const std::vector<std::string> arguments(argv, argv + argc);
        {
            TForm1 form(context.Main(), context.Environ(), arguments);
            boxes.SetOwner(&form);
            platform::InstallQtFatalHandler(&form);
            result = QApplication::exec();
            platform::InstallQtFatalHandler(nullptr);
            boxes.SetOwner(nullptr);
        }
    }
    platform::SetCurrentTimerHost(nullptr);
    platform::SetMessageBoxes(nullptr);
    return result;
}
