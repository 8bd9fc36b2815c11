/*
 * Bridges a pseudo-terminal to a SerialPeer. The program opens the slave side, found through a
 * COMn environment variable that MapPort sets. A pump thread reads and writes the master side and
 * drives the peer. The pump also keeps the line time that LineClock reads, advancing it at most
 * kLineStepMs per round. lineMutex_ guards that time and running_, and lineMoved_ wakes
 * WaitLineMs.
 */
#include "testsupport/PtyHarness.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {
namespace {

struct SpeedEntry {
    speed_t speed;
    int baud;
};

// Maps termios speed constants to baud rates; any speed not listed here reads as 0.
constexpr SpeedEntry kSpeeds[] = {
    {B300, 300},       {B600, 600},       {B1200, 1200},     {B2400, 2400},   {B4800, 4800},
    {B9600, 9600},     {B19200, 19200},   {B38400, 38400},   {B57600, 57600}, {B115200, 115200},
    {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
};

int BaudOf(speed_t speed)
{
    for (const auto& entry : kSpeeds) {
        if (entry.speed == speed) {
            return entry.baud;
        }
    }
    return 0;
}

void MakeRaw(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        // CLOCAL ignores the modem control lines and CREAD enables the receiver; VMIN and VTIME of
        // 0 make reads return at once with whatever is there.
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &tio);
    }
}

}  // namespace

PtyHarness::PtyHarness()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // On any failure the constructor stops and leaves error_ set; the destructor closes only the
    // descriptors that did open.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = std::string("no pseudo-terminal: ") + std::strerror(errno);
        return;
    }
    char name[256] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error_ = "no slave name";
        return;
    }
    slavePath_ = name;
    // The harness keeps the slave open itself, and HostSettings and HostBaud read termios from it.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        error_ = std::string("slave does not open: ") + std::strerror(errno);
        return;
    }
    // Both sides are made raw, and the master is then switched to non-blocking so the pump's read
    // returns when nothing has arrived.
    MakeRaw(master_);
    MakeRaw(slave_);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyHarness::~PtyHarness()
{
    // The pump is stopped first, so it no longer uses the master by the time the master is closed.
    Stop();
    // Restored newest first, so a port mapped twice ends with the value it had before the first
    // mapping.
    for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
        if (it->second) {
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            ::unsetenv(it->first.c_str());
        }
    }
    if (slave_ >= 0) {
        ::close(slave_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

void PtyHarness::MapPort(int portNumber)
{
    const std::string name = "COM" + std::to_string(portNumber);
    const char* old = std::getenv(name.c_str());
    // Saves whether the variable existed and its value, so the destructor can restore it or remove
    // it.
    savedEnv_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), slavePath_.c_str(), 1);
}

void PtyHarness::Start(SerialPeer& peer)
{
    // Stopping first ensures that only one pump thread runs.
    Stop();
    peer_ = &peer;
    {
        std::lock_guard<std::mutex> lock(lineMutex_);
        // Line time starts at real time before the thread begins, so LineMs does not jump once
        // running_ turns on.
        lineMs_ = NowMs();
    }
    running_ = true;
    pump_ = std::thread([this] { Pump(); });
}

void PtyHarness::Stop()
{
    {
        std::lock_guard<std::mutex> lock(lineMutex_);
        running_ = false;
    }
    // Notified after running_ is cleared under the lock, so a WaitLineMs waiter wakes and falls
    // back to real time.
    lineMoved_.notify_all();
    if (pump_.joinable()) {
        pump_.join();
    }
    peer_ = nullptr;
}

uint32_t PtyHarness::LineMs() const
{
    std::lock_guard<std::mutex> lock(lineMutex_);
    // Without a pump the line time is real time.
    return running_ ? lineMs_ : NowMs();
}

void PtyHarness::WaitLineMs(uint32_t targetMs)
{
    std::unique_lock<std::mutex> lock(lineMutex_);
    // Tick arithmetic wraps: the target is reached when it is not ahead.
    const auto reached = [&] { return static_cast<int32_t>(lineMs_ - targetMs) >= 0; };
    lineMoved_.wait(lock, [&] { return !running_ || reached(); });
    if (!running_) {
        lock.unlock();
        // If the pump stopped before the target, the rest of the wait is slept in real time,
        // measured on the steady clock.
        const int32_t left = static_cast<int32_t>(targetMs - NowMs());
        if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
}

uint32_t PtyHarness::NowMs()
{
    using namespace std::chrono;
    // Truncated to 32 bits, so the value wraps; callers compare times by difference.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PtyHarness::Pump()
{
    std::optional<platform::SerialSettings> lastSettings;
    std::vector<uint8_t> out;
    size_t outDone = 0;
    uint8_t buffer[4096];
    uint32_t now = 0;
    {
        std::lock_guard<std::mutex> lock(lineMutex_);
        now = lineMs_;
    }
    // Each round polls up to 1 ms for input, reads whatever is there and passes settings changes
    // and input to the peer. It then collects the peer's output, writes what the master takes and
    // publishes the new line time.
    while (running_) {
        pollfd pfd{master_, POLLIN, 0};
        ::poll(&pfd, 1, 1);
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        // peerMutex_ is held for the rest of the round, so other code that takes it never sees the
        // peer in the middle of a round.
        std::lock_guard<std::mutex> lock(peerMutex_);
        const auto settings = HostSettings();
        // The peer is told about settings only when they change, compared as a whole.
        if (settings && settings != lastSettings) {
            lastSettings = settings;
            peer_->HostSettings(*settings);
        }
        // Line time follows real time but moves at most kLineStepMs per round, so when the pump
        // falls behind, line time lags instead of jumping past the peer's deadlines.
        now += std::min(NowMs() - now, kLineStepMs);
        if (got > 0) {
            peer_->FromHost(now, buffer, static_cast<int>(got));
        }
        // The buffer is reset only once fully written, so bytes left unwritten from earlier rounds
        // stay ahead of new output.
        if (outDone == out.size()) {
            out.clear();
            outDone = 0;
        }
        peer_->ToHost(now, out);
        while (outDone < out.size()) {
            const ssize_t put = ::write(master_, out.data() + outDone, out.size() - outDone);
            if (put <= 0) {
                break;  // the program's input queue is full: try again next round
            }
            outDone += static_cast<size_t>(put);
        }
        {
            std::lock_guard<std::mutex> lineLock(lineMutex_);
            // Published after the round's writes, so a waiter released at this time finds the
            // peer's bytes for it already on the line.
            lineMs_ = now;
        }
        lineMoved_.notify_all();
    }
}

bool PtyHarness::WriteMaster(const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    const uint32_t start = NowMs();
    while (done < bytes.size()) {
        const ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
        } else if (NowMs() - start > 2000) {
            return false;
        } else {
            pollfd pfd{master_, POLLOUT, 0};
            ::poll(&pfd, 1, 10);
        }
    }
    return true;
}

std::vector<uint8_t> PtyHarness::ReadMaster(int count, int timeoutMs)
{
    std::vector<uint8_t> got;
    const uint32_t start = NowMs();
    while (static_cast<int>(got.size()) < count) {
        uint8_t buffer[4096];
        // Never asks for more than is still wanted, so no bytes beyond count are consumed.
        const ssize_t n = ::read(master_, buffer, std::min<size_t>(sizeof buffer, count - got.size()));
        if (n > 0) {
            got.insert(got.end(), buffer, buffer + n);
            continue;
        }
        // Once timeoutMs have passed it returns what it has read so far, which may be fewer than
        // count bytes.
        const int left = timeoutMs - static_cast<int>(NowMs() - start);
        if (left <= 0) {
            break;
        }
        pollfd pfd{master_, POLLIN, 0};
        ::poll(&pfd, 1, left);
    }
    return got;
}

int PtyHarness::HostBaud() const
{
    termios tio{};
    if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0) {
        return 0;
    }
    // The output speed stands for the line speed; an unlisted speed gives 0.
    return BaudOf(::cfgetospeed(&tio));
}

std::optional<platform::SerialSettings> PtyHarness::HostSettings() const
{
    termios tio{};
    if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0) {
        return std::nullopt;
    }
    platform::SerialSettings s;
    s.baud = BaudOf(::cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5: s.dataBits = 5; break;
    case CS6: s.dataBits = 6; break;
    case CS7: s.dataBits = 7; break;
    // CS8, and any other size, reads as 8.
    default: s.dataBits = 8; break;
    }
    s.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    if (!(tio.c_cflag & PARENB)) {
        s.parity = 'n';
    } else if (tio.c_cflag & CMSPAR) {
        // With CMSPAR the parity bit is fixed: PARODD gives mark, otherwise space.
        s.parity = (tio.c_cflag & PARODD) ? 'm' : 's';
    } else {
        s.parity = (tio.c_cflag & PARODD) ? 'o' : 'e';
    }
    return s;
}

}  // namespace testsupport
