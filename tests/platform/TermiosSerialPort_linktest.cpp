#include "platform/SerialPort.h"
#include "platform/TermiosSerialPort.h"
#include "testsupport/PtyHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <thread>
#include <unistd.h>

using platform::SerialSettings;
using platform::TermiosSerialPort;
using testsupport::PtyHarness;

namespace {

constexpr int kPort = 7;
// How long a byte may take to cross the pseudo-terminal before the test gives
// up on it. Only a failing run waits this long; on a busy machine the kernel's
// hand-over between the two ends can lag by a good part of a second.
constexpr int kArrivalLimitMs = 10000;

SerialSettings Settings(int baud, char parity = 'n', int dataBits = 8, int stopBits = 1)
{
    SerialSettings s;
    s.baud = baud;
    s.parity = parity;
    s.dataBits = dataBits;
    s.stopBits = stopBits;
    return s;
}

// Reads from the port until count bytes came or the arrival limit passed.
std::vector<uint8_t> ReadPort(platform::SerialPort& port, int count)
{
    std::vector<uint8_t> got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kArrivalLimitMs);
    while (static_cast<int>(got.size()) < count && std::chrono::steady_clock::now() < until) {
        uint8_t buffer[512];
        const int n = port.Read(buffer, sizeof buffer);
        EXPECT_GE(n, 0);
        if (n < 0) {
            break;
        }
        got.insert(got.end(), buffer, buffer + n);
        if (n == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return got;
}

// Waits until the port has count bytes waiting (or the arrival limit passed).
int WaitForInput(platform::SerialPort& port, int count)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kArrivalLimitMs);
    while (port.InputCount() < count && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port.InputCount();
}

class TermiosPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Ok()) << pty.Error();
        pty.MapPort(kPort);
    }
    PtyHarness pty;
};

}  // namespace

TEST_F(TermiosPortTest, OpensByPortNumberAndPassesEveryByteValueUnchangedBothWays)
{
    TermiosSerialPort port;
    ASSERT_TRUE(port.Open(kPort, Settings(9600)));
    EXPECT_EQ(port.DevicePath(), pty.SlavePath());
    EXPECT_EQ(pty.HostBaud(), 9600);

    // Every value, including the ones a cooked terminal would act on
    // (CR, LF, XON, XOFF, interrupt, erase, end of file).
    std::vector<uint8_t> all(256);
    std::iota(all.begin(), all.end(), 0);
    ASSERT_EQ(port.Write(all.data(), 256, 1000), 256);
    EXPECT_EQ(pty.ReadMaster(256, kArrivalLimitMs), all);
    EXPECT_TRUE(pty.ReadMaster(1, 50).empty()) << "the line must not echo";

    ASSERT_TRUE(pty.WriteMaster(all));
    EXPECT_EQ(ReadPort(port, 256), all);
}

TEST_F(TermiosPortTest, ReadNeverWaitsAndInputCountShowsWhatArrived)
{
    TermiosSerialPort port;
    ASSERT_TRUE(port.Open(kPort, Settings(9600)));
    uint8_t buffer[256];
    // A read that waited would take a tenth of a second at least (the
    // shortest wait a line can be set to) every time; the quickest of five
    // reads is free of a busy machine's pauses.
    auto quickest = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 5; ++i) {
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(port.Read(buffer, 256), 0);
        quickest = std::min(quickest, std::chrono::steady_clock::now() - before);
    }
    EXPECT_LT(quickest, std::chrono::milliseconds(50));
    EXPECT_EQ(port.InputCount(), 0);

    ASSERT_TRUE(pty.WriteMaster({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(WaitForInput(port, 10), 10);
    EXPECT_EQ(port.Read(buffer, 4), 4);
    EXPECT_EQ(port.InputCount(), 6);
    EXPECT_EQ(port.Read(buffer, 256), 6);
    EXPECT_EQ(buffer[5], 10);
}

TEST_F(TermiosPortTest, ReopensTheSameDeviceManyTimesAndRefusesASecondOpen)
{
    TermiosSerialPort port;
    for (int round = 0; round < 40; ++round) {
        const int baud = round % 2 == 0 ? 9600 : 38400;
        ASSERT_TRUE(port.Open(kPort, Settings(baud))) << "round " << round;
        EXPECT_EQ(pty.HostBaud(), baud);
        const uint8_t byte = static_cast<uint8_t>(round);
        ASSERT_EQ(port.Write(&byte, 1, 1000), 1);
        ASSERT_EQ(pty.ReadMaster(1, kArrivalLimitMs), std::vector<uint8_t>{byte});
        ASSERT_TRUE(pty.WriteMaster({static_cast<uint8_t>(0xFF - round)}));
        ASSERT_EQ(ReadPort(port, 1), std::vector<uint8_t>{static_cast<uint8_t>(0xFF - round)});
        port.Close();
        EXPECT_FALSE(port.IsOpen());
    }

    ASSERT_TRUE(port.Open(kPort, Settings(9600)));
    EXPECT_FALSE(port.Open(kPort, Settings(38400))) << "an open port stays as it is";
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(pty.HostBaud(), 9600);

    TermiosSerialPort other;
    EXPECT_FALSE(other.Open(kPort, Settings(9600))) << "the device is not shared";
    EXPECT_FALSE(other.IsOpen());
    port.Close();
    EXPECT_TRUE(other.Open(kPort, Settings(9600)));
}

TEST_F(TermiosPortTest, AppliesLineSettingsAndRefusesSpeedsTheLineCannotRun)
{
    TermiosSerialPort port;
    ASSERT_TRUE(port.Open(kPort, Settings(38400, 'e', 7, 2)));
    // A pseudo-terminal keeps speed and stop bits but always reports 8 data
    // bits without parity, so only those two can be seen here.
    auto seen = pty.HostSettings();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->baud, 38400);
    EXPECT_EQ(seen->stopBits, 2);

    ASSERT_TRUE(port.Configure(Settings(9600, 'o', 8, 1)));
    EXPECT_EQ(pty.HostSettings()->baud, 9600);
    EXPECT_EQ(pty.HostSettings()->stopBits, 1);
    EXPECT_FALSE(port.Configure(Settings(12345)));
    port.Close();

    EXPECT_FALSE(port.Open(kPort, Settings(12345)));
    EXPECT_FALSE(port.IsOpen()) << "a failed open leaves nothing open";
    EXPECT_TRUE(port.Open(kPort, Settings(9600)));
}

TEST_F(TermiosPortTest, PurgeDropsWaitingInputAndControlLinesAreHarmlessOnAPty)
{
    TermiosSerialPort port;
    ASSERT_TRUE(port.Open(kPort, Settings(9600)));
    ASSERT_TRUE(pty.WriteMaster({1, 2, 3}));
    // All three must be there to be dropped: one that came after the purge
    // would be read below in place of the 4.
    ASSERT_EQ(WaitForInput(port, 3), 3);
    port.Purge(true, false);
    EXPECT_EQ(port.InputCount(), 0);
    port.SetControlLines(false, true);
    port.SetControlLines(true, false);
    ASSERT_TRUE(pty.WriteMaster({4}));
    EXPECT_EQ(ReadPort(port, 1), std::vector<uint8_t>{4});
    EXPECT_EQ(port.OutputCount(), 0);
}

TEST(TermiosPort, DevicesThatAreMissingOrNotTerminalsDoNotOpen)
{
    char file[] = "/tmp/termios_port_XXXXXX";
    const int fd = ::mkstemp(file);
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct Case {
        const char* device;
    } cases[] = {{"/nonexistent/ttyS99"}, {file}};
    for (const auto& c : cases) {
        ::setenv("COM9", c.device, 1);
        TermiosSerialPort port;
        EXPECT_FALSE(port.Open(9, Settings(9600))) << c.device;
        EXPECT_FALSE(port.IsOpen());
        uint8_t buffer[4];
        EXPECT_EQ(port.Read(buffer, 4), 0);
        EXPECT_EQ(port.InputCount(), 0);
        EXPECT_EQ(port.Write(buffer, 4, 10), -1);
    }
    ::unsetenv("COM9");
    ::unlink(file);
}
