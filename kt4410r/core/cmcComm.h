#pragma once
#include "core/cmcBuff.h"
#include "core/cmcTask.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The clone link's serial port. Opened by port number with a settings text
// such as "9600,n,8,1"; reads take what has arrived and never wait; writes go
// into a buffer that a 10 ms pump hands to the device in pieces of at most
// 1,024 bytes, each piece only once the device's transmit queue has drained.
// A piece the device does not take in full marks the port failed (HasError)
// until it is closed.
class cmcComm {
public:
    static constexpr int kInputQueueSize = 32000;
    static constexpr int kOutputQueueSize = 1024;

    // Stop bits as the settings text gives them.
    enum StopBits : uint8_t { kOneStopBit = 0, kOneAndHalfStopBits = 1, kTwoStopBits = 2 };
    // Parity as the settings text gives it.
    enum Parity : uint8_t { kNoParity = 0, kOddParity = 1, kEvenParity = 2, kMarkParity = 3, kSpaceParity = 4 };

    // A port made by platform::CreateSerialPort().
    cmcComm();
    explicit cmcComm(std::unique_ptr<platform::SerialPort> port);
    ~cmcComm();
    cmcComm(const cmcComm&) = delete;
    cmcComm& operator=(const cmcComm&) = delete;

    // False when already open, when settings lacks one of its four fields or
    // when the device does not open; a failed open leaves the port closed.
    bool Open(int portNumber, const std::string& settings);
    // Stops the pump, discards unsent bytes and clears the failure mark.
    void Close();
    bool IsOpen() const;
    bool HasError() const { return writeFailed_; }

    // Called on the user-interface thread whenever input arrives while the
    // port is open, where the device and the timer host can tell; callers
    // still poll, so this only shortens their wait.
    void SetInputHandler(std::function<void()> handler) { inputHandler_ = std::move(handler); }
    // A handler that leaves input unread would be called again at once: it
    // may switch the watch off until it polls again.
    void SetInputWatchEnabled(bool on);

    void Write(const uint8_t* bytes, int n);
    // Hands buffered bytes to the device now when its transmit queue has
    // drained, rather than on the pump's next tick.
    void Kick();
    int Read(uint8_t* buffer, int n);
    int InCount();
    int OutCount();
    // Bytes accepted and not yet on the line.
    int Pending();

    int PortNumber() const { return portNumber_; }
    int BaudRate() const { return baudRate_; }
    uint8_t ByteSize() const { return byteSize_; }
    uint8_t ParityMode() const { return parity_; }
    uint8_t StopBitsCode() const { return stopBits_; }
    // The settings the device was last opened with.
    platform::SerialSettings DeviceSettings() const;

private:
    bool TakeSettings(const std::string& settings);
    void Pump();

    std::unique_ptr<platform::SerialPort> port_;
    int portNumber_ = 0;
    bool writeFailed_ = false;
    cmcBuff writeBuffer_;
    int baudRate_ = 9600;
    uint8_t byteSize_ = 8;
    uint8_t parity_ = kNoParity;
    uint8_t stopBits_ = kOneStopBit;
    cmcTaskPtr pump_;
    std::function<void()> inputHandler_;
    std::unique_ptr<platform::InputWatch> watch_;
};
