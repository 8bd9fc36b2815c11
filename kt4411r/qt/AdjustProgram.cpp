/*
 * Builds the serial port, then the app over that port and the window. It binds the window to the
 * app's main logic and makes closing the window shut the app down.
 */
#include "qt/AdjustProgram.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace kt4411r {

AdjustProgram::AdjustProgram() : port_(platform::CreateSerialPort())
{
    app_ = std::make_unique<AdjustApp>(*port_, window_);
    window_.Bind(&app_->main);
    window_.SetOnClose([this] { app_->Shutdown(); });
}

AdjustProgram::~AdjustProgram()
{
    // Shutdown runs here as well. Unbinding stops later window events from reaching the logic.
    app_->Shutdown();
    window_.Bind(nullptr);
}

void AdjustProgram::Start()
{
    app_->Start();
    window_.show();
    window_.PlaceOnScreen();
}

bool AnotherCopyRuns()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    // The lock is static, so it is held until the process ends. tryLock(0) does not wait, and a
    // failure means another copy holds the lock.
    static QLockFile lock(QDir(folder).filePath("KT4411R.lock"));
    lock.setStaleLockTime(0);
    return !lock.tryLock(0);
}

}  // namespace kt4411r
