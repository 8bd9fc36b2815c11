#pragma once
#include "link/clsCmcRadio.h"
#include "link/clsCmcZqf3Sequence.h"
#include "link/frmCom.h"
#include "model/clsConsole.h"
#include "model/clsIndOp_RigL71G.h"
#include "model/frmMain.h"

namespace kt4411r {

// The program's objects, created in start-up order and destroyed in reverse:
// the radio identity and image, the serial host with driver and profile, the
// sequencer, the console, the adjustment model and the main window's logic.
class AdjustApp {
public:
    AdjustApp(platform::SerialPort& port, MainView& view);
    ~AdjustApp();

    // Sets the identity, loads the profile, loads the window and starts the timer.
    void Start();
    // Closes the port, saves the profile and stops the timer.
    void Shutdown();

    clsCmcRadio radio;
    frmCom com;
    clsCmcZqf3Sequence sequence;
    clsConsole console;
    clsIndOp_RigL71G rigOp;
    frmMain main;

private:
    bool started_ = false;
};

}  // namespace kt4411r
