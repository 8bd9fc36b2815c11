/*
 * Implements both ends of an in-memory line. Host calls come through MemorySerialPort. Bytes going
 * to the host collect in inbox_, pulled from an attached peer on every count, read or input purge.
 * Host writes go straight to the peer, or to outbox_ when none is attached, or wait in transmit_
 * while output is held. Open, configure and write consult the failure switches, and every call
 * updates the counters the tests observe.
 */
#include "testsupport/MemoryLine.h"

#include "platform/Clock.h"
#include "testsupport/MemorySerialPort.h"

#include <algorithm>

namespace testsupport {

std::unique_ptr<platform::SerialPort> MemoryLine::NewPort()
{
    return std::make_unique<MemorySerialPort>(*this);
}

platform::SerialPortFactory MemoryLine::Factory()
{
    // The factory captures this, so the line must outlive every port it makes.
    return [this] { return NewPort(); };
}

void MemoryLine::PeerWrite(const std::vector<uint8_t>& bytes)
{
    inbox_.insert(inbox_.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> MemoryLine::PeerRead()
{
    std::vector<uint8_t> out;
    // Swapping hands over everything collected and leaves the outbox empty.
    out.swap(outbox_);
    return out;
}

void MemoryLine::HoldOutput(bool hold)
{
    hold_ = hold;
    if (!hold_ && !transmit_.empty()) {
        std::vector<uint8_t> bytes;
        // Released output reaches the far end as one piece, stamped with the clock at release
        // time.
        bytes.swap(transmit_);
        Deliver(bytes.data(), static_cast<int>(bytes.size()));
    }
}

bool MemoryLine::HostOpen(int portNumber, const platform::SerialSettings& settings)
{
    // A second open also fails, as it does on a device opened without sharing.
    if (open_ || openFails_ || portNumber != portNumber_) {
        return false;
    }
    open_ = true;
    ++openCount_;
    dtr_ = false;  // as a termios port leaves the lines after opening
    rts_ = true;
    if (!HostConfigure(settings)) {
        // A failed configure undoes the open, so OpenCount and CloseCount each rise by one.
        HostClose();
        return false;
    }
    return true;
}

void MemoryLine::HostClose()
{
    if (open_) {
        // Only the close of an open line is counted; held output is dropped either way.
        ++closeCount_;
    }
    open_ = false;
    transmit_.clear();
}

bool MemoryLine::HostConfigure(const platform::SerialSettings& settings)
{
    if (!open_ || configureFails_) {
        return false;
    }
    settings_ = settings;
    // Every successful configure is kept in the history, repeated settings included.
    history_.push_back(settings);
    if (peer_ != nullptr) {
        peer_->HostSettings(settings);
    }
    return true;
}

void MemoryLine::HostPurge(bool input, bool output)
{
    // Counted even when neither queue is chosen.
    ++purgeCount_;
    if (input) {
        PullFromPeer();
        inbox_.clear();
    }
    if (output) {
        transmit_.clear();
    }
}

void MemoryLine::HostControlLines(bool dtr, bool rts)
{
    dtr_ = dtr;
    rts_ = rts;
}

int MemoryLine::HostInputCount()
{
    PullFromPeer();
    const int waiting = static_cast<int>(inbox_.size());
    // A read chunk caps what one call sees: with a chunk of 3 and 10 bytes waiting, the count is 3
    // and HostRead takes 3.
    return readChunk_ > 0 ? std::min(waiting, readChunk_) : waiting;
}

int MemoryLine::HostOutputCount() const
{
    return static_cast<int>(transmit_.size());
}

int MemoryLine::HostRead(uint8_t* buffer, int max)
{
    const int n = std::min(max, HostInputCount());
    for (int i = 0; i < n; ++i) {
        buffer[i] = inbox_.front();
        inbox_.pop_front();
    }
    return std::max(n, 0);
}

int MemoryLine::HostWrite(const uint8_t* data, int count)
{
    const int taken = writeLimit_ >= 0 ? std::min(count, writeLimit_) : count;
    // The requested size is recorded, not the accepted one: with a limit of 4, a 10-byte write
    // records 10 and returns 4.
    writeSizes_.push_back(count);
    if (hold_) {
        transmit_.insert(transmit_.end(), data, data + taken);
    } else {
        Deliver(data, taken);
    }
    return taken;
}

void MemoryLine::Deliver(const uint8_t* data, int count)
{
    if (peer_ != nullptr) {
        peer_->FromHost(platform::CurrentClock().TickMs(), data, count);
    } else {
        outbox_.insert(outbox_.end(), data, data + count);
    }
}

void MemoryLine::PullFromPeer()
{
    if (peer_ == nullptr) {
        return;
    }
    std::vector<uint8_t> bytes;
    peer_->ToHost(platform::CurrentClock().TickMs(), bytes);
    inbox_.insert(inbox_.end(), bytes.begin(), bytes.end());
}

}  // namespace testsupport
