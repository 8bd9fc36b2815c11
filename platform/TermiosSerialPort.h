#pragma once
#include "platform/SerialPort.h"

namespace platform {

// A serial port over POSIX termios: a real device or a pseudo-terminal. The
// line is always raw (no echo, no line editing, no character translation, no
// flow control) and reads never wait. The device is locked with an advisory
// lock while open, so two of our programs never share it; the lock goes with
// the descriptor, so closing and opening the same device again always works.
class TermiosSerialPort : public SerialPort {
public:
    TermiosSerialPort() = default;
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    bool Open(int portNumber, const SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    bool Configure(const SerialSettings& settings) override;
    void Purge(bool input, bool output) override;
    // Sets DTR and RTS where the device has them; a pseudo-terminal has none
    // and ignores this.
    void SetControlLines(bool dtr, bool rts) override;
    int InputCount() override;
    int OutputCount() override;
    int Read(uint8_t* buffer, int max) override;
    int Write(const uint8_t* data, int count, int deadlineMs) override;
    int InputDescriptor() const override { return fd_; }

    // The path of the open device (empty when closed).
    const std::string& DevicePath() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace platform
