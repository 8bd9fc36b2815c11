#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Line settings as the programs write them: "9600,n,8,1" (baud, parity
// n/e/o/m/s, data bits, stop bits). All four fields are required.
struct SerialSettings {
    int baud = 9600;
    char parity = 'n';
    int dataBits = 8;
    int stopBits = 1;

    static std::optional<SerialSettings> Parse(const std::string& text);
    std::string ToString() const;
    bool operator==(const SerialSettings&) const = default;
};

// A serial port as the programs use it: opened by port number, raw bytes,
// non-blocking reads of what has arrived. Implemented over termios (real
// devices and pseudo-terminals) and, for tests, in memory.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual bool Open(int portNumber, const SerialSettings& settings) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Changes the line settings of an open port.
    virtual bool Configure(const SerialSettings& settings) = 0;
    // Drops what waits in the input and/or output queue.
    virtual void Purge(bool input, bool output) = 0;
    virtual void SetControlLines(bool dtr, bool rts) = 0;
    // Bytes that have arrived and not yet been read.
    virtual int InputCount() = 0;
    // Bytes handed to the port that the line has not sent yet.
    virtual int OutputCount() = 0;
    // Reads at most max bytes of what has arrived; never waits. -1 on a port error.
    virtual int Read(uint8_t* buffer, int max) = 0;
    // Hands bytes to the port, waiting at most deadlineMs for room; returns how
    // many were taken, -1 on a port error.
    virtual int Write(const uint8_t* data, int count, int deadlineMs) = 0;
    // A descriptor that becomes readable when input arrives, for waking on
    // input rather than polling; -1 when the port has none.
    virtual int InputDescriptor() const { return -1; }
};

// The device that port n opens: the environment variable COM<n> when set,
// otherwise /dev/ttyS<n-1>.
std::string SerialDeviceForPort(int portNumber);

// Makes the ports that logic opens. The default makes a TermiosSerialPort;
// tests install a factory that hands out in-memory ports.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;
std::unique_ptr<SerialPort> CreateSerialPort();
// Installs a factory and returns the previous one; an empty one restores the default.
SerialPortFactory SetSerialPortFactory(SerialPortFactory factory);

// Installs a factory for the lifetime of this object.
class ScopedSerialPortFactory {
public:
    explicit ScopedSerialPortFactory(SerialPortFactory factory)
        : previous_(SetSerialPortFactory(std::move(factory)))
    {
    }
    ~ScopedSerialPortFactory() { SetSerialPortFactory(std::move(previous_)); }
    ScopedSerialPortFactory(const ScopedSerialPortFactory&) = delete;
    ScopedSerialPortFactory& operator=(const ScopedSerialPortFactory&) = delete;

private:
    SerialPortFactory previous_;
};

}  // namespace platform
