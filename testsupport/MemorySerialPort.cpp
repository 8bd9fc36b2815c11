/*
 * Forwards each SerialPort call to its MemoryLine only while this port is open; while closed, the
 * queries return 0, Configure returns false and Write returns -1.
 */
#include "testsupport/MemorySerialPort.h"

#include "testsupport/MemoryLine.h"

namespace testsupport {

MemorySerialPort::~MemorySerialPort()
{
    // Closing on destruction frees the line for the next port to open.
    Close();
}

bool MemorySerialPort::Open(int portNumber, const platform::SerialSettings& settings)
{
    // The port's own flag is checked first, so reopening a port that is already open fails without
    // touching the line's counters.
    if (open_ || !line_.HostOpen(portNumber, settings)) {
        return false;
    }
    open_ = true;
    return true;
}

void MemorySerialPort::Close()
{
    if (open_) {
        line_.HostClose();
    }
    open_ = false;
}

bool MemorySerialPort::Configure(const platform::SerialSettings& settings)
{
    return open_ && line_.HostConfigure(settings);
}

void MemorySerialPort::Purge(bool input, bool output)
{
    if (open_) {
        line_.HostPurge(input, output);
    }
}

void MemorySerialPort::SetControlLines(bool dtr, bool rts)
{
    if (open_) {
        line_.HostControlLines(dtr, rts);
    }
}

int MemorySerialPort::InputCount()
{
    return open_ ? line_.HostInputCount() : 0;
}

int MemorySerialPort::OutputCount()
{
    return open_ ? line_.HostOutputCount() : 0;
}

int MemorySerialPort::Read(uint8_t* buffer, int max)
{
    // A zero or negative max reads nothing and does not pull from the peer.
    return open_ && max > 0 ? line_.HostRead(buffer, max) : 0;
}

int MemorySerialPort::Write(const uint8_t* data, int count, int deadlineMs)
{
    (void)deadlineMs;  // the memory line never waits
    return open_ ? line_.HostWrite(data, count) : -1;
}

}  // namespace testsupport
