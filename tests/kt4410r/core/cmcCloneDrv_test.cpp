/*
 * Exercises the clone engine cmcCloneDrv through CloneFixture, which pairs it with a simulated
 * radio, an in-memory line and a virtual clock, so every timeout here is measured in virtual
 * milliseconds rather than waited out. Identify, Read and Write each run the engine and return its
 * result code, leaving the image, identity, received map and finishing time in outcome. Faults
 * come either from radio.Fault() settings or from a frame hook that sees each frame the radio
 * receives before the radio does. Table-driven tests share one fixture across cases, so each case
 * resets outcome, and faults where used, before its run.
 */
#include "CloneFixture.h"

#include <string>

using Faults = testsupport::SimulatedRadio::Faults;

namespace {

// Narrows each int to its low eight bits, so table entries can be written as plain hex literals.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// A hook that answers one command with fixed bytes instead of the radio.
testsupport::SimulatedRadio::FrameHook AnswerWith(uint8_t command, std::vector<uint8_t> bytes)
{
    // The hook finds the command at index 3 of each frame the radio receives; returning true
    // claims the frame so the radio itself gives no answer, and false leaves the frame to the
    // radio as usual.
    return [command, bytes](testsupport::SimulatedRadio& radio, const std::vector<uint8_t>& frame) {
        if (frame[3] != command) {
            return false;
        }
        radio.SendBytes(bytes);
        return true;
    };
}

}  // namespace

// ---- identify ------------------------------------------------------------

TEST_F(CloneFixture, IdentifyGivesModelSubCodeAndTheEightyByteIdentity)
{
    ASSERT_EQ(Identify(), cmcCloneDrv::kOk);
    EXPECT_EQ(outcome.modelCode, 0x2926);
    EXPECT_EQ(outcome.subCode, 0x0100);
    ASSERT_EQ(outcome.identity.size(), 80u);
    EXPECT_EQ(outcome.identity[0], 80);
    EXPECT_EQ(std::string(outcome.identity.begin() + 58, outcome.identity.begin() + 62), "7D7F");
    EXPECT_EQ(radio.History().identifies, 1);
    EXPECT_EQ(line.Settings().baud, 9600);
}

TEST_F(CloneFixture, IdentifyAnswerChecks)
{
    // Each case replaces the radio's answer to E0 with raw bytes and states the result code, the
    // model code left in outcome and the identity length. The single 0x07 after the sub-code in
    // the second case is what gives it an identity of length 1.
    struct Case {
        const char* what;
        std::vector<uint8_t> answer;
        uint8_t error;
        int modelCode;
        size_t identityLength;
    } cases[] = {
        {"eight bytes", Bytes({0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x29, 0x26, 0x01, 0x00, 0xFD}), 0, 0x2926, 0},
        {"leading FE bytes collapse", Bytes({0xFE, 0xFE, 0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x29, 0x26, 0x01, 0x00, 0x07, 0xFD}), 0,
         0x2926, 1},
        {"noise before the frame", Bytes({0x00, 0x41, 0xFB, 0xFE, 0xEF, 0xEE, 0xE1, 0x29, 0x26, 0x01, 0x00, 0xFD}), 0, 0x2926,
         0},
        {"model not decimal", Bytes({0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x2A, 0x26, 0x01, 0x00, 0xFD}), 6, kModel, 0},
        {"sub-code not decimal", Bytes({0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x29, 0x26, 0x01, 0xA0, 0xFD}), 6, kModel, 0},
        {"too short", Bytes({0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x29, 0x26, 0x01, 0xFD}), 6, kModel, 0},
        {"wrong command", Bytes({0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x29, 0x26, 0x01, 0x00, 0xFD}), 6, kModel, 0},
        {"addresses swapped", Bytes({0xFE, 0xFE, 0xEE, 0xEF, 0xE1, 0x29, 0x26, 0x01, 0x00, 0xFD}), 6, kModel, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        radio.SetFrameHook(AnswerWith(0xE0, c.answer));
        // Resetting outcome keeps a rejected case from seeing the model code and identity of the
        // case before it.
        outcome = Outcome();
        EXPECT_EQ(Identify(), c.error);
        EXPECT_EQ(outcome.modelCode, c.modelCode);
        EXPECT_EQ(outcome.identity.size(), c.identityLength);
    }
}

TEST_F(CloneFixture, OverlongAnswerIsRejected)
{
    // Nine header bytes, 600 filler bytes and FD make a 610-byte answer, which must be refused
    // rather than taken as an identity.
    std::vector<uint8_t> answer = Bytes({0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x29, 0x26, 0x01, 0x00});
    answer.insert(answer.end(), 600, 0x11);
    answer.push_back(0xFD);
    radio.SetFrameHook(AnswerWith(0xE0, answer));
    EXPECT_EQ(Identify(), cmcCloneDrv::kBadFrame);
}

TEST_F(CloneFixture, IdentifyTimesOutOnTheVirtualClock)
{
    // Against a one-second answer timeout, a 900 ms delay still succeeds and 1100 ms fails; the
    // bounds after the loop check the failing run, which is the last one.
    struct Case {
        int delayMs;
        uint8_t error;
    } cases[] = {{900, cmcCloneDrv::kOk}, {1100, cmcCloneDrv::kNoAnswer}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delayMs);
        radio.SetAnswerDelayMs(c.delayMs);
        outcome = Outcome();
        EXPECT_EQ(Identify(), c.error);
    }
    // Open, the line settles, E0 and its echo, then one second.
    EXPECT_GE(outcome.at - start, 1000u + cmcCloneDrv::kSettleMs);
    EXPECT_LE(outcome.at - start, 1100u + cmcCloneDrv::kSettleMs);
}

TEST_F(CloneFixture, TheLineSettlesAfterEachOpeningWhileTheThreadRunsOn)
{
    // Each bracketed setting opens the port, so the line settles twice around the one frame before
    // the identify itself.
    drv->SetScript("(9600,N,8,1)FEFE EEEF E8 29260000 55 3030 FD(9600,N,8,1)");
    Begin();
    ASSERT_TRUE(drv->StartIdentify(Recorder(), nullptr));
    // Stepped by hand at one instant: the port opens and nothing blocks the
    // thread (the clock would move) or goes out before the line has settled.
    for (int i = 0; i < 5; ++i) {
        drv->OnTick();
    }
    // The tick count is unchanged: no OnTick call moved the virtual clock, so no step waited.
    EXPECT_EQ(clock.TickMs(), start);
    EXPECT_TRUE(line.IsOpen());
    EXPECT_TRUE(drv->Settling());
    EXPECT_EQ(radio.History().bytesReceived, 0);
    // Noise on the line while it settles (a radio changing its speed) is dropped.
    line.PeerWrite(Bytes({0x00, 0x80, 0xFD}));
    // Advancing exactly kSettleMs ends the settling, and the very next tick sends the script's
    // frame.
    clock.Advance(cmcCloneDrv::kSettleMs);
    drv->OnTick();
    EXPECT_FALSE(drv->Settling());
    EXPECT_GT(radio.History().bytesReceived, 0) << "the speed-switch frame goes out once the line has settled";
    Finish();
    EXPECT_EQ(outcome.error, cmcCloneDrv::kOk);
    // Only the script's frame reached the radio outside the clone exchange; the noise went toward
    // the engine, not the radio.
    EXPECT_EQ(radio.History().otherFrames.size(), 1u);
}

// ---- read ----------------------------------------------------------------

TEST_F(CloneFixture, FullReadGivesTheRadiosImageByteForByte)
{
    ASSERT_EQ(Read(Whole()), cmcCloneDrv::kOk);
    EXPECT_TRUE(outcome.image.Equals(RadioImage()));
    EXPECT_EQ(drv->FrameCount(), 2008);
    EXPECT_EQ(drv->DataBytes(), kImageSize);
    EXPECT_EQ(radio.History().framesSent, 2008);
    // received holds one bit per image byte, so kImageSize / 8 bytes that are all 0xFF mean every
    // byte arrived.
    EXPECT_EQ(outcome.received, std::vector<uint8_t>(kImageSize / 8, 0xFF));
    // The run took about as long as the line needs for 2,008 frames of 46 bytes.
    EXPECT_GT(outcome.at - start, 2008u * 46 * 10 * 1000 / 9600);
}

TEST_F(CloneFixture, ReadOfAnImageWithAShortLastBlock)
{
    // 0x7D70 is a multiple of 16, so 0x7D70 + 15 bytes end in a 15-byte block; the range's last
    // address is 0x7D70 + 14.
    radio.SetMemorySize(0x7D70 + 15);
    radio.FillPattern(3);
    drv->SetImageSize(0x7D70 + 15);
    ASSERT_EQ(Read({{0, 0x7D70 + 14}, {1, 0}}), cmcCloneDrv::kOk);
    EXPECT_TRUE(outcome.image.Equals(RadioImage()));
}

TEST_F(CloneFixture, ReadSurvivesGarbageBetweenFramesAndInputInSmallPieces)
{
    // Garbage between frames, together with a line that returns at most 7 bytes per read or a
    // radio that delivers at most 5 bytes at a time, forces frames to be split across many steps.
    struct Case {
        const char* what;
        int lineChunk;
        int radioBurst;
    } cases[] = {{"reads of at most 7 bytes", 7, 0}, {"deliveries of at most 5 bytes", 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        radio.Fault().garbage = Bytes({0x00, 0x13, 0xFB, 0x41});
        radio.Fault().burstBytes = c.radioBurst;
        line.SetReadChunk(c.lineChunk);
        radio.SetPacing(false);  // everything at once, so only the piece sizes split the frames
        ASSERT_EQ(Read(Whole()), cmcCloneDrv::kOk);
        EXPECT_TRUE(outcome.image.Equals(RadioImage()));
        // An identify right after the read must still give the full identity, which checks that
        // the read left no partial frame behind.
        EXPECT_EQ(Identify(), cmcCloneDrv::kOk);
        EXPECT_EQ(outcome.identity.size(), 80u);
    }
}

TEST_F(CloneFixture, ReadFaultsGiveTheirResultCodes)
{
    struct Case {
        const char* what;
        Faults faults;
        cmcRangeList ranges;
        uint8_t error;
    };
    // Builds a Faults value with one field changed, so each case names only the fault it injects.
    auto with = [](auto change) {
        Faults f;
        change(f);
        return f;
    };
    // Every range list closes with {1, 0}, whose start lies past its end. Asking for kImageSize -
    // 2 as the last address while the radio sends the whole image gives kOutsideRange, while a
    // range past the image end gives kIncomplete because no frame fills its last address.
    const Case cases[] = {
        {"checksum off by one", with([](Faults& f) { f.badChecksumFrame = 5; }), Whole(), cmcCloneDrv::kBadFrame},
        {"lower-case hex", with([](Faults& f) { f.lowerCaseFrame = 0; }), Whole(), cmcCloneDrv::kBadFrame},
        {"address past the image", with([](Faults& f) { f.wrongAddressFrame = 100; }), Whole(),
         cmcCloneDrv::kOutsideRange},
        {"a frame missing", with([](Faults& f) { f.missingFrame = 2007; }), Whole(), cmcCloneDrv::kIncomplete},
        {"count differs", with([](Faults& f) { f.countOffset = 1; }), Whole(), cmcCloneDrv::kCountDiffers},
        {"another maker", with([](Faults& f) { f.makerText = "Tyvo Ink."; }), Whole(), cmcCloneDrv::kBadFrame},
        {"maker text too long", with([](Faults& f) { f.makerText = "Tyvo Inc.."; }), Whole(), cmcCloneDrv::kBadFrame},
        {"radio stops", with([](Faults& f) { f.stopAfterFrames = 50; }), Whole(), cmcCloneDrv::kNoAnswer},
        {"radio silent", with([](Faults& f) { f.silent = true; }), Whole(), cmcCloneDrv::kNoAnswer},
        {"no echo", with([](Faults& f) { f.mute = true; }), Whole(), cmcCloneDrv::kEchoError},
        {"echo changed", with([](Faults& f) { f.echoMismatchByte = 14; }), Whole(), cmcCloneDrv::kEchoError},
        {"one byte more than asked", Faults(), {{0, kImageSize - 2}, {1, 0}}, cmcCloneDrv::kOutsideRange},
        {"range beyond the image", Faults(), {{0, kImageSize}, {1, 0}}, cmcCloneDrv::kIncomplete},
        {"two ranges covering all", Faults(), {{0, 0xFF}, {0x100, kImageSize - 1}, {1, 0}}, cmcCloneDrv::kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning the whole Faults value clears the previous case's fault as well as setting
        // this one.
        radio.Fault() = c.faults;
        outcome = Outcome();
        EXPECT_EQ(Read(c.ranges), c.error);
    }
}

TEST_F(CloneFixture, ReadTimesOutWhenOnlyNoiseArrives)
{
    // Five seconds of bytes that never make a frame: only accepted frames
    // count as progress, so the read gives up one timeout after E2.
    radio.SetFrameHook(AnswerWith(0xE2, std::vector<uint8_t>(4800, 0x00)));
    EXPECT_EQ(Read(Whole()), cmcCloneDrv::kNoAnswer);
    // One timeout after E2 lands well under 1500 ms, far short of the five seconds of noise.
    EXPECT_LT(outcome.at - start, 1500u);
    // More than 500 bytes were taken off the line, so the engine kept reading the noise and did
    // not stall.
    EXPECT_GT(drv->BytesMoved(), 500);
}

TEST_F(CloneFixture, DataFrameChecks)
{
    // Each case answers E2 with one data frame, then E5 with count 01.
    auto frame = [](const std::string& text) {
        // The data frame carries its text between the E4 header and FD; the E5 end frame then
        // carries the maker text followed by the two-digit count 01.
        std::vector<uint8_t> out = Bytes({0xFE, 0xFE, 0xEF, 0xEE, 0xE4});
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0xFD);
        const std::string end = "Tyvo Inc.01";
        out.insert(out.end(), {0xFE, 0xFE, 0xEF, 0xEE, 0xE5});
        out.insert(out.end(), end.begin(), end.end());
        out.push_back(0xFD);
        return out;
    };
    // The checksum is the byte that brings the sum of address, length and data to a multiple of
    // 256: 0x01 + 0x20 + 0x10 = 0x31 gives 0xCF, 0x01 + 0x20 + 0x0F = 0x30 gives 0xD0, and 0x7D +
    // 0x70 + 0x10 = 0xFD gives 0x03. The length-mismatch case keeps a matching checksum, 0xCE for
    // 0x32, so only the length check can reject it.
    struct Case {
        const char* what;
        std::string text;
        uint8_t error;
    } cases[] = {
        {"sixteen zeros at 0120", "012010" + std::string(32, '0') + "CF", cmcCloneDrv::kOk},
        {"fifteen bytes", "01200F" + std::string(30, '0') + "D0", cmcCloneDrv::kOk},
        {"checksum off by one", "012010" + std::string(32, '0') + "D0", cmcCloneDrv::kBadFrame},
        {"odd number of digits", "012010" + std::string(31, '0') + "CF", cmcCloneDrv::kBadFrame},
        {"length byte disagrees", "012011" + std::string(32, '0') + "CE", cmcCloneDrv::kBadFrame},
        {"not a hex digit", "012010G" + std::string(31, '0') + "CF", cmcCloneDrv::kBadFrame},
        {"past the image", "7D7010" + std::string(32, '0') + "03", cmcCloneDrv::kOutsideRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        radio.SetFrameHook(AnswerWith(0xE2, frame(c.text)));
        outcome = Outcome();
        // With the image size at 0x7D70, a frame addressed 0x7D70 starts just past the last byte.
        drv->SetImageSize(0x7D70);
        EXPECT_TRUE(drv->StartRead(nullptr, Recorder(), nullptr));
        Finish();
        EXPECT_EQ(outcome.error, c.error);
        if (c.error == cmcCloneDrv::kOk) {
            EXPECT_EQ(outcome.image.GetByte(0x120), 0);
            // Frames of 16 or 15 bytes at 0x120 both end within 0x130, so received spans 0x130 / 8
            // = 38 bytes, and its byte for 0x120 to 0x127 is full.
            EXPECT_EQ(outcome.received.size(), 0x130u / 8);
            EXPECT_EQ(outcome.received[0x120 / 8], 0xFF);
        }
    }
}

TEST_F(CloneFixture, EndFrameCountIsTheFrameCountModulo256)
{
    // 125 blocks: 0x7D, as the radio sends it.
    radio.SetMemorySize(125 * 16);
    radio.FillPattern();
    drv->SetImageSize(125 * 16);
    ASSERT_EQ(Read({{0, 125 * 16 - 1}, {1, 0}}), cmcCloneDrv::kOk);
    EXPECT_EQ(drv->FrameCount(), 125);

    radio.Fault().countOffset = -1;  // "7C"
    // One less than the true count must fail the end check even though every data frame arrived.
    EXPECT_EQ(Read({{0, 125 * 16 - 1}, {1, 0}}), cmcCloneDrv::kCountDiffers);
}

// ---- write ---------------------------------------------------------------

TEST_F(CloneFixture, FullWriteLeavesTheRadiosMemoryEqualToTheImage)
{
    // The radio starts from its own pattern, so any byte the write missed would fail the
    // comparison.
    radio.FillPattern(0x5A);
    cmcEeprom image;
    image.Resize(kImageSize);
    for (int a = 0; a < kImageSize; ++a) {
        // Mixing in a >> 7 keeps addresses 256 apart from holding the same byte, as with 0 and
        // 256, which get 0x00 and 0x02.
        image.SetByte(a, static_cast<uint8_t>(a ^ (a >> 7)));
    }
    drv->SetTimeout(2000);
    // The first acknowledgement gets 20 seconds and every later wait gets 2 seconds.
    drv->SetAckTimeout(20000);
    ASSERT_EQ(Write(image, Whole()), cmcCloneDrv::kOk);
    EXPECT_TRUE(RadioImage().Equals(image));
    EXPECT_EQ(drv->FrameCount(), 2008);
    EXPECT_EQ(radio.History().framesStored, 2008);
    // One acknowledgement after E3, plus one for every eight frames: 2008 / 8 = 251.
    EXPECT_EQ(radio.History().acks, 1 + 251);
    // The end frame's count is 2008 mod 256 = 216 = 0xD8, sent as the two characters D and 8.
    EXPECT_EQ(radio.History().lastEndCount, Bytes({'D', '8'}));
    EXPECT_EQ(radio.History().refusals, 0);
    EXPECT_EQ(radio.History().collisions, 0) << "the engine never talks over the radio";
}

TEST_F(CloneFixture, AnAcknowledgementSendsTheNextFramesInTheSameStep)
{
    // 0x200 bytes make 32 frames, so more acknowledgement points lie ahead once the first is
    // reached.
    const cmcRangeList ranges{{0, 0x1FF}, {1, 0}};
    cmcEeprom image;
    image.Resize(kImageSize);
    image.Fill(0x5A);
    Begin();
    ASSERT_TRUE(drv->StartWrite(image, ranges, Recorder(), nullptr));
    ASSERT_TRUE(host.RunUntil([&] { return drv->StateNumber() == cmcCloneDrv::kWaitAck; }, 10000));
    const int frames = drv->FrameCount();
    // Stepped by hand: the step that takes the radio's FB also hands over
    // the next eight frames.
    while (drv->StateNumber() == cmcCloneDrv::kWaitAck && drv->FrameCount() == frames) {
        clock.Advance(10);
        drv->OnTick();
    }
    // The count jumps by eight in that single step, and the engine is back to waiting for the next
    // acknowledgement.
    EXPECT_EQ(drv->FrameCount(), frames + 8);
    EXPECT_EQ(drv->StateNumber(), cmcCloneDrv::kWaitAck);
    Finish();
    EXPECT_EQ(outcome.error, cmcCloneDrv::kOk);
    for (int a = 0; a <= 0x1FF; ++a) {
        ASSERT_EQ(radio.Memory()[static_cast<size_t>(a)], 0x5A) << a;
    }
}

TEST_F(CloneFixture, WriteBlocksStopAtSixteenByteBoundariesAndRangeEnds)
{
    std::vector<int> blockSizes;
    // Characters 8 and 9 are the hex length digits after the four address digits; returning false
    // lets the radio store the frame.
    radio.SetFrameHook([&blockSizes](testsupport::SimulatedRadio&, const std::vector<uint8_t>& frame) {
        if (frame[3] == 0xE4) {
            blockSizes.push_back(std::stoi(std::string(frame.begin() + 8, frame.begin() + 10), nullptr, 16));
        }
        return false;
    });
    const std::vector<uint8_t> before = radio.Memory();
    cmcEeprom image;
    image.Resize(kImageSize);
    image.Fill(0xA5);
    ASSERT_EQ(Write(image, {{0x0005, 0x0017}, {0x0100, 0x0100}, {1, 0}}), cmcCloneDrv::kOk);
    // 0x05 to 0x0F is 11 bytes up to the 16-byte boundary, 0x10 to 0x17 is the remaining 8, and
    // 0x100 is a single byte.
    EXPECT_EQ(blockSizes, (std::vector<int>{11, 8, 1}));
    // Every byte outside the ranges keeps the value it had before the write.
    for (int a = 0; a < 0x200; ++a) {
        const bool written = (a >= 0x05 && a <= 0x17) || a == 0x100;
        EXPECT_EQ(radio.Memory()[a], written ? 0xA5 : before[a]) << a;
    }
}

TEST_F(CloneFixture, WriteFaultsGiveTheirResultCodes)
{
    struct Case {
        const char* what;
        Faults faults;
        uint8_t error;
    };
    auto with = [](auto change) {
        Faults f;
        change(f);
        return f;
    };
    // Each run writes 0x400 bytes in 64 frames, enough for the indexed faults to fall within it.
    const Case cases[] = {
        {"refusal in place of an acknowledgement", with([](Faults& f) { f.refuseAck = 3; }), cmcCloneDrv::kBadFrame},
        {"refusal after E3", with([](Faults& f) { f.refuseAck = 0; }), cmcCloneDrv::kBadFrame},
        {"acknowledgement never comes", with([](Faults& f) { f.missingAck = 2; }), cmcCloneDrv::kNoAnswer},
        {"end not confirmed", with([](Faults& f) { f.endStatus = 0x01; }), cmcCloneDrv::kNotConfirmed},
        {"echo changed in the data", with([](Faults& f) { f.echoMismatchByte = 300; }), cmcCloneDrv::kEchoError},
        {"silent radio", with([](Faults& f) { f.silent = true; }), cmcCloneDrv::kNoAnswer},
    };
    cmcEeprom image;
    image.Resize(kImageSize);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        radio.Fault() = c.faults;
        outcome = Outcome();
        EXPECT_EQ(Write(image, {{0, 0x3FF}, {1, 0}}), c.error);
    }
}

TEST_F(CloneFixture, AcknowledgementTimeoutsOnTheVirtualClock)
{
    // The first acknowledgement has its own timeout; the later ones the default.
    struct Case {
        // A 1500 ms answer delay passes only when both the first-acknowledgement timeout and the
        // default are longer; shortening either one alone fails the run.
        int ackTimeout;
        int defaultTimeout;
        int delayMs;
        uint8_t error;
    } cases[] = {
        {20000, 2000, 1500, cmcCloneDrv::kOk},
        {1000, 2000, 1500, cmcCloneDrv::kNoAnswer},
        {20000, 1000, 1500, cmcCloneDrv::kNoAnswer},
    };
    cmcEeprom image;
    image.Resize(kImageSize);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ackTimeout << "/" << c.defaultTimeout);
        drv->SetAckTimeout(c.ackTimeout);
        drv->SetTimeout(c.defaultTimeout);
        radio.SetAnswerDelayMs(c.delayMs);
        outcome = Outcome();
        EXPECT_EQ(Write(image, {{0, 0xFF}, {1, 0}}), c.error);
    }
}

TEST_F(CloneFixture, WriteWaitsOutAPortThatDoesNotTakeItsBytesForAWhile)
{
    // The port holds its output for 300 ms once the data has begun. Frames
    // must neither pile up nor slip past an acknowledgement point meanwhile:
    // the engine sends again only after the radio's FB. Without the echo (a
    // two-wire cable) nothing else holds the writer back.
    struct Case {
        bool echo;
    } cases[] = {{true}, {false}};
    // The timer lifts the hold 300 ms after it is armed; it is created once and reused by both
    // cases.
    auto release = host.CreateTimer([this] { line.HoldOutput(false); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echo ? "echo" : "no echo");
        radio.SetEcho(c.echo);
        // The echo check follows the cable: with no echo expected, only the acknowledgements pace
        // the engine.
        drv->SetEchoCheck(c.echo);
        const int storedBefore = radio.History().framesStored;
        const int acksBefore = radio.History().acks;
        radio.SetFrameHook([&](testsupport::SimulatedRadio&, const std::vector<uint8_t>& frame) {
            // The hold starts when a data frame reaches the radio after nine of this case's frames
            // were stored.
            if (frame[3] == 0xE4 && radio.History().framesStored - storedBefore == 9) {
                line.HoldOutput(true);
                release->SetPeriod(300);
                release->SetEnabled(true);
            }
            return false;
        });
        cmcEeprom image;
        image.Resize(kImageSize);
        // Different fills let the second case prove that its own bytes reached memory.
        image.Fill(c.echo ? 0x3C : 0xC3);
        ASSERT_EQ(Write(image, {{0, 0x7FF}, {1, 0}}), cmcCloneDrv::kOk);
        // Disabling the timer keeps its periodic release from firing into the next case.
        release->SetEnabled(false);
        // 0x800 bytes are 128 frames, acknowledged once after E3 and once for every eight frames:
        // 128 / 8 = 16.
        EXPECT_EQ(radio.History().framesStored - storedBefore, 128);
        EXPECT_EQ(radio.History().acks - acksBefore, 1 + 16);
        EXPECT_EQ(radio.History().collisions, 0);
        EXPECT_EQ(radio.Memory()[0x7FF], c.echo ? 0x3C : 0xC3);
    }
}

TEST_F(CloneFixture, WriteRangeOutsideTheImageFailsTheRunInsteadOfTheProgram)
{
    cmcEeprom image;
    image.Resize(0x100);
    // The first list ends one byte past the 0x100-byte image; the second has a range starting at
    // -16.
    const cmcRangeList bad[] = {
        {{0, 0x100}, {1, 0}},
        {{0, 0x0F}, {-16, 0x0F}, {1, 0}},
    };
    for (const auto& ranges : bad) {
        outcome = Outcome();
        EXPECT_EQ(Write(image, ranges), cmcCloneDrv::kOutsideRange);
    }
    EXPECT_EQ(radio.History().writes, 0) << "nothing was sent";
}

// ---- timeouts ------------------------------------------------------------

// Each wait of a run has its own timeout: the radio takes the frame that starts
// the wait and then stays silent, and the run fails that long after the frame.
TEST_F(CloneFixture, EachWaitEndsAfterItsOwnTimeout)
{
    struct Case {
        const char* what;
        int kind;            // 1 identify, 2 read, 3 write
        uint8_t silentAfter;  // the command the radio does not answer
        uint32_t timeoutMs;
    };
    // The expected waits are 1000 ms for the answers to E0 and E2, the acknowledgement timeout set
    // just below for E3, and 2000 ms for the answer to E5.
    const Case cases[] = {
        {"identify answer", 1, 0xE0, 1000},
        {"data after the read request", 2, 0xE2, 1000},
        {"first acknowledgement", 3, 0xE3, 20000},
        {"end answer", 3, 0xE5, 2000},
    };
    cmcEeprom image;
    image.Resize(kImageSize);
    const cmcRangeList ranges{{0, 0x7F}, {1, 0}};
    drv->SetAckTimeout(20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t silentFrom = 0;
        // Swallowing the chosen command and noting when it arrived marks the moment the silence
        // begins.
        radio.SetFrameHook([&](testsupport::SimulatedRadio&, const std::vector<uint8_t>& frame) {
            if (frame[3] != c.silentAfter) {
                return false;
            }
            silentFrom = clock.TickMs();
            return true;
        });
        const uint8_t error = c.kind == 1 ? Identify() : (c.kind == 2 ? Read(ranges) : Write(image, ranges));
        EXPECT_EQ(error, cmcCloneDrv::kNoAnswer);
        // A zero time would mean the command never reached the radio, which would leave the bounds
        // without meaning.
        ASSERT_NE(silentFrom, 0u);
        // The echo of the frame's last byte and one step may come on top.
        EXPECT_GE(outcome.at - silentFrom, c.timeoutMs);
        EXPECT_LE(outcome.at - silentFrom, c.timeoutMs + 30);
    }
}

// A line that gives nothing back fails the speed switch on its first frame:
// while more of the script remains, one script step timeout after the line
// has settled; after the script's last element, one default timeout.
TEST_F(CloneFixture, ALineWithoutEchoFailsTheScriptAfterItsStepTimeout)
{
    // Written as hex pairs, this frame is 13 bytes long, which is what the final check counts for
    // each run.
    const std::string e8 = "FEFE EEEF E8 29260000 55 3030 FD";
    struct Case {
        std::string script;
        uint32_t timeoutMs;
    };
    // The first script still has a setting after the frame, so its 1000 ms step timeout applies;
    // the second ends with the frame, so the 2000 ms default set below applies.
    const Case cases[] = {
        {"(9600,N,8,1)" + e8 + "(9600,N,8,1)", 1000},
        {"(9600,N,8,1)" + e8, 2000},
    };
    drv->SetTimeout(2000);
    // With the radio muted, the line gives back no echo of the script's frame.
    radio.Fault().mute = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        drv->SetScript(c.script);
        EXPECT_EQ(Identify(), cmcCloneDrv::kEchoError);
        EXPECT_GE(outcome.at - start, cmcCloneDrv::kSettleMs + c.timeoutMs);
        EXPECT_LE(outcome.at - start, cmcCloneDrv::kSettleMs + c.timeoutMs + 30);
    }
    EXPECT_EQ(radio.History().bytesReceived, 2 * 13) << "one speed-switch frame a run, nothing after it";
}

// ---- port, script and lifecycle ------------------------------------------

TEST_F(CloneFixture, PortFailuresEndTheRunWithTheirCodes)
{
    // Each of these three runs fails at the port: port 3, a setting text with three fields, and a
    // three-field setting inside the script.
    drv->SetPort(3, "9600,N,8,1");
    EXPECT_EQ(Identify(), cmcCloneDrv::kPortError);

    drv->SetPort(1, "9600,N,8");
    EXPECT_EQ(Identify(), cmcCloneDrv::kPortError);

    drv->SetPort(1, "9600,N,8,1");
    drv->SetScript("(38400,N,8)FEFE");
    EXPECT_EQ(Identify(), cmcCloneDrv::kPortError);

    // A line that takes only three bytes per write gives the run a failed write instead of a port
    // error.
    line.SetWriteLimit(3);
    EXPECT_EQ(Identify(), cmcCloneDrv::kWriteFailed);
}

TEST_F(CloneFixture, SpeedSwitchScriptRunsBeforeTheRun)
{
    const std::string fe20(40, 'F');
    std::string fes;
    for (int i = 0; i < 20; ++i) {
        fes += "FE";
    }
    // Script steps at 38400, 9600 and 9600 baud each open the port, and the run itself then
    // reopens it at the port's own 38400.
    drv->SetScript("(38400,N,8,1)" + fes + " EEEF E8 29260000 01 3237 FD" + "(9600,N,8,1)FEFE EEEF E8 29260000 55 3030 FD" +
                   "(9600,N,8,1)" + fes + " EEEF E8 29260000 01 3039 FD");
    drv->SetPort(1, "38400,N,8,1");
    drv->SetPreamble(48);
    ASSERT_EQ(Read(Whole()), cmcCloneDrv::kOk);
    std::vector<int> bauds;
    for (const auto& s : line.SettingsHistory()) {
        bauds.push_back(s.baud);
    }
    EXPECT_EQ(bauds, (std::vector<int>{38400, 9600, 9600, 38400}));
    ASSERT_EQ(radio.History().otherFrames.size(), 3u);
    // However many FE bytes lead a frame in the script, the radio records it with a single FE in
    // front.
    EXPECT_EQ(radio.History().otherFrames[0], Bytes({0xFE, 0xEE, 0xEF, 0xE8, 0x29, 0x26, 0, 0, 0x01, '2', '7'}));
    EXPECT_EQ(radio.History().otherFrames[1], Bytes({0xFE, 0xEE, 0xEF, 0xE8, 0x29, 0x26, 0, 0, 0x55, '0', '0'}));
    EXPECT_TRUE(outcome.image.Equals(RadioImage()));
}

TEST_F(CloneFixture, APortThatNeverDrainsStillEndsTheRunOnceWithTheFirstError)
{
    // E0 never leaves the port, so its echo never comes: error 4, and the
    // closing state gives up waiting for the port rather than looping.
    line.HoldOutput(true);
    EXPECT_EQ(Identify(), cmcCloneDrv::kEchoError);
    // The run ends well within three seconds instead of waiting on the port without end.
    EXPECT_LT(outcome.at - start, 3000u);
}

TEST_F(CloneFixture, CallbackMayStartTheNextRunAndBusyEnginesRefuse)
{
    const cmcRangeList ranges = Whole();
    std::vector<uint8_t> errors;
    auto readDone = [&](void*, dst_CDrv_Result& result) { errors.push_back(result.error); };
    // The identify's callback gets the user pointer given here and starts the read from inside the
    // callback.
    ASSERT_TRUE(drv->StartIdentify(
        [&](void* user, dst_CDrv_Result& result) {
            EXPECT_EQ(user, &errors);
            errors.push_back(result.error);
            EXPECT_TRUE(drv->StartRead(&ranges, readDone, nullptr));
        },
        &errors));
    // While the identify runs, all three start calls are refused.
    EXPECT_FALSE(drv->StartIdentify(readDone, nullptr));
    EXPECT_FALSE(drv->StartRead(&ranges, readDone, nullptr));
    EXPECT_FALSE(drv->StartWrite(cmcEeprom(), ranges, readDone, nullptr));
    ASSERT_TRUE(host.RunUntil([&] { return errors.size() == 2; }, 400000));
    // Running 1000 ms more shows that no further callback arrives and that the engine stays idle.
    host.Advance(1000);
    EXPECT_EQ(errors, Bytes({0, 0}));
    EXPECT_FALSE(drv->IsBusy());
}
