/*
 * Forwards every call to the wrapped port and adds up line time: each byte read or written adds
 * 10000/baud ms, e.g. about 1.04 ms at 9600 baud. Each successful opening is counted. The speed
 * comes from the settings given to Open or Configure, with 9600 when they give none.
 */
#include "bench/CountingSerialPort.h"

namespace bench {

CountingSerialPort::CountingSerialPort(std::unique_ptr<platform::SerialPort> port) : port_(std::move(port)) {}

bool CountingSerialPort::Open(int portNumber, const platform::SerialSettings& settings)
{
    baud_ = settings.baud > 0 ? settings.baud : 9600;
    const bool opened = port_->Open(portNumber, settings);
    openings_ += opened ? 1 : 0;
    return opened;
}

bool CountingSerialPort::Configure(const platform::SerialSettings& settings)
{
    baud_ = settings.baud > 0 ? settings.baud : 9600;
    return port_->Configure(settings);
}

int CountingSerialPort::Read(uint8_t* buffer, int max)
{
    const int n = port_->Read(buffer, max);
    // Zero or negative results add no line time.
    if (n > 0) {
        receivedMs_ += n * ByteMs();
    }
    return n;
}

int CountingSerialPort::Write(const uint8_t* data, int count, int deadlineMs)
{
    const int n = port_->Write(data, count, deadlineMs);
    if (n > 0) {
        sentMs_ += n * ByteMs();
    }
    return n;
}

}  // namespace bench
