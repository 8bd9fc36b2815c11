/*
 * Drives a serial device through termios on a non-blocking descriptor. Open resolves the device
 * for the port number, requires a terminal and an exclusive advisory lock, applies the settings,
 * sets DTR low and RTS high, and flushes both queues. While closed, each call does nothing or
 * returns 0, except Write, which returns -1. Write retries with poll until all bytes are taken or
 * the deadline passes.
 */
#include "platform/TermiosSerialPort.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

struct BaudEntry {
    int baud;
    speed_t speed;
};

// Only these rates are accepted; Configure fails for any other baud, even one that Parse allowed.
constexpr BaudEntry kBauds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedFor(int baud, speed_t& speed)
{
    for (const auto& entry : kBauds) {
        if (entry.baud == baud) {
            speed = entry.speed;
            return true;
        }
    }
    return false;
}

tcflag_t DataBitsFlag(int bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

tcflag_t ParityFlags(char parity)
{
    // Uppercase letters are folded first; 'n' or an unknown letter gives no parity bit. CMSPAR
    // fixes the bit: mark with PARODD, space without.
    switch (parity | 0x20) {
    case 'e': return PARENB;
    case 'o': return PARENB | PARODD;
    case 'm': return PARENB | PARODD | CMSPAR;
    case 's': return PARENB | CMSPAR;
    default: return 0;
    }
}

}  // namespace

TermiosSerialPort::~TermiosSerialPort()
{
    Close();
}

bool TermiosSerialPort::Open(int portNumber, const SerialSettings& settings)
{
    if (IsOpen()) {
        return false;
    }
    const std::string path = SerialDeviceForPort(portNumber);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A file that is not a terminal, or a device another descriptor has locked, is refused.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    // fd_ is set before Configure because Configure requires an open port; on failure Close undoes
    // it.
    if (!Configure(settings)) {
        Close();
        return false;
    }
    SetControlLines(false, true);
    Purge(true, true);
    return true;
}

void TermiosSerialPort::Close()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    path_.clear();
}

bool TermiosSerialPort::Configure(const SerialSettings& settings)
{
    speed_t speed = B9600;
    if (!IsOpen() || !SpeedFor(settings.baud, speed)) {
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) {
        return false;
    }
    ::cfmakeraw(&tio);
    // Clears software flow control, input parity checking and all size, parity, stop and hardware
    // flow bits, so the settings below start from nothing.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | DataBitsFlag(settings.dataBits) | ParityFlags(settings.parity);
    if (settings.stopBits >= 2) {
        tio.c_cflag |= CSTOPB;
    }
    // Zero VMIN and VTIME make read return at once with whatever has arrived.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) {
        return false;
    }
    return ::tcsetattr(fd_, TCSANOW, &tio) == 0;
}

void TermiosSerialPort::Purge(bool input, bool output)
{
    if (!IsOpen() || (!input && !output)) {
        return;
    }
    ::tcflush(fd_, input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH));
}

void TermiosSerialPort::SetControlLines(bool dtr, bool rts)
{
    if (!IsOpen()) {
        return;
    }
    // Each line goes into exactly one mask, so one call can raise DTR and lower RTS together.
    int set = 0;
    int clear = 0;
    (dtr ? set : clear) |= TIOCM_DTR;
    (rts ? set : clear) |= TIOCM_RTS;
    // Pseudo-terminals have no modem lines; the calls fail there and that is fine.
    if (set != 0) {
        ::ioctl(fd_, TIOCMBIS, &set);
    }
    if (clear != 0) {
        ::ioctl(fd_, TIOCMBIC, &clear);
    }
}

int TermiosSerialPort::InputCount()
{
    int count = 0;
    if (!IsOpen() || ::ioctl(fd_, FIONREAD, &count) != 0) {
        return 0;
    }
    return count;
}

int TermiosSerialPort::OutputCount()
{
    int count = 0;
    if (!IsOpen() || ::ioctl(fd_, TIOCOUTQ, &count) != 0) {
        return 0;
    }
    return count;
}

int TermiosSerialPort::Read(uint8_t* buffer, int max)
{
    if (!IsOpen() || max <= 0) {
        return 0;
    }
    const ssize_t got = ::read(fd_, buffer, static_cast<size_t>(max));
    if (got >= 0) {
        return static_cast<int>(got);
    }
    // No data yet or an interrupted call counts as an empty read; only other errors give -1.
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

int TermiosSerialPort::Write(const uint8_t* data, int count, int deadlineMs)
{
    if (!IsOpen()) {
        return -1;
    }
    using Steady = std::chrono::steady_clock;
    // A negative deadline counts as zero: writing then goes on only while the device takes bytes
    // at once.
    const auto deadline = Steady::now() + std::chrono::milliseconds(deadlineMs < 0 ? 0 : deadlineMs);
    int done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd_, data + done, static_cast<size_t>(count - done));
        if (put > 0) {
            done += static_cast<int>(put);
            continue;
        }
        // Once some bytes have gone out, a hard error reports that partial count rather than -1.
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return done > 0 ? done : -1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) {
            break;
        }
        // Waits for room up to the time left; the loop then retries the write and checks the
        // deadline again.
        pollfd pfd{fd_, POLLOUT, 0};
        ::poll(&pfd, 1, static_cast<int>(left));
    }
    return done;
}

}  // namespace platform
