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
    if (input) input_.clear();
    if (output) ++outputPurges;
}

void AdjustSimPort::SetControlLines(bool d, bool r)
{
    dtr = d;
    rts = r;
}

int AdjustSimPort::Read(uint8_t* buffer, int max)
{
    if (!open_) return -1;
    const int n = std::min(max, static_cast<int>(input_.size()));
    std::copy_n(input_.begin(), n, buffer);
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
