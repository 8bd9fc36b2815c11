#include "testsupport/AdjustSimPort.h"

#include <algorithm>

namespace testsupport {

bool AdjustSimPort::Open(int portNumber, const platform::SerialSettings& s)
{
    if (refuseOpen || open_) return false;
    open_ = true;
    openedPort = portNumber;
    settings = s;
    ++opens;
    return true;
}

bool AdjustSimPort::Configure(const platform::SerialSettings& s)
{
    settings = s;
    return open_;
}

void AdjustSimPort::Purge(bool input, bool output)
{
    if (input) {
        input_.clear();
        lineFreeAt_ = 0;
    }
    if (output) ++outputPurges;
}

void AdjustSimPort::SetControlLines(bool d, bool r)
{
    dtr = d;
    rts = r;
}

void AdjustSimPort::Inject(const std::vector<uint8_t>& bytes, bool atOnce)
{
    const double now = platform::CurrentClock().TickMs();
    if (atOnce) {
        for (uint8_t b : bytes) input_.push_back({b, now});
        return;
    }
    const double perByte = 10000.0 / (settings.baud > 0 ? settings.baud : 9600);
    lineFreeAt_ = std::max(lineFreeAt_, now);
    for (uint8_t b : bytes) {
        lineFreeAt_ += perByte;
        input_.push_back({b, lineFreeAt_});
    }
}

int AdjustSimPort::InputCount()
{
    const double now = platform::CurrentClock().TickMs();
    int n = 0;
    for (const auto& a : input_) {
        if (a.at > now) break;
        ++n;
    }
    return n;
}

int AdjustSimPort::Read(uint8_t* buffer, int max)
{
    if (!open_) return -1;
    const int n = std::min(max, InputCount());
    for (int i = 0; i < n; ++i) buffer[i] = input_[static_cast<size_t>(i)].byte;
    input_.erase(input_.begin(), input_.begin() + n);
    return n;
}

int AdjustSimPort::Write(const uint8_t* data, int count, int)
{
    if (!open_) return -1;
    const std::vector<uint8_t> bytes(data, data + count);
    written.insert(written.end(), bytes.begin(), bytes.end());
    Inject(radio_.Receive(bytes));
    return count;
}

}  // namespace testsupport
