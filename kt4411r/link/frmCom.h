#pragma once
#include "link/ComOutput.h"
#include "link/clsCmcProfileIO.h"
#include "link/clsCmcZqf3Drv.h"
#include "platform/SerialPort.h"
#include "platform/TimerHost.h"

#include <memory>

namespace kt4411r {

// What the serial host drives on every tick: the main form's task, its link
// error box, and the two profile hooks.
class frmComOwner {
public:
    virtual ~frmComOwner() = default;
    virtual void task() = 0;
    virtual void MsgBoxCloneErr() = 0;
    virtual void saveData(clsCmcProfileIO& profile) = 0;
    virtual void loadData(clsCmcProfileIO& profile) = 0;
    // False while there is nothing to run: the timer then stops until Wake.
    virtual bool HasWork() const { return true; }
};

// The serial host: owns the clone driver, the profile and the program's one
// 50 ms timer. Every tick feeds received bytes to the driver, lets the driver
// check its time-outs, runs the main form's task, then reports a link error;
// bytes arriving on the open port run a tick at once.
// The timer runs only while there is work: with the port closed, no error
// and an owner without work it stops after a tick, until Wake.
class frmCom : public ComOutput {
public:
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 10;
    static constexpr int kTickMs = 50;
    static constexpr int kInBufferSize = 32760;
    static constexpr const char* kProfileName = "KT4411R.rs";

    explicit frmCom(platform::SerialPort& port);
    ~frmCom() override;
    frmCom(const frmCom&) = delete;
    frmCom& operator=(const frmCom&) = delete;

    void SetOwner(frmComOwner* owner) { owner_ = owner; }
    clsCmcZqf3Drv& zqf3D() { return driver_; }
    clsCmcProfileIO& profMain() { return profile_; }

    void Reset();
    int16_t comPortNum() const { return portNum_; }
    void SetComPortNum(int v);
    int32_t comBaud() const { return baud_; }
    void SetComBaud(int32_t v) { baud_ = v; }
    bool comOpen() const { return port_.IsOpen(); }
    void SetComOpen(bool wanted);
    bool comSendEnable() const { return comOpen(); }
    bool totalError() const { return driver_.nowError() != 0 || errOverflow_ || errCannotOpen_; }
    bool errOverflow() const { return errOverflow_; }
    void SetErrOverflow(bool v) { errOverflow_ = v; }
    bool errCannotOpen() const { return errCannotOpen_; }
    void SetErrCannotOpen(bool v) { errCannotOpen_ = v; }

    void AllOver();
    void saveData();
    void loadData();
    void Form_Load() {}
    // Starts or stops the timer for the program's life.
    void SetTimerEnabled(bool on);
    bool TimerEnabled() const { return timer_ && timer_->Enabled(); }
    // The user did something that may give the task work: tick again.
    void Wake();
    // One tick; also run at once when bytes arrive (OnComm).
    void Tick();
    // The port has input waiting: handle it now rather than on the next tick.
    void OnComm();

    // ComOutput
    bool PortIsOpen() const override { return comOpen(); }
    int OutputRoom() const override;
    bool Output(const Bytes& bytes) override;

private:
    void TakeInput();

    platform::SerialPort& port_;
    frmComOwner* owner_ = nullptr;
    clsCmcZqf3Drv driver_;
    clsCmcProfileIO profile_;
    std::unique_ptr<platform::Timer> timer_;
    std::unique_ptr<platform::InputWatch> watch_;  // while the port is open
    int16_t portNum_ = 1;
    int32_t baud_ = 9600;
    bool errOverflow_ = false;
    bool errCannotOpen_ = false;
    bool inTick_ = false;
    bool running_ = false;
};

}  // namespace kt4411r
