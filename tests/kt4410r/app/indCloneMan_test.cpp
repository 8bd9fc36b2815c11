/*
 * Tests indCloneMan's identify, read and write sessions against a simulated radio on a tapped
 * serial line, along with its static helpers. CloneManFixture provides the manager, the radio, a
 * tap recording sent bytes and speed changes, a host tracking the progress window and whether the
 * form is enabled, message boxes and timers. Recorder copies a completion's results into an
 * Outcome, and RunUntilIdle lets a session run to its end. The tests show that sessions can be
 * chained from completions, that a request made while busy is refused, and that a failure shows an
 * error box before the caller's completion runs.
 */
#include "app/indCloneMan.h"

#include "CloneManFixture.h"
#include "core/StringHelpers.h"
#include "core/TextStores.h"
#include "core/cmcBuff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Turns an expected script's hex text into bytes through cmcBuff, so it can be compared with the
// raw bytes the tap saw.
std::vector<uint8_t> Bytes(const std::string& hex)
{
    cmcBuff buff;
    HexToBuff(buff, hex);
    return std::vector<uint8_t>(buff.Data(), buff.Data() + buff.Length());
}

const std::string k20 = "FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE";

// The FE bytes right before the first "EE EF command" on the wire.
int PreambleBefore(const std::vector<uint8_t>& wire, uint8_t command)
{
    const std::vector<uint8_t> head = {0xEE, 0xEF, command};
    const auto at = std::search(wire.begin(), wire.end(), head.begin(), head.end());
    int n = 0;
    // Counts back from the match while the preceding byte is FE, stopping at the start of the
    // wire: FE FE FE EE EF E0 gives 3 for E0.
    for (auto it = at; it != wire.begin() && *(it - 1) == 0xFE; --it) {
        ++n;
    }
    // Returns -1 when the request never appears; the count taken in that case is thrown away.
    return at == wire.end() ? -1 : n;
}

TEST(CloneManScript, SpeedScriptTexts)
{
    const std::string toFast = "(38400,N,8,1)" + k20 + " EEEF E8 29260000 01 3237 FD";
    struct Case {
        bool high;
        bool write;
        std::string script;
    };
    // Only two parts vary. The write flag turns 3030 into 3031 in the middle frame sent at 9600,
    // and high speed replaces the closing 38400 frame carrying 3237 with a 9600 frame carrying
    // 3039.
    const Case cases[] = {
        {false, false, toFast + "(9600,N,8,1)FEFE EEEF E8 29260000 55 3030 FD" + toFast},
        {true, false, toFast + "(9600,N,8,1)FEFE EEEF E8 29260000 55 3030 FD(9600,N,8,1)" + k20 +
                          " EEEF E8 29260000 01 3039 FD"},
        {false, true, toFast + "(9600,N,8,1)FEFE EEEF E8 29260000 55 3031 FD" + toFast},
        {true, true, toFast + "(9600,N,8,1)FEFE EEEF E8 29260000 55 3031 FD(9600,N,8,1)" + k20 +
                         " EEEF E8 29260000 01 3039 FD"},
    };
    for (const Case& c : cases) {
        // Streams both flags so that a failing case can be told apart.
        EXPECT_EQ(indCloneMan::SpeedScript(0x2926, c.high, c.write), c.script) << c.high << c.write;
    }
}

// What goes on the wire for each kind of run: the three speed-switch frames at
// their speeds, then the request with its preamble at the run's speed.
TEST_F(CloneManFixture, EachRunSendsItsScriptAndRequestAtItsSpeed)
{
    AcceptOurModel();
    const std::string e8fast = k20 + "EEEFE8 29260000 01 3237 FD";
    const std::string e8slow = k20 + "EEEFE8 29260000 01 3039 FD";
    struct Case {
        const char* what;
        int kind;  // 1 identify, 2 read, 3 write
        bool high;
        std::string e8;
        std::vector<int> bauds;
        uint8_t request;
        int preamble;
    };
    // Identify runs with high speed set yet gets the low-speed script, speeds and preamble, so
    // only read and write follow the setting. Low runs end at 9600 and send their request after 12
    // FE bytes, while high runs end at 38400 and send it after 48.
    const Case cases[] = {
        {"identify", 1, true, e8fast + "FEFEEEEFE8 29260000 55 3030 FD" + e8fast, {38400, 9600, 38400, 9600}, 0xE0, 12},
        {"low read", 2, false, e8fast + "FEFEEEEFE8 29260000 55 3030 FD" + e8fast, {38400, 9600, 38400, 9600}, 0xE2, 12},
        {"high read", 2, true, e8fast + "FEFEEEEFE8 29260000 55 3030 FD" + e8slow, {38400, 9600, 9600, 38400}, 0xE2, 48},
        {"low write", 3, false, e8fast + "FEFEEEEFE8 29260000 55 3031 FD" + e8fast, {38400, 9600, 38400, 9600}, 0xE3, 12},
        {"high write", 3, true, e8fast + "FEFEEEEFE8 29260000 55 3031 FD" + e8slow, {38400, 9600, 9600, 38400}, 0xE3, 48},
    };
    cmcEeprom image = RadioImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tap.sent.clear();
        tap.bauds.clear();
        radio.Hush();
        settings.highSpeed = c.high;
        Outcome outcome;
        const cmcRangeList ranges = Whole();
        const bool started = c.kind == 1   ? man->Identify(Recorder(outcome), nullptr)
                             : c.kind == 2 ? man->Read(&ranges, Recorder(outcome), nullptr)
                                           : man->Write(image, ranges, Recorder(outcome), nullptr);
        ASSERT_TRUE(started);
        RunUntilIdle();
        EXPECT_EQ(outcome.error, 0);
        const std::vector<uint8_t> script = Bytes(c.e8);
        // Checked first so that std::equal cannot run past the end of the bytes sent.
        ASSERT_GE(tap.sent.size(), script.size());
        EXPECT_TRUE(std::equal(script.begin(), script.end(), tap.sent.begin()));
        EXPECT_EQ(tap.bauds, c.bauds);
        EXPECT_EQ(PreambleBefore(tap.sent, c.request), c.preamble + 2);  // + the frame's own FE FE
    }
}

TEST_F(CloneManFixture, IdentifyThenReadBringsTheRadiosImage)
{
    AcceptOurModel();
    radio.FillPattern(5);
    settings.highSpeed = true;
    const cmcRangeList ranges = Whole();
    Outcome identified;
    Outcome read;
    int marker = 0;
    // The identify completion starts the read, as the application's does.
    ASSERT_TRUE(man->Identify(
        [&](void* userData, dst_CDrv_Result& result) {
            Recorder(identified)(userData, result);
            // By the time the identify completion runs, the form is enabled again, and a read
            // started from inside the completion is accepted.
            EXPECT_TRUE(host.Enabled());
            EXPECT_TRUE(man->Read(&ranges, Recorder(read), &marker));
        },
        nullptr));
    // The form is disabled as soon as the identify starts.
    EXPECT_FALSE(host.Enabled());
    EXPECT_EQ(host.opened, 0) << "no progress window for an identify";
    RunUntilIdle();

    EXPECT_EQ(identified.error, 0);
    ASSERT_EQ(read.calls, 1);
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.userData, &marker);
    EXPECT_TRUE(read.image.Equals(RadioImage()));
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(host.live, 0) << "the progress window closes at the end";
    EXPECT_TRUE(host.Enabled());
    EXPECT_TRUE(boxes.History().empty());
    // After the read, Total holds the whole image size and the progress mark is back at 0.
    EXPECT_EQ(man->Total(), kImageSize);
    EXPECT_EQ(man->ProgressMark(), 0);
    // The bar filled up as the bytes came in, never going back.
    ASSERT_GT(host.lit.size(), 10u);
    EXPECT_TRUE(std::is_sorted(host.lit.begin(), host.lit.end()));
    EXPECT_GE(host.lit.back(), 31);
    // The bytes-moved mark climbs in steps of 200.
    EXPECT_TRUE(std::is_sorted(host.marks.begin(), host.marks.end()));
    EXPECT_GT(host.marks.back(), 0);
    EXPECT_TRUE(std::all_of(host.marks.begin(), host.marks.end(), [](int m) { return m % 200 == 0; }));
}

TEST_F(CloneManFixture, IdentifyIdentifyWriteLeavesTheImageInTheRadio)
{
    AcceptOurModel();
    cmcEeprom image;
    image.Resize(kImageSize);
    // The seed is fixed, so the written image is the same on every run.
    std::mt19937 random(9);
    for (int a = 0; a < kImageSize; ++a) {
        image.SetByte(a, static_cast<uint8_t>(random()));
    }
    const cmcRangeList ranges = Whole();
    Outcome first;
    Outcome second;
    Outcome written;
    ASSERT_TRUE(man->Identify(
        [&](void* userData, dst_CDrv_Result& result) {
            Recorder(first)(userData, result);
            EXPECT_TRUE(man->Identify(
                [&](void* u, dst_CDrv_Result& r) {
                    Recorder(second)(u, r);
                    EXPECT_TRUE(man->Write(image, ranges, Recorder(written), nullptr));
                },
                nullptr));
        },
        nullptr));
    RunUntilIdle();
    EXPECT_EQ(first.error, 0);
    EXPECT_EQ(second.error, 0);
    ASSERT_EQ(written.calls, 1);
    EXPECT_EQ(written.error, 0);
    EXPECT_TRUE(RadioImage().Equals(image));
    // Two identifies and one write reached the radio, so chaining sessions from completions adds
    // no extra sessions.
    EXPECT_EQ(radio.History().identifies, 2);
    EXPECT_EQ(radio.History().writes, 1);
    EXPECT_EQ(host.live, 0);
    EXPECT_TRUE(host.Enabled());
}

TEST_F(CloneManFixture, ASecondRequestWhileBusyIsRefusedAndChangesNothing)
{
    AcceptOurModel();
    Outcome identified;
    Outcome refused;
    int identifyData = 0;
    const cmcRangeList small = {{0, 0x0F}};
    cmcEeprom image = RadioImage();
    image.Fill(0);
    ASSERT_TRUE(man->Identify(Recorder(identified), &identifyData));
    // 50 ms in, the identify is still running, so the next three requests meet a busy manager.
    timers.Advance(50);
    ASSERT_TRUE(man->IsBusy());
    EXPECT_FALSE(man->Read(&small, Recorder(refused), nullptr));
    EXPECT_FALSE(man->Write(image, small, Recorder(refused), nullptr));
    EXPECT_FALSE(man->Identify(Recorder(refused), nullptr));
    // Refused requests return false and change nothing: the total stays 0, no progress window
    // opens, and their completion is never called.
    EXPECT_EQ(man->Total(), 0);
    EXPECT_EQ(host.opened, 0);
    RunUntilIdle();
    EXPECT_EQ(identified.calls, 1);
    EXPECT_EQ(identified.error, 0);
    EXPECT_EQ(identified.userData, &identifyData);
    EXPECT_EQ(refused.calls, 0);
    EXPECT_EQ(radio.History().identifies, 1);
    EXPECT_EQ(radio.History().writes + radio.History().reads, 0);
    // The zero-filled image was never written, so the radio's image still differs from it.
    EXPECT_FALSE(RadioImage().Equals(image));
}

// Failed runs: the error box, then the caller hears of it too.
TEST_F(CloneManFixture, FailedRunsShowTheCloneErrorBoxAndStillComplete)
{
    struct Case {
        const char* what;
        int kind;  // 1 identify, 2 read, 3 write
        bool checks;
        std::function<void()> fault;
        int error;
    };
    const Case cases[] = {
        {"port does not open", 2, true, [this] { line.SetOpenFails(true); }, 2},
        {"silent radio", 1, true, [this] { radio.Fault().silent = true; }, 5},
        {"no identify check", 1, false, [] {}, 11},
        {"no read check", 2, false, [] {}, 8},
        {"wrong model", 1, true, [this] { radio.SetModel(0x2927, 0); }, 11},
        {"write refused", 3, true, [this] { radio.Fault().refuseAck = 1; }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first clears the previous case's port failure, faults and model, so none of
        // them leaks into the next case.
        line.SetOpenFails(false);
        radio.Fault() = testsupport::SimulatedRadio::Faults();
        radio.SetModel(kModel, 0);
        radio.Hush();
        boxes.ClearHistory();
        // Without checks the manager gets null identify and read checks, and the table expects
        // identify and read each to fail with its own code.
        if (c.checks) {
            AcceptOurModel();
        } else {
            man->SetIdentifyCheck(nullptr, nullptr);
            man->SetReadCheck(nullptr, nullptr);
        }
        c.fault();
        // Port 1 is the port passed to ErrorText below, so in the port-open case the box text
        // names it.
        settings.comPort = 1;
        Outcome outcome;
        const cmcRangeList ranges = Whole();
        const cmcEeprom image = RadioImage();
        const bool started = c.kind == 1   ? man->Identify(Recorder(outcome), nullptr)
                             : c.kind == 2 ? man->Read(&ranges, Recorder(outcome), nullptr)
                                           : man->Write(image, ranges, Recorder(outcome), nullptr);
        EXPECT_TRUE(started);
        RunUntilIdle();
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.error, c.error);
        ASSERT_EQ(boxes.History().size(), 1u);
        EXPECT_EQ(boxes.History()[0].text, indCloneMan::ErrorText(c.error, 1));
        EXPECT_EQ(boxes.History()[0].caption, texts::AppTitle());
        EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Error);
        EXPECT_EQ(host.live, 0);
        EXPECT_TRUE(host.Enabled());
    }
}

// A write waits 20 s for the radio's first acknowledgement (it may be
// erasing) and 2 s for any later answer.
TEST_F(CloneManFixture, WriteTimeouts)
{
    AcceptOurModel();
    struct Case {
        int missingAck;
        uint32_t atLeast;
        uint32_t below;
    };
    for (const Case c : {Case{0, 20000, 20100}, Case{2, 2000, 3500}}) {
        SCOPED_TRACE(c.missingAck);
        radio.Hush();
        radio.Fault().missingAck = c.missingAck;
        Outcome outcome;
        const cmcEeprom image = RadioImage();
        const int writesBefore = radio.History().writes;
        ASSERT_TRUE(man->Write(image, Whole(), Recorder(outcome), nullptr));
        uint32_t lastHeard = 0;  // E3 arriving, or the last acknowledgement
        int acks = radio.History().acks;
        ASSERT_TRUE(timers.RunUntil(
            [&] {
                // Marks the last time the radio was heard: whenever the ack count changes, or the
                // first time its write count rises, which stands for E3 arriving.
                if (radio.History().acks != acks || (lastHeard == 0 && radio.History().writes > writesBefore)) {
                    acks = radio.History().acks;
                    lastHeard = clock.TickMs();
                }
                return outcome.calls > 0;
            },
            400000));
        EXPECT_EQ(outcome.error, 5);
        // The failure must come between atLeast and below after that moment: 20000 to 20100 ms
        // when the first ack never comes, and 2000 to 3500 ms when a later one is missing.
        EXPECT_GE(outcome.at - lastHeard, c.atLeast);
        EXPECT_LT(outcome.at - lastHeard, c.below);
        timers.Advance(100);
    }
}

TEST(CloneManText, ErrorBoxTexts)
{
    cmcGTex& texts = texts::Texts();
    const auto head = [&](int n) { return texts.GetLine("GI_Mess_CloneErr_Head", n); };
    const auto check = [&](std::initializer_list<int> lines) {
        std::string text;
        for (int n : lines) {
            text += "\n" + texts.GetLine("GI_Mess_CloneErr_Check", n);
        }
        return "\n" + text;
    };
    struct Case {
        int code;
        std::string text;
    };
    const Case cases[] = {
        {0, ""},
        {4, head(4) + check({0, 1, 2, 3})},
        {10, head(10) + check({0, 2, 3})},
        {11, head(11) + check({0, 1, 2, 3, 4, 5})},
        {12, head(12) + check({0, 1, 2, 3, 4, 5})},
        {13, head(13) + check({6, 7})},
        {14, head(14) + check({0, 4, 5})},
        {15, head(15) + check({0, 1, 2, 3})},
        {16, head(16)},
        {17, head(17) + check({0, 1, 2, 3})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(indCloneMan::ErrorText(c.code, 7), c.text) << c.code;
    }
    // Code 2 names the port in its head line.
    const std::string portText = indCloneMan::ErrorText(2, 7);
    // The head is everything before the first newline, and its %d must be replaced by the port
    // number 7.
    const std::string portHead = portText.substr(0, portText.find('\n'));
    ASSERT_NE(head(2).find("%d"), std::string::npos);
    EXPECT_EQ(portHead, head(2).replace(head(2).find("%d"), 2, "7"));
    EXPECT_EQ(portText.substr(portHead.size()), check({0, 1, 2, 3}));
}

TEST(CloneManProgress, LitCells)
{
    struct Case {
        int dataBytes;
        int total;
        int lit;
    };
    // The table fits floor(dataBytes * 33 / total). For example, 974 * 33 = 32142 reaches 32128
    // and lights one cell, while 973 * 33 = 32109 does not. Half of 32128 gives 16, all of it
    // gives 33, and a zero total lights none.
    const Case cases[] = {
        {16064, 32128, 16}, {0, 32128, 0}, {973, 32128, 0}, {974, 32128, 1},
        {31154, 32128, 31}, {31155, 32128, 32}, {32128, 32128, 33}, {100, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(indCloneMan::LitCells(c.dataBytes, c.total), c.lit) << c.dataBytes << "/" << c.total;
    }
}

}  // namespace
