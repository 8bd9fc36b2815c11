#pragma once
#include "platform/SerialPort.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// The far end of a serial line: a simulated radio or board. It is told what the
// host sent and asked what it has put on the line by a given time, so the same
// peer runs in virtual time (in-memory line) and in real time (pseudo-terminal).
class SerialPeer {
public:
    virtual ~SerialPeer() = default;
    // Bytes the host put on the line at time nowMs.
    virtual void FromHost(uint32_t nowMs, const uint8_t* data, int count) = 0;
    // Appends to out what the peer has put on the line up to time nowMs.
    virtual void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) = 0;
    // The host opened its port or changed the line settings.
    virtual void HostSettings(const platform::SerialSettings& settings) { (void)settings; }
};

}  // namespace testsupport
