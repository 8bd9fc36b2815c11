#pragma once
#include "platform/SerialPort.h"
#include "testsupport/SerialPeer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace testsupport {

// An in-memory serial line. The host end is a platform::SerialPort made by
// NewPort() (or by the factory, for code that makes its own ports); the far end
// is either an attached SerialPeer or the test itself (PeerWrite / PeerRead).
// Time for the peer is platform::CurrentClock(), so a virtual clock drives it.
//
// Switches make the device misbehave the way real ones do: a port number that
// does not exist, an open that fails, short writes, output that the line does
// not take, input that arrives in small pieces.
class MemoryLine {
public:
    MemoryLine() = default;
    MemoryLine(const MemoryLine&) = delete;
    MemoryLine& operator=(const MemoryLine&) = delete;

    // A host end on this line; it must not outlive the line.
    std::unique_ptr<platform::SerialPort> NewPort();
    platform::SerialPortFactory Factory();

    // The far end.
    void Attach(SerialPeer* peer) { peer_ = peer; }
    void PeerWrite(const std::vector<uint8_t>& bytes);
    // What the host sent and no peer took (all of it when no peer is attached).
    std::vector<uint8_t> PeerRead();

    // Device switches.
    void SetPortNumber(int n) { portNumber_ = n; }  // the one port number that opens
    void SetOpenFails(bool fails) { openFails_ = fails; }
    void SetConfigureFails(bool fails) { configureFails_ = fails; }
    void SetWriteLimit(int bytes) { writeLimit_ = bytes; }  // < 0: no limit
    void SetReadChunk(int bytes) { readChunk_ = bytes; }    // < 1: no limit
    // While held, written bytes wait in the transmit queue (OutputCount counts them).
    void HoldOutput(bool hold);

    // Observations.
    bool IsOpen() const { return open_; }
    int OpenCount() const { return openCount_; }
    int CloseCount() const { return closeCount_; }
    int PurgeCount() const { return purgeCount_; }
    const platform::SerialSettings& Settings() const { return settings_; }
    const std::vector<platform::SerialSettings>& SettingsHistory() const { return history_; }
    bool Dtr() const { return dtr_; }
    bool Rts() const { return rts_; }
    // Sizes of the write calls, in order.
    const std::vector<int>& WriteSizes() const { return writeSizes_; }
    int InputWaiting() const { return static_cast<int>(inbox_.size()); }

private:
    friend class MemorySerialPort;

    bool HostOpen(int portNumber, const platform::SerialSettings& settings);
    void HostClose();
    bool HostConfigure(const platform::SerialSettings& settings);
    void HostPurge(bool input, bool output);
    void HostControlLines(bool dtr, bool rts);
    int HostInputCount();
    int HostOutputCount() const;
    int HostRead(uint8_t* buffer, int max);
    int HostWrite(const uint8_t* data, int count);
    void Deliver(const uint8_t* data, int count);
    void PullFromPeer();

    SerialPeer* peer_ = nullptr;
    std::deque<uint8_t> inbox_;     // towards the host
    std::vector<uint8_t> outbox_;   // from the host, no peer attached
    std::vector<uint8_t> transmit_; // held output
    bool hold_ = false;

    int portNumber_ = 1;
    bool openFails_ = false;
    bool configureFails_ = false;
    int writeLimit_ = -1;
    int readChunk_ = 0;

    bool open_ = false;
    int openCount_ = 0;
    int closeCount_ = 0;
    int purgeCount_ = 0;
    platform::SerialSettings settings_;
    std::vector<platform::SerialSettings> history_;
    bool dtr_ = false;
    bool rts_ = false;
    std::vector<int> writeSizes_;
};

}  // namespace testsupport
