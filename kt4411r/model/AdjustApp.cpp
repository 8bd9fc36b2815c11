/*
 * Wires the program's objects together and runs start-up and shutdown. Members are built in
 * declaration order, so radio and com exist before sequence and rigOp take references to them.
 */
#include "model/AdjustApp.h"

namespace kt4411r {

AdjustApp::AdjustApp(platform::SerialPort& port, MainView& view)
    : com(port), sequence(com, radio), rigOp(radio, sequence, console, view),
      main(view, com, sequence, console, rigOp, radio)
{
    // The main form takes both the sequencer's callbacks and frmCom's ticks through raw pointers.
    sequence.SetClient(&main);
    com.SetOwner(&main);
    rigOp.SetErrorBox([this] { main.MsgBoxCloneErr(sequence); });
}

AdjustApp::~AdjustApp()
{
    // Stopping the timer and detaching the owner first means no tick can reach main while members
    // are being destroyed.
    com.SetTimerEnabled(false);
    com.SetOwner(nullptr);
}

void AdjustApp::Start()
{
    radio.SetRadioNameM("2926");
    radio.SetRadionameS("0100");
    radio.cloneWriteAdrList_Clear();
    radio.cloneWriteAdrList_Add(0, 32111);
    com.SetComPortNum(1);
    com.SetComBaud(9600);
    com.zqf3D().Reset();
    com.Reset();
    com.loadData();
    com.Form_Load();
    main.Load();
    com.SetTimerEnabled(true);
    started_ = true;
}

void AdjustApp::Shutdown()
{
    // Guards against a second call or a call before Start, so AllOver closes the port and saves
    // the profile once.
    if (!started_) return;
    started_ = false;
    com.SetTimerEnabled(false);
    com.AllOver();
}

}  // namespace kt4411r
