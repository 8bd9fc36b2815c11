#include "core/cmcCloneDrv.h"
#include "platform/qt/QtTimerHost.h"
#include "testsupport/LineClock.h"
#include "testsupport/PtyHarness.h"
#include "testsupport/SimulatedRadio.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>

// The engine against the simulated radio over a real pseudo-terminal, on the
// program's own timers (a Qt timer stepping the engine every 10 ms, input
// waking it at once) and the line's clock (real time that waits for the radio
// on a busy machine). The radio paces its bytes at the
// line rate the engine set. One run of each kind at each line speed proves the
// real port; faults, timeouts and full-size runs are on the virtual clock
// (cmcCloneDrv_test).
namespace {

constexpr int kPort = 4;
constexpr int kModel = 0x2926;
// The longest a run may take before the test gives up on its callback. The
// runs here take a few seconds; only a failing run (a lost callback) waits
// this long, so a busy machine that slows every step cannot trip it. The
// engine's own timeouts are the program's.
constexpr int kRunLimitMs = 120000;

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "core_link_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

std::string E8(int leadingFe, const char* sub, int a, int b)
{
    std::string text;
    for (int i = 0; i < leadingFe; ++i) {
        text += "FE";
    }
    char frame[64];
    std::snprintf(frame, sizeof frame, " EEEF E8 %04X%04X %s %02X%02X FD", kModel, 0, sub, a, b);
    return text + frame;
}

class CloneLinkTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        App();
        previousHost_ = platform::SetCurrentTimerHost(&host_);
        ASSERT_TRUE(pty_.Ok()) << pty_.Error();
        pty_.MapPort(kPort);
        pty_.Start(radio_);
        drv_ = std::make_unique<cmcCloneDrv>();
        ConfigureFor(GetParam(), false);
    }

    void TearDown() override
    {
        drv_.reset();
        pty_.Stop();
        platform::SetCurrentTimerHost(previousHost_);
    }

    // As the clone manager sets the engine up: a speed-switch script that
    // leaves the radio at the run's speed, then the run at that speed.
    void ConfigureFor(int baud, bool write)
    {
        const bool high = baud == 38400;
        std::string script = "(38400,N,8,1)" + E8(20, "01", '2', '7') + "(9600,N,8,1)" +
                             E8(2, "55", '0', write ? '1' : '0');
        script += high ? "(9600,N,8,1)" + E8(20, "01", '0', '9') : "(38400,N,8,1)" + E8(20, "01", '2', '7');
        drv_->SetScript(script);
        drv_->SetPort(kPort, high ? "38400,N,8,1" : "9600,N,8,1");
        drv_->SetPreamble(high ? 48 : 12);
        drv_->SetModel(kModel, 0);
        drv_->SetDataPreamble(0);
        drv_->SetEchoCheck(1);
        drv_->SetCountInEnd(1);
        drv_->SetWaitAck(1);
        drv_->SetAckInterval(128, 0);
        drv_->SetTimeout(write ? 2000 : 1000);
        if (write) {
            drv_->SetAckTimeout(20000);
        }
    }

    // Runs the Qt event loop until the run's callback came; the result code,
    // or -1 when none came within the run limit.
    int RunToEnd(const std::function<bool(cmcCloneDrv::Callback)>& start)
    {
        QEventLoop loop;
        int error = -1;
        calls_ = 0;
        const bool started = start([&](void*, dst_CDrv_Result& result) {
            ++calls_;
            error = result.error;
            image_ = result.image;
            identity_.assign(result.identity.Data(), result.identity.Data() + result.identity.Length());
            modelCode_ = result.modelCode;
            QTimer::singleShot(200, &loop, &QEventLoop::quit);  // long enough to see a second callback
        });
        EXPECT_TRUE(started);
        QTimer::singleShot(kRunLimitMs, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_LE(calls_, 1);
        return error;
    }

    cmcEeprom RadioImage()
    {
        cmcEeprom image;
        pty_.WithPeer([&] {
            image.Resize(static_cast<int>(radio_.Memory().size()));
            image.WriteBlock(0, radio_.Memory().data(), image.Size());
        });
        return image;
    }

    platform::QtTimerHost host_;
    platform::TimerHost* previousHost_ = nullptr;
    testsupport::PtyHarness pty_;
    testsupport::SimulatedRadio radio_;
    // The engine's timeouts in the radio's time.
    testsupport::LineClock clock_{pty_};
    platform::ScopedClock scopedClock_{clock_};
    std::unique_ptr<cmcCloneDrv> drv_;
    int calls_ = 0;
    cmcEeprom image_;
    std::vector<uint8_t> identity_;
    int modelCode_ = 0;
};

}  // namespace

TEST_P(CloneLinkTest, IdentifyReadAndWriteOverAPseudoTerminal)
{
    // A radio with 2 KB of memory keeps the run short at 9,600 baud.
    constexpr int kSize = 0x800;
    pty_.WithPeer([&] {
        radio_.SetMemorySize(kSize);
        radio_.FillPattern(0x21);
    });
    drv_->SetImageSize(kSize);
    const cmcRangeList all{{0, kSize - 1}, {1, 0}};

    ASSERT_EQ(RunToEnd([&](auto cb) { return drv_->StartIdentify(cb, nullptr); }), cmcCloneDrv::kOk);
    EXPECT_EQ(modelCode_, kModel);
    ASSERT_EQ(identity_.size(), 80u);
    EXPECT_EQ(std::string(identity_.begin() + 58, identity_.begin() + 62), "07FF");
    EXPECT_EQ(pty_.HostBaud(), GetParam());

    ConfigureFor(GetParam(), false);
    ASSERT_EQ(RunToEnd([&](auto cb) { return drv_->StartRead(&all, cb, nullptr); }), cmcCloneDrv::kOk);
    EXPECT_TRUE(image_.Equals(RadioImage()));
    EXPECT_EQ(drv_->FrameCount(), kSize / 16);

    cmcEeprom image;
    image.Resize(kSize);
    for (int a = 0; a < kSize; ++a) {
        image.SetByte(a, static_cast<uint8_t>(0xFF - a));
    }
    ConfigureFor(GetParam(), true);
    ASSERT_EQ(RunToEnd([&](auto cb) { return drv_->StartWrite(image, all, cb, nullptr); }), cmcCloneDrv::kOk);
    EXPECT_TRUE(RadioImage().Equals(image));
    pty_.WithPeer([&] {
        EXPECT_EQ(radio_.History().acks, 1 + kSize / 128);
        EXPECT_EQ(radio_.History().collisions, 0);
        EXPECT_EQ(radio_.History().otherFrames.size(), 9u) << "three speed-switch frames before each run";
    });
}

INSTANTIATE_TEST_SUITE_P(Speeds, CloneLinkTest, ::testing::Values(9600, 38400));
