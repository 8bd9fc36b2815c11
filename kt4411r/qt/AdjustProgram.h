#pragma once
#include "model/AdjustApp.h"
#include "platform/SerialPort.h"
#include "qt/frmMainWindow.h"

#include <memory>

namespace kt4411r {

// The running program: its window, serial port and objects, wired together.
// The timer host and message boxes are the installed ones.
class AdjustProgram {
public:
    AdjustProgram();
    ~AdjustProgram();

    frmMainWindow& Window() { return window_; }
    AdjustApp& App() { return *app_; }
    // Loads the profile, starts the timer and shows the window.
    void Start();

private:
    frmMainWindow window_;
    std::unique_ptr<platform::SerialPort> port_;
    std::unique_ptr<AdjustApp> app_;
};

// True when another copy of this program runs for the same user; the lock is
// held until the process ends.
bool AnotherCopyRuns();

}  // namespace kt4411r
