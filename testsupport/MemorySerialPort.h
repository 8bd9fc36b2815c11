#pragma once
#include "platform/SerialPort.h"

namespace testsupport {

class MemoryLine;

// The host end of a MemoryLine. Only one end may be open on a line at a time,
// as with a device opened without sharing.
class MemorySerialPort : public platform::SerialPort {
public:
    explicit MemorySerialPort(MemoryLine& line) : line_(line) {}
    ~MemorySerialPort() override;

    bool Open(int portNumber, const platform::SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    bool Configure(const platform::SerialSettings& settings) override;
    void Purge(bool input, bool output) override;
    void SetControlLines(bool dtr, bool rts) override;
    int InputCount() override;
    int OutputCount() override;
    int Read(uint8_t* buffer, int max) override;
    int Write(const uint8_t* data, int count, int deadlineMs) override;

private:
    MemoryLine& line_;
    bool open_ = false;
};

}  // namespace testsupport
