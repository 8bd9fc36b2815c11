/*
 * Turns a settings text such as "9600,e,7,2" into baud, parity, data bits and stop bits, opens the
 * platform port with them and buffers writes. Write appends to writeBuffer_ and calls Pump at
 * once; Pump then re-arms its own task every 10 ms while bytes remain, handing the device a piece
 * only when its transmit queue is empty. Reads never wait: they take at most what InCount reports.
 * Open must succeed before Write, Read or the counters do anything, and Close undoes all of it.
 */
#include "core/cmcComm.h"

#include "core/StringHelpers.h"

#include <algorithm>
#include <cctype>

namespace {

// Skips leading blanks and reads digits up to the first non-digit, so "9600x" gives 9600 and "" or
// "x" gives 0; the value is capped at 1,000,000,000 to keep it inside an int.
int LeadingNumber(const std::string& text)
{
    const std::string_view rest = SkipBlanks(text);
    long long value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') {
            break;
        }
        value = std::min<long long>(value * 10 + (c - '0'), 1000000000);
    }
    return static_cast<int>(value);
}

// Only the first non-blank letter counts, in either case, so "Even" and "e" both give even parity;
// an empty or unknown field gives no parity.
uint8_t ParityOf(const std::string& field)
{
    const std::string_view text = SkipBlanks(field);
    switch (text.empty() ? 'n' : std::tolower(static_cast<unsigned char>(text[0]))) {
    case 'o': return cmcComm::kOddParity;
    case 'e': return cmcComm::kEvenParity;
    case 'm': return cmcComm::kMarkParity;
    case 's': return cmcComm::kSpaceParity;
    default: return cmcComm::kNoParity;
    }
}

}  // namespace

cmcComm::cmcComm() : cmcComm(platform::CreateSerialPort()) {}

cmcComm::cmcComm(std::unique_ptr<platform::SerialPort> port) : port_(std::move(port)), pump_(new cmcTask)
{
    pump_->SetCallback([](void* self, cmcTask*) { static_cast<cmcComm*>(self)->Pump(); }, this);
}

cmcComm::~cmcComm()
{
    Close();
}

bool cmcComm::IsOpen() const
{
    return port_ && port_->IsOpen();
}

bool cmcComm::TakeSettings(const std::string& settings)
{
    const auto baud = NthToken(settings, ',', 0);
    const auto parity = NthToken(settings, ',', 1);
    const auto bits = NthToken(settings, ',', 2);
    const auto stop = NthToken(settings, ',', 3);
    // All four comma-separated fields must be present, or the previous settings are kept
    // unchanged.
    if (!baud || !parity || !bits || !stop) {
        return false;
    }
    baudRate_ = LeadingNumber(*baud);
    parity_ = ParityOf(*parity);
    // Data bits are clamped to 4..8, so "9" becomes 8 and "0" becomes 4.
    byteSize_ = static_cast<uint8_t>(std::clamp(LeadingNumber(*bits), 4, 8));
    // Only the exact texts "1.5" and "2" select those stop-bit counts; anything else, " 2"
    // included, gives one stop bit.
    stopBits_ = *stop == "1.5" ? kOneAndHalfStopBits : (*stop == "2" ? kTwoStopBits : kOneStopBit);
    return true;
}

platform::SerialSettings cmcComm::DeviceSettings() const
{
    static constexpr char kLetters[] = {'n', 'o', 'e', 'm', 's'};
    platform::SerialSettings s;
    s.baud = baudRate_;
    // The letter table follows the Parity enum's order; an out-of-range code falls back to 'n'.
    s.parity = kLetters[parity_ < 5 ? parity_ : 0];
    // A termios line has no 4-bit characters, and one and a half stop bits is
    // what a UART gives for "two" with 5-bit characters.
    s.dataBits = std::max<int>(byteSize_, 5);
    s.stopBits = stopBits_ == kOneStopBit ? 1 : 2;
    return s;
}

bool cmcComm::Open(int portNumber, const std::string& settings)
{
    if (IsOpen() || !port_) {
        return false;
    }
    portNumber_ = portNumber;
    writeFailed_ = false;
    // A baud of zero (an unreadable first field) is refused here, which keeps the division in Pump
    // from dividing by zero.
    if (!TakeSettings(settings) || baudRate_ <= 0) {
        return false;
    }
    if (!port_->Open(portNumber, DeviceSettings())) {
        // Closes the device so that a failed open leaves nothing half-open.
        port_->Close();
        return false;
    }
    port_->Purge(true, true);
    port_->SetControlLines(false, true);  // DTR low, RTS high, as the clone cable expects
    if (inputHandler_) {
        // The input watch is only set up when a handler was given before Open.
        watch_ = platform::CurrentTimerHost().WatchInput(port_->InputDescriptor(), inputHandler_);
    }
    return true;
}

void cmcComm::SetInputWatchEnabled(bool on)
{
    if (watch_) {
        watch_->SetEnabled(on);
    }
}

void cmcComm::Close()
{
    pump_->SetInterval(-1);
    watch_.reset();  // before the descriptor it watches goes
    if (port_) {
        port_->Close();
    }
    writeBuffer_.Clear();
    writeFailed_ = false;
}

void cmcComm::Write(const uint8_t* bytes, int n)
{
    if (!IsOpen() || n <= 0) {
        return;
    }
    // The pump task is stopped while the buffer changes; Pump below then sets the interval it
    // needs itself.
    pump_->SetInterval(-1);
    writeBuffer_.AddData(bytes, n);
    pump_->SetInterval(0);
    Pump();
}

void cmcComm::Kick()
{
    // Skipped while the pump task is running, so Pump never runs inside its own tick.
    if (writeBuffer_.Length() > 0 && !writeFailed_ && !pump_->Busy()) {
        Pump();
    }
}

int cmcComm::Read(uint8_t* buffer, int n)
{
    if (!IsOpen()) {
        return 0;
    }
    // Clamped to what has arrived, so the device read has data waiting; a negative result from the
    // device counts as nothing read.
    const int want = std::min(n, InCount());
    if (want <= 0) {
        return 0;
    }
    const int got = port_->Read(buffer, want);
    return got > 0 ? got : 0;
}

int cmcComm::InCount()
{
    return IsOpen() ? std::max(port_->InputCount(), 0) : 0;
}

int cmcComm::OutCount()
{
    return IsOpen() ? std::max(port_->OutputCount(), 0) : 0;
}

int cmcComm::Pending()
{
    return OutCount() + writeBuffer_.Length();
}

void cmcComm::Pump()
{
    int next = -1;
    if (IsOpen() && writeBuffer_.Length() > 0) {
        next = 10;
        // Nothing is written until the device's queue is empty, so at most one piece waits there
        // at a time.
        if (OutCount() == 0) {
            const int n = std::min(kOutputQueueSize, writeBuffer_.Length());
            // As long as the line needs for the bytes, plus a margin.
            const int deadline = 100000 / baudRate_ * n + 3000;
            const int written = port_->Write(writeBuffer_.Data(), n, deadline);
            if (written < n) {
                writeFailed_ = true;
                // A short write stops the pump and leaves the bytes buffered until Close clears
                // them.
                next = -1;
            } else if (written == writeBuffer_.Length()) {
                writeBuffer_.Clear();
                next = -1;
            } else {
                // Part of a larger buffer went out: those bytes are dropped from the front and the
                // pump comes back in 10 ms for the rest.
                for (int i = 0; i < written; ++i) {
                    writeBuffer_.PopFront();
                }
            }
        }
    }
    pump_->SetInterval(next);
}
