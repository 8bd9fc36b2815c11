/*
 * Exercises the clone-and-adjust sequencer over a simulated link. Each test builds a fresh
 * LinkRig, starts one operation through the sequencer (a clone read, or an E8 command with or
 * without an answer) and moves time through the rig's host until the operation ends. It then
 * checks the radio simulator's counters, the bytes written to the port, the identity object's
 * image and sub-code, and the errors the shell received. The sequencer opens the port itself when
 * an operation starts; the hold time and any error decide whether the port is closed afterwards.
 */
#include "LinkRig.h"

#include <gtest/gtest.h>

using namespace kt4411r;
using namespace linktest;

// A clone read is one operation: one identity query, then one bulk read. The model and sub-code
// the radio reports replace the preset sub-code, and the image copied into the identity object
// must equal the simulator's memory byte for byte.
TEST(clsCmcZqf3Sequence, ConnectReadsTheWholeImageAsOneOperation)
{
    LinkRig rig;
    rig.radio.digitalOption = 0x10;
    rig.identity.SetRadionameS("0000");
    rig.seq.easyCloneRead();
    // Starting the read opens the port and marks the operation running before any tick has run.
    EXPECT_TRUE(rig.seq.OpRunning());
    EXPECT_TRUE(rig.com.comOpen());
    ASSERT_TRUE(rig.RunOperation());
    EXPECT_TRUE(rig.shell.errors.empty());
    EXPECT_EQ(rig.radio.Queries(), 1);
    EXPECT_EQ(rig.radio.Reads(), 1);
    EXPECT_EQ(rig.seq.ansNameM(), "2926");
    EXPECT_EQ(rig.seq.ansNameS(), "0100");
    EXPECT_EQ(rig.identity.radionameS(), "0100") << "the sub-code the radio reports is taken";
    EXPECT_EQ(rig.shell.digitalOption, -1);
    // 32112 bytes are compared here, so the driver's last EEPROM address after a complete read is
    // 32111, the final byte.
    const auto image = rig.identity.eepImage().ReadBlock(0, 32112);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), rig.radio.Memory().begin()));
    EXPECT_EQ(rig.com.zqf3D().lastEeAdr(), 32111);
    // The port stays open without an auto-release time.
    rig.host.Advance(10000);
    EXPECT_TRUE(rig.com.comOpen());
}

// The send writes the whole frame at once, before any tick. With no answer awaited, the operation
// only clears on the next 50 ms tick. LastValue(9) checks that the simulator applied the command.
TEST(clsCmcZqf3Sequence, AdjustCommandGoesOutAsOneFrame)
{
    LinkRig rig;
    rig.seq.easySendE8NoAnswer("093541");
    const Bytes expected = HexTextToBytes("FE FE EE EF E8 29 26 01 00 09 35 41 FD");
    EXPECT_EQ(rig.port.written, expected);
    EXPECT_TRUE(rig.seq.OpRunning());
    rig.host.Advance(50);
    EXPECT_FALSE(rig.seq.OpRunning()) << "without an answer it finishes on the next tick";
    EXPECT_EQ(rig.radio.LastValue(9), 0x5A);
}

TEST(clsCmcZqf3Sequence, AnsweredAdjustCommandKeepsTheAnswer)
{
    LinkRig rig;
    // RunOperation steps the host until the operation ends, and the answer the driver keeps is
    // then compared byte for byte.
    rig.seq.easySendE8ReqAnswer("033035");
    ASSERT_TRUE(rig.RunOperation());
    EXPECT_EQ(rig.com.zqf3D().varLastE8Answer(),
              (Bytes{0x29, 0x26, 0x01, 0x00, 0x03, '1', '4'}));  // LVIN with LVA 0 reads 20
    EXPECT_TRUE(rig.shell.errors.empty());
}

// The answer-required flag belongs to the latest request, so a no-answer command sent while an
// answer is awaited clears it and does not wait for the earlier reply.
TEST(clsCmcZqf3Sequence, ANewRequestDoesNotInheritAnAwaitedAnswer)
{
    LinkRig rig;
    rig.seq.easySendE8ReqAnswer("033035");
    EXPECT_TRUE(rig.seq.e8AnsRequired());
    rig.seq.easySendE8NoAnswer("093541");
    EXPECT_FALSE(rig.seq.e8AnsRequired());
}

// Each case sets byte 43 of the radio's identity reply and its sub-code. Error 0 means the read
// goes on; any other value must produce exactly one sequence error, no bulk read and a closed
// port. From the table, 0x05 gives error 3, 0x06 and 0x0A pass, sub-code 0101 gives 2 while 0099
// passes, and another model with 0200 also gives 2.
TEST(clsCmcZqf3Sequence, IdentityChecks)
{
    struct Case {
        const char* what;
        uint8_t byte43;
        const char* sub;
        bool otherModel;
        int16_t error;
    } cases[] = {
        {"byte 43 below 06", 0x05, "0100", false, 3},
        {"byte 43 0A", 0x0A, "0100", false, 0},
        {"byte 43 06", 0x06, "0099", false, 0},
        {"sub-code too new", 0x06, "0101", false, 2},
        {"other model, sub-code too new", 0x06, "0200", true, 2},
    };
    for (const auto& c : cases) {
        LinkRig rig;
        rig.radio.identityByte43 = c.byte43;
        rig.radio.subCode = c.sub;
        // 0x2925 differs from the simulator's default model code, so the sub-code check is
        // exercised for a second model.
        if (c.otherModel) rig.radio.modelCode = 0x2925;
        rig.seq.easyCloneRead();
        ASSERT_TRUE(rig.RunOperation()) << c.what;
        if (c.error == 0) {
            EXPECT_TRUE(rig.shell.errors.empty()) << c.what;
            EXPECT_EQ(rig.radio.Reads(), 1) << c.what;
        } else {
            ASSERT_EQ(rig.shell.errors.size(), 1u) << c.what;
            EXPECT_EQ(rig.shell.errors[0].sequenceError, c.error) << c.what;
            EXPECT_EQ(rig.radio.Reads(), 0) << c.what;
            EXPECT_FALSE(rig.com.comOpen()) << c.what;
        }
    }
}

// For each link fault, exactly one error reaches the shell. Its cannot-open and driver-error
// fields match the table, the port ends closed, and the total-error flag is cleared.
TEST(clsCmcZqf3Sequence, LinkFailuresReachTheErrorBoxOnceAndClosePort)
{
    struct Case {
        const char* what;
        void (*setup)(LinkRig&);
        ErrorSeen seen;
    } cases[] = {
        {"silent radio", [](LinkRig& r) { r.radio.answers = false; }, {false, false, 2, 0}},
        {"no echo", [](LinkRig& r) { r.radio.echo = false; }, {false, false, 1, 0}},
        {"port missing", [](LinkRig& r) { r.port.refuseOpen = true; }, {true, false, 8, 0}},
        {"output queue full", [](LinkRig& r) { r.port.pendingOutput = 900; }, {false, false, 8, 0}},
        {"a block missing", [](LinkRig& r) { r.radio.skipBlockAt = 4800; }, {false, false, 9, 0}},
    };
    for (const auto& c : cases) {
        LinkRig rig;
        c.setup(rig);
        rig.seq.easyCloneRead();
        ASSERT_TRUE(rig.RunOperation()) << c.what;
        // The extra 5 s lets any retry or late tick run, so a second report would show up in the
        // error count.
        rig.host.Advance(5000);
        ASSERT_EQ(rig.shell.errors.size(), 1u) << c.what;
        const auto& e = rig.shell.errors[0];
        EXPECT_EQ(e.cannotOpen, c.seen.cannotOpen) << c.what;
        EXPECT_EQ(e.driverError, c.seen.driverError) << c.what;
        EXPECT_FALSE(rig.com.comOpen()) << c.what;
        EXPECT_FALSE(rig.com.totalError()) << c.what << ": the reset clears the flags";
    }
}

// An awaited answer is retried. Three 13-byte frames go out, and the no-answer error appears only
// after three 1200 ms waits plus part of one more tick, not at 3600 ms exactly.
TEST(clsCmcZqf3Sequence, SilentRadioIsReportedAfterThreeAnswerWaits)
{
    LinkRig rig;
    rig.radio.answers = false;
    rig.seq.easySendE8ReqAnswer("033030");
    rig.host.Advance(3 * 1200);
    EXPECT_TRUE(rig.shell.errors.empty());
    rig.host.Advance(200);
    ASSERT_EQ(rig.shell.errors.size(), 1u);
    EXPECT_EQ(rig.shell.errors[0].driverError, clsCmcZqf3Drv::kErrNoAnswer);
    EXPECT_EQ(rig.port.written.size(), 3u * 13u);
}

// With a 3000 ms hold, the port stays open after the operation ends. It closes between 2900 and
// 3100 ms of host time.
TEST(clsCmcZqf3Sequence, PortIsReleasedAfterTheHoldTime)
{
    LinkRig rig;
    rig.seq.SetComHoldReload(3000);
    rig.seq.easySendE8NoAnswer("093541");
    rig.host.Advance(100);
    EXPECT_FALSE(rig.seq.OpRunning());
    rig.host.Advance(2800);
    EXPECT_TRUE(rig.com.comOpen());
    rig.host.Advance(200);
    EXPECT_FALSE(rig.com.comOpen());
}

// A second command on the already open port neither opens it again nor purges its output, so both
// adjust commands reach the radio.
TEST(clsCmcZqf3Sequence, ReopeningTheOpenPortKeepsQueuedOutput)
{
    LinkRig rig;
    rig.seq.easySendE8NoAnswer("093541");
    const int purgesAfterOpen = rig.port.outputPurges;
    rig.seq.easySendE8NoAnswer("0A3541");  // the next command reopens the port at once
    EXPECT_EQ(rig.port.outputPurges, purgesAfterOpen);
    EXPECT_EQ(rig.port.opens, 1);
    EXPECT_EQ(rig.radio.Adjusts().size(), 2u);
}
