#include "app/indProgramContext.h"
#include "app/qt/FrameStyle.h"
#include "app/qt/GuardedApplication.h"
#include "app/qt/QtSettingsStore.h"
#include "app/qt/TForm1.h"
#include "platform/InstanceLock.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTimerHost.h"

#include <QScreen>

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    GuardedApplication application(argc, argv);
    FrameStyle::Install();
    platform::QtMessageBox boxes;
    platform::SetMessageBoxes(&boxes);
    platform::QtTimerHost timers;
    platform::SetCurrentTimerHost(&timers);
    platform::InstallQtFatalHandler(nullptr);

    const QSize screen = QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->size()
                                                                  : QSize(1024, 768);
    // An exception that reaches this level is shown and the program ends
    // with 0, its objects destroyed in order.
    const int result = GuardedApplication::RunGuarded([&] {
        indProgramContext context(platform::InstanceLock::PathFor(indProgramContext::kLockName),
                                  std::make_unique<QtSettingsStore>(indProgramContext::kKeyPath),
                                  {screen.width(), screen.height()});
        // Another copy runs: end quietly, leaving it and the settings alone.
        if (!context.Environ().IsFirstInstance()) {
            return 0;
        }
        const std::vector<std::string> arguments(argv, argv + argc);
        TForm1 form(context.Main(), context.Environ(), arguments);
        // Gone before the form, also when an exception leaves this block.
        struct OwnerReset {
            platform::QtMessageBox& boxes;
            ~OwnerReset()
            {
                platform::InstallQtFatalHandler(nullptr);
                boxes.SetOwner(nullptr);
            }
        } ownerReset{boxes};
        boxes.SetOwner(&form);
        platform::InstallQtFatalHandler(&form);
        return QApplication::exec();
    });
    platform::SetCurrentTimerHost(nullptr);
    platform::SetMessageBoxes(nullptr);
    return result;
}
