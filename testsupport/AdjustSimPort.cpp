/*
 * Implements the serial port that the adjust tests give the program, fed directly from
 * AdjustRadioSim's peer. Writes reach the radio at once, stamped with the current tick. Every
 * read, count or input purge first pulls whatever the radio has released by that tick into input_,
 * passing it through the optional spoil hook.
 */
#include "testsupport/AdjustSimPort.h"

#include "platform/Clock.h"

#include <algorithm>

namespace testsupport {

bool AdjustSimPort::Open(int portNumber, const platform::SerialSettings& s)
{
    // A port that is already open refuses a second open, just as it does when refuseOpen is set.
    if (refuseOpen || open_) return false;
    open_ = true;
    openedPort = portNumber;
    settings = s;
    ++opens;
    radio_.Peer().HostSettings(s);
    return true;
}

bool AdjustSimPort::Configure(const platform::SerialSettings& s)
{
    settings = s;
    radio_.Peer().HostSettings(s);
    // The settings are recorded and passed on even while closed, but only an open port reports
    // success.
    return open_;
}

void AdjustSimPort::Purge(bool input, bool output)
{
    if (input) {
        // Pulling first makes the purge also drop bytes the radio has already made due, not only
        // those already queued.
        Pull();
        input_.clear();
    }
    // Nothing is queued on the way out, so an output purge is only counted.
    if (output) ++outputPurges;
}

void AdjustSimPort::SetControlLines(bool d, bool r)
{
    dtr = d;
    rts = r;
}

void AdjustSimPort::Pull()
{
    std::vector<uint8_t> arrived;
    radio_.Peer().ToHost(platform::CurrentClock().TickMs(), arrived);
    if (spoil && !arrived.empty()) spoil(arrived);
    input_.insert(input_.end(), arrived.begin(), arrived.end());
}

void AdjustSimPort::Inject(const std::vector<uint8_t>& bytes)
{
    Pull();
    // Pulled first so that the injected bytes land behind what the radio has already sent.
    input_.insert(input_.end(), bytes.begin(), bytes.end());
}

int AdjustSimPort::InputCount()
{
    Pull();
    return static_cast<int>(input_.size());
}

int AdjustSimPort::Read(uint8_t* buffer, int max)
{
    if (!open_) return -1;
    Pull();
    const int n = std::min(max, static_cast<int>(input_.size()));
    std::copy_n(input_.begin(), n, buffer);
    input_.erase(input_.begin(), input_.begin() + n);
    return n;
}

int AdjustSimPort::Write(const uint8_t* data, int count, int)
{
    if (!open_) return -1;
    written.insert(written.end(), data, data + count);
    radio_.Peer().FromHost(platform::CurrentClock().TickMs(), data, count);
    return count;
}

}  // namespace testsupport
