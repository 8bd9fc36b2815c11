/*
 * Drives clsCmcZqf3Drv directly. FakeLine plays the serial host and records every frame handed to
 * Output, and the tests feed echoes and answers back through read. Wait advances the virtual clock
 * in 50 ms steps and calls task after each step, so timeouts can fire. The cases pin down framing
 * and the one-frame-in-flight rule, and the port checks made before sending. They also cover echo
 * and answer timeouts with resends, reassembly of frames from scattered reads, and answer
 * validation codes. The last cases check the end address taken from an identity answer and a full
 * image read into a clsCmcEeprom.
 */
#include "LinkFrames.h"
#include "link/clsCmcZqf3Drv.h"
#include "testsupport/VirtualClock.h"

#include <gtest/gtest.h>

using namespace kt4411r;
using namespace linktest;

namespace {

// The serial host as the driver sees it: records each frame handed over.
class FakeLine : public ComOutput {
public:
    bool PortIsOpen() const override { return open; }
    int OutputRoom() const override { return room; }
    bool Output(const Bytes& bytes) override
    {
        // A refused output is not recorded, so frames holds only what was accepted.
        if (!accept) return false;
        frames.push_back(bytes);
        return true;
    }
    bool open = true;
    int room = 1024;
    bool accept = true;
    std::vector<Bytes> frames;
};

const Bytes kE8Payload = HexTextToBytes("E8 29 26 01 00 09 35 41");
// This is the frame the driver sends: the payload between FE FE EE EF and FD. Radio frames carry
// FE FE EF EE instead.
const Bytes kE8Frame = HexTextToBytes("FE FE EE EF E8 29 26 01 00 09 35 41 FD");

class DriverTest : public ::testing::Test {
public:
    // Members are built in declaration order, so the scoped clock is installed before the driver
    // is created. The driver writes received blocks into image.
    DriverTest() : scoped(clock), drv(line) { drv.SetMyEep(&image); }

    // Sends and lets the echo come back.
    void SendEchoed(int16_t mode, const Bytes& payload, bool answer, int16_t retries = 0)
    {
        drv.SetWorkMode(mode);
        drv.SetWaitAnswer(answer);
        drv.SetRetryCount(retries);
        ASSERT_EQ(drv.Send(payload), 0);
        // The last frame sent is fed back unchanged, and the driver takes it as its echo.
        drv.read(line.frames.back());
    }
    void Wait(uint32_t ms)
    {
        // Time moves in 50 ms steps with a task call after each, so timeouts are seen only at 50
        // ms granularity. A ms value that is not a multiple of 50 rounds up.
        for (uint32_t t = 0; t < ms; t += 50) {
            clock.Advance(50);
            drv.task();
        }
    }

    testsupport::VirtualClock clock{5000};
    platform::ScopedClock scoped;
    FakeLine line;
    clsCmcEeprom image;
    clsCmcZqf3Drv drv;
};

}  // namespace

TEST_F(DriverTest, FramesThePayloadAndWaitsForItsEcho)
{
    drv.SetWorkMode(clsCmcZqf3Drv::kModeAdjust);
    drv.SetWaitAnswer(true);
    ASSERT_EQ(drv.Send(kE8Payload), 0);
    ASSERT_EQ(line.frames.size(), 1u);
    EXPECT_EQ(line.frames[0], kE8Frame);
    EXPECT_TRUE(drv.Running());
    EXPECT_FALSE(drv.SendEnable());
    // While a frame is in flight, a second Send returns 1 and outputs nothing.
    EXPECT_EQ(drv.Send(kE8Payload), 1) << "one frame in flight at a time";
    // Noise before the echo and the echo split over two reads.
    drv.read(Bytes{0x00, 0x13, 0xFE, 0xFE, 0xEE});
    // The first read ended with the echo's first three bytes, FE FE EE, so this read resumes from
    // the echo's fourth byte.
    drv.read(Bytes(kE8Frame.begin() + 3, kE8Frame.end()));
    drv.read(E8Answer(0x09, "5A"));
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.nowError(), 0);
    // The stored answer is the frame without its preamble, command and FD: the four codes, the
    // command byte and the value digits.
    EXPECT_EQ(drv.varLastE8Answer(), (Bytes{0x29, 0x26, 0x01, 0x00, 0x09, '5', 'A'}));
}

TEST_F(DriverTest, AnEchoFollowedByALongBurstIsStillSeen)
{
    drv.SetWorkMode(clsCmcZqf3Drv::kModeAdjust);
    drv.SetWaitAnswer(true);
    ASSERT_EQ(drv.Send(kE8Payload), 0);
    // 300 zero bytes come before the echo and 400 filler bytes before the answer, all delivered in
    // a single read.
    Bytes burst = Cat(Bytes(300, 0x00), kE8Frame);
    burst = Cat(burst, Bytes(400, 0x11));
    burst = Cat(burst, E8Answer(0x09, "5A"));
    drv.read(burst);
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.nowError(), 0);
    EXPECT_EQ(drv.varLastE8Answer().size(), 7u);
}

TEST_F(DriverTest, WithoutAnAwaitedAnswerTheDriverIsIdleAtOnce)
{
    drv.SetWorkMode(clsCmcZqf3Drv::kModeAdjust);
    ASSERT_EQ(drv.Send(kE8Payload), 0);
    EXPECT_FALSE(drv.Running());
    // With no answer awaited, neither the echo nor the answer is kept, and no timeout follows.
    drv.read(kE8Frame);  // the late echo is dropped
    drv.read(E8Answer(0x09, "5A"));
    EXPECT_TRUE(drv.varLastE8Answer().empty());
    Wait(3000);
    EXPECT_EQ(drv.nowError(), 0);
}

TEST_F(DriverTest, SendIsRefusedWhenThePortCannotTakeTheFrame)
{
    drv.SetWorkMode(clsCmcZqf3Drv::kModeAdjust);
    line.open = false;
    EXPECT_EQ(drv.Send(kE8Payload), 1);
    line.open = true;
    // Send needs at least 257 free bytes of output room, so it refuses with 256.
    line.room = 256;  // 257 bytes must be free
    EXPECT_EQ(drv.Send(kE8Payload), 1);
    line.room = 257;
    line.accept = false;
    // A port that rejects the output also gives 1 and leaves the driver idle.
    EXPECT_EQ(drv.Send(kE8Payload), 1);
    EXPECT_FALSE(drv.Running());
    line.accept = true;
    EXPECT_EQ(drv.Send(kE8Payload), 0);
}

TEST_F(DriverTest, NoEchoIsCode1AfterOneSecondWithoutResend)
{
    drv.SetWorkMode(clsCmcZqf3Drv::kModeAdjust);
    drv.SetWaitAnswer(true);
    drv.SetRetryCount(2);
    ASSERT_EQ(drv.Send(kE8Payload), 0);
    // The echo timeout is one second. At 950 ms nothing is reported and at 1000 ms code 1 appears.
    // The retry count brings no resend here.
    Wait(950);
    EXPECT_EQ(drv.nowError(), 0);
    Wait(50);
    EXPECT_EQ(drv.nowError(), clsCmcZqf3Drv::kErrNoEcho);
    EXPECT_EQ(drv.lastError(), clsCmcZqf3Drv::kErrNoEcho);
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(line.frames.size(), 1u);
}

TEST_F(DriverTest, UnansweredAdjustCommandGoesOutThreeTimesThenCode2)
{
    SendEchoed(clsCmcZqf3Drv::kModeAdjust, kE8Payload, true, 2);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // After the echo, no resend has gone out at 1150 ms, and one has gone out by 1200 ms. A
        // retry count of 2 gives three sends in all before code 2.
        Wait(1150);
        EXPECT_EQ(line.frames.size(), static_cast<size_t>(attempt));
        Wait(50);
        ASSERT_EQ(line.frames.size(), static_cast<size_t>(attempt + 1));
        EXPECT_EQ(line.frames.back(), kE8Frame);
        drv.read(kE8Frame);  // echo of the resend
    }
    Wait(1200);
    EXPECT_EQ(drv.nowError(), clsCmcZqf3Drv::kErrNoAnswer);
    EXPECT_EQ(line.frames.size(), 3u);
    // The error stays until a reset; lastError until a caller clears it.
    drv.Reset();
    EXPECT_EQ(drv.nowError(), 0);
    EXPECT_EQ(drv.lastError(), clsCmcZqf3Drv::kErrNoAnswer);
}

TEST_F(DriverTest, AnswersAreAssembledAcrossReadsAndFeBytes)
{
    const Bytes answer = E8Answer(0x09, "5A");
    // The second delivery splits the answer after its sixth byte, in the middle of the codes.
    const std::vector<std::vector<Bytes>> deliveries = {
        {Cat(Bytes{0xFE, 0xFE, 0xFE}, answer)},
        {Bytes(answer.begin(), answer.begin() + 6), Bytes(answer.begin() + 6, answer.end())},
        {Cat(Bytes{0xFE, 0xFE, 0xEF, 0xEE, 0xE8, 0x29}, answer)},  // an FE inside a frame restarts it
        {Bytes{0x41, 0x42, 0xFD}, answer},                   // the tail of a frame never started
        {Cat(Bytes{0x41, 0x42, 0xFD}, answer)},              // ... in the same chunk as a good frame
    };
    for (size_t i = 0; i < deliveries.size(); ++i) {
        // Each delivery starts from a reset driver and a freshly echoed send.
        drv.Reset();
        SendEchoed(clsCmcZqf3Drv::kModeAdjust, kE8Payload, true);
        for (const auto& chunk : deliveries[i]) drv.read(chunk);
        EXPECT_FALSE(drv.Running()) << "delivery " << i;
        EXPECT_EQ(drv.nowError(), 0) << "delivery " << i;
        EXPECT_EQ(drv.varLastE8Answer().size(), 7u) << "delivery " << i;
    }
}

TEST_F(DriverTest, AnswerCheckErrors)
{
    // Every case here ends with code 3 and an idle driver. The failures are a wrong command byte,
    // a code byte of 0x0A, an identity sub-code of 0A, a short identity block, a length byte that
    // does not match, and a last address that is not hex.
    struct Case {
        const char* what;
        int16_t mode;
        Bytes payload;
        Bytes answer;
        int16_t error;
    } cases[] = {
        {"E8 answering another command", clsCmcZqf3Drv::kModeAdjust, kE8Payload, E8Answer(0x0A, "5A"), 3},
        {"E8 with hex codes", clsCmcZqf3Drv::kModeAdjust, kE8Payload,
         RadioFrame(0xE8, Bytes{0x29, 0x26, 0x01, 0x0A, 0x09, '5', 'A'}), 3},
        {"identity with sub-code 0A", clsCmcZqf3Drv::kModeQuery, HexTextToBytes("E0 29 26 00 00"),
         IdentityFrame(0x01, 0x0A), 3},
        {"identity of 60 bytes", clsCmcZqf3Drv::kModeQuery, HexTextToBytes("E0 29 26 00 00"),
         IdentityFrame(0x01, 0x00, "7D6F", 53), 3},
        {"identity length byte wrong", clsCmcZqf3Drv::kModeQuery, HexTextToBytes("E0 29 26 00 00"),
         RadioFrame(0xE1, Cat(Bytes{0x29, 0x26, 0x01, 0x00, 81}, Bytes(79, 0))), 3},
        {"identity end address not hex", clsCmcZqf3Drv::kModeQuery, HexTextToBytes("E0 29 26 00 00"),
         IdentityFrame(0x01, 0x00, "7DxF"), 3},
    };
    for (const auto& c : cases) {
        drv.Reset();
        SendEchoed(c.mode, c.payload, true);
        drv.read(c.answer);
        EXPECT_EQ(drv.nowError(), c.error) << c.what;
        EXPECT_FALSE(drv.Running()) << c.what;
    }
}

TEST_F(DriverTest, FramesOfAnotherKindAreIgnoredAndTheWaitGoesOn)
{
    SendEchoed(clsCmcZqf3Drv::kModeAdjust, kE8Payload, true);
    // A frame for another command, and a frame too short to hold one, are both skipped while the
    // E8 wait goes on.
    drv.read(IdentityFrame());
    drv.read(Bytes{0xFE, 0xEF, 0xFD});
    EXPECT_TRUE(drv.Running());
    EXPECT_EQ(drv.nowError(), 0);
    drv.read(E8Answer(0x09, "00"));
    EXPECT_FALSE(drv.Running());
}

TEST_F(DriverTest, IdentityGivesTheEndAddressIn32Bits)
{
    // The end address is the last address with its low digit raised to F, plus one, held in 32
    // bits. So 7D60 gives 0x7D6F + 1 = 32112, FFFF gives 65536 rather than 0, and 8001 gives
    // 0x8010. Lowercase digits are read too.
    const std::pair<const char*, int32_t> cases[] = {{"7D6F", 32112}, {"7D60", 32112}, {"FFFF", 65536},
                                                     {"8001", 0x8010}, {"000f", 16}};
    for (const auto& [text, end] : cases) {
        SendEchoed(clsCmcZqf3Drv::kModeQuery, HexTextToBytes("E0 29 26 00 00"), true);
        drv.read(IdentityFrame(0x01, 0x00, text));
        EXPECT_EQ(drv.nowError(), 0) << text;
        EXPECT_EQ(drv.EndAddress(), end) << text;
        // ansInfo holds 87 bytes after each identity answer.
        EXPECT_EQ(drv.ansInfo().size(), 87u);
    }
    // A new query forgets the identity before anything answers.
    drv.SetWorkMode(clsCmcZqf3Drv::kModeQuery);
    EXPECT_TRUE(drv.ansInfo().empty());
}

class DriverReadTest : public DriverTest {
public:
    // The identity query comes first because it sets the end address, and a read is complete once
    // it reaches that address.
    void StartRead(const std::string& last = "7D6F")
    {
        SendEchoed(clsCmcZqf3Drv::kModeQuery, HexTextToBytes("E0 29 26 00 00"), true);
        drv.read(IdentityFrame(0x01, 0x00, last));
        ASSERT_EQ(drv.nowError(), 0);
        SendEchoed(clsCmcZqf3Drv::kModeRead, HexTextToBytes("E2 29 26 01 00"), true);
    }
    // Sends the whole image in blocks of 48 bytes; returns the frame count.
    int SendImage(int skip = -1)
    {
        int frames = 0;
        // 32112 bytes make 669 blocks of 48. Each data byte is its address times 13 truncated to
        // eight bits, so any byte can be checked afterwards.
        for (int a = 0; a < 32112; a += 48) {
            if (a == skip) continue;
            Bytes data;
            for (int i = 0; i < 48; ++i) data.push_back(static_cast<uint8_t>((a + i) * 13));
            drv.read(E4Frame(a, data));
            ++frames;
        }
        return frames;
    }
};

TEST_F(DriverReadTest, AWholeReadFillsTheImage)
{
    StartRead();
    const int frames = SendImage();
    EXPECT_TRUE(drv.Running());
    // lastEeAdr follows the highest address written, which is 32111 after the final block.
    EXPECT_EQ(drv.lastEeAdr(), 32111);
    // The end frame carries the block count modulo 256, so 669 frames send 157.
    drv.read(E5Frame(frames % 256));
    EXPECT_FALSE(drv.Running());
    EXPECT_EQ(drv.nowError(), 0);
    for (int a : {0, 47, 48, 20000, 32111}) EXPECT_EQ(image.ReadByte(a), static_cast<uint8_t>(a * 13));
}

TEST_F(DriverReadTest, GoodBlocksReArmTheAnswerTimeout)
{
    StartRead();
    // Blocks 960 addresses apart arrive one second apart, and each one restarts the answer
    // timeout. Only the 1200 ms of silence after the last block is long enough for code 2.
    for (int a = 0; a < 32112; a += 48 * 20) {
        Wait(1000);
        drv.read(E4Frame(a, Bytes(48, 1)));
    }
    EXPECT_EQ(drv.nowError(), 0);
    Wait(1200);
    EXPECT_EQ(drv.nowError(), clsCmcZqf3Drv::kErrNoAnswer);
}

TEST_F(DriverReadTest, ReadErrors)
{
    struct Case {
        const char* what;
        std::function<void(DriverReadTest&)> feed;
        int16_t error;
    } cases[] = {
        {"block outside the image", [](DriverReadTest& t) { t.drv.read(E4Frame(0x7D70, Bytes(16, 0))); }, 5},
        {"bad checksum", [](DriverReadTest& t) { t.drv.read(E4Frame(0, Bytes(16, 0), 1)); }, 3},
        {"count one short", [](DriverReadTest& t) { t.drv.read(E5Frame(t.SendImage() - 1)); }, 4},
        {"count short and wrong name", [](DriverReadTest& t) { t.drv.read(E5Frame(t.SendImage() - 1, "Tyvo Inc,")); }, 4},
        {"wrong name", [](DriverReadTest& t) { t.drv.read(E5Frame(t.SendImage(), "Tyvo Inc,")); }, 3},
        {"a block missing", [](DriverReadTest& t) { t.drv.read(E5Frame(t.SendImage(240))); }, 9},
    };
    for (auto& c : cases) {
        drv.Reset();
        StartRead();
        c.feed(*this);
        EXPECT_EQ(drv.nowError(), c.error) << c.what;
        EXPECT_FALSE(drv.Running()) << c.what;
    }
}

TEST_F(DriverReadTest, ARadioWithASmallerImageIsCompleteAtItsEnd)
{
    // A last address of 0FFF gives an end of 0x1000, so 64 blocks of 64 bytes complete the read.
    StartRead("0FFF");
    EXPECT_EQ(drv.EndAddress(), 0x1000);
    int frames = 0;
    for (int a = 0; a < 0x1000; a += 64, ++frames) drv.read(E4Frame(a, Bytes(64, 7)));
    drv.read(E5Frame(frames));
    EXPECT_EQ(drv.nowError(), 0);
    EXPECT_FALSE(drv.Running());
}
