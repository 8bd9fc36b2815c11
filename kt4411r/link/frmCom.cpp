#include "link/frmCom.h"

#include "platform/FatalError.h"

namespace kt4411r {

frmCom::frmCom(platform::SerialPort& port) : port_(port), driver_(*this)
{
    profile_.SetCurrentPath();
    profile_.SetName(kProfileName);
    profile_.SetSection(kAppTitle);
    timer_ = platform::CurrentTimerHost().CreateTimer([this] { Tick(); });
    timer_->SetPeriod(kTickMs);
    Reset();
}

frmCom::~frmCom()
{
    if (timer_) timer_->SetEnabled(false);
    watch_.reset();
    if (port_.IsOpen()) port_.Close();
}

void frmCom::Reset()
{
    SetComOpen(false);
    portNum_ = 1;
    baud_ = 9600;
    errCannotOpen_ = false;
    errOverflow_ = false;
}

void frmCom::SetComPortNum(int v)
{
    if (v >= kMinPort && v <= kMaxPort) portNum_ = static_cast<int16_t>(v);
}

void frmCom::SetComOpen(bool wanted)
{
    const bool open = port_.IsOpen();
    if (wanted && !open) {
        platform::SerialSettings settings;
        settings.baud = baud_;
        if (port_.Open(portNum_, settings)) {
            port_.Purge(true, true);
            port_.SetControlLines(true, true);
            watch_ = platform::CurrentTimerHost().WatchInput(port_.InputDescriptor(), [this] { OnComm(); });
        } else {
            if (port_.IsOpen()) port_.Close();
            errCannotOpen_ = true;
        }
    } else if (!wanted && open) {
        watch_.reset();  // before the descriptor it watches goes
        port_.Purge(false, true);
        port_.Close();
    }
    // Reopening a port that is already open leaves its queued output alone:
    // the frame just handed over must still reach the radio.
    driver_.Reset();
}

void frmCom::AllOver()
{
    SetComOpen(false);
    saveData();
}

void frmCom::saveData()
{
    if (owner_ != nullptr) owner_->saveData(profile_);
}

void frmCom::loadData()
{
    if (owner_ != nullptr) owner_->loadData(profile_);
}

void frmCom::SetTimerEnabled(bool on)
{
    running_ = on;
    if (timer_) timer_->SetEnabled(on);
}

void frmCom::Wake()
{
    if (running_ && timer_ && !timer_->Enabled()) timer_->SetEnabled(true);
}

int frmCom::OutputRoom() const
{
    const int pending = const_cast<platform::SerialPort&>(port_).OutputCount();
    return clsCmcZqf3Drv::kOutputBufferSize - (pending < 0 ? 0 : pending);
}

bool frmCom::Output(const Bytes& bytes)
{
    if (!port_.IsOpen()) return false;
    const int taken = port_.Write(bytes.data(), static_cast<int>(bytes.size()), 100);
    return taken == static_cast<int>(bytes.size());
}

void frmCom::TakeInput()
{
    if (!port_.IsOpen()) return;
    const int waiting = port_.InputCount();
    if (waiting > kInBufferSize) {
        errOverflow_ = true;
        SetComOpen(false);
        return;
    }
    if (waiting <= 0) return;
    Bytes data(static_cast<size_t>(waiting));
    const int got = port_.Read(data.data(), waiting);
    if (got < 0) {
        driver_.ClearRxBuffer();  // a line error only spoils the frame being assembled
        return;
    }
    data.resize(static_cast<size_t>(got));
    driver_.read(data);
}

void frmCom::OnComm()
{
    if (inTick_) {
        // Input during a tick (a message box's own event loop): the tick
        // takes it when it resumes; until then the watch would only spin.
        if (watch_) watch_->SetEnabled(false);
        return;
    }
    if (port_.IsOpen() && port_.InputCount() > 0) {
        Tick();
    } else if (watch_) {
        // Readable without data (a line that went away): the timer's next
        // tick looks again, rather than the watch firing without end.
        watch_->SetEnabled(false);
    }
}

void frmCom::Tick()
{
    // A message box shown from inside a tick runs its own event loop; the
    // timer must not step the driver and the task again underneath it.
    if (inTick_) return;
    inTick_ = true;
    struct Leave {
        frmCom& com;
        ~Leave()
        {
            com.inTick_ = false;
            if (com.watch_) com.watch_->SetEnabled(true);
        }
    } leave{*this};
    TakeInput();
    driver_.task();
    if (owner_ != nullptr) owner_->task();
    if (totalError() && owner_ != nullptr) owner_->MsgBoxCloneErr();
    if (totalError() && comOpen()) SetComOpen(false);
    if (owner_ != nullptr && !owner_->HasWork() && !comOpen() && !totalError() && timer_) timer_->SetEnabled(false);
}

}  // namespace kt4411r
