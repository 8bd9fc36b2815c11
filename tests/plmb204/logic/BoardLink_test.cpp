/*
 * Tests the board link engine against simulated boards on an in-memory line, in virtual time,
 * parameterised by product number. The fixture makes a SimBoard the line's far end, opens a port
 * at the product's line settings, and builds a BoardLink over that port and a CountingHost whose
 * cancel condition stops a stalled transfer. Test peers sit between host and board: LateBytesPeer
 * puts old echo bytes ahead of the board's answer, CannedPeer answers fixed bytes when the host's
 * bytes end with a trigger, and RecordingPeer logs each host byte with its virtual time. The wire
 * tests pin down the exact bytes and timing of establish, read, write and force initialisation.
 */
#include "logic/BoardLink.h"

#include "BoardLinkRig.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/SimBoard.h"
#include "testsupport/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plmb204;
using plmb204_test::CountingHost;
using plmb204_test::LineOf;
using plmb204_test::PatternImage;
using testsupport::MemoryLine;
using testsupport::SimBoard;

namespace {

// One product's board on an in-memory line, in virtual time.
class BoardLinkTest : public ::testing::TestWithParam<int> {
protected:
    // Members are built in declaration order, not in the order of this initialiser list, so clock_
    // and scoped_ exist before the line, the board and the port.
    BoardLinkTest() : board_(GetParam())
    {
        // The board becomes the line's far end; a test can attach a wrapping peer later, as the
        // late-echo test does.
        line_.Attach(&board_);
        port_ = line_.NewPort();
        port_->Open(1, LineOf(GetParam()));
        // The link keeps the port and the host it is given; link_ is declared last, so it is
        // destroyed before either of them.
        link_ = std::make_unique<BoardLink>(*port_, host_);
        // Gives the board known contents that ExpectImageHoldsBoard compares against.
        board_.FillPattern();
        // 600000 ms is ten minutes of virtual time, far more than any transfer here should need.
        CancelAfterMs(600000);  // a stalled transfer fails the test instead of hanging it
    }

    int Product() const { return GetParam(); }
    int LastWord() const { return plmb204::Product(GetParam()).lastWord; }

    // Cancels once this much virtual time has passed from now.
    void CancelAfterMs(uint32_t ms)
    {
        // The start is taken now, when the method is called, not when the condition is first
        // checked.
        const uint32_t start = clock_.TickMs();
        // Unsigned subtraction gives the right elapsed time even if the tick count wraps past
        // start. This replaces whatever cancel condition was set before.
        host_.cancelWhen = [this, start, ms] { return clock_.TickMs() - start >= ms; };
    }

    // Checks words 0 to LastWord inclusive; words past the board's range are left to each test.
    void ExpectImageHoldsBoard(const BoardImage& image)
    {
        for (int w = 0; w <= LastWord(); ++w) {
            // ASSERT inside a void helper returns only from the helper, so the calling test goes
            // on after a mismatch, with the failure recorded.
            ASSERT_EQ(image.Word(w), board_.Memory()[static_cast<size_t>(w)]) << "word " << w;
        }
    }

    // Virtual time starts at 1000 ms and moves only when the code under test or a test advances
    // it.
    testsupport::VirtualClock clock_{1000};
    // Declared ahead of the line, the port and the link, so it is built before them and destroyed
    // after them.
    platform::ScopedClock scoped_{clock_};
    MemoryLine line_;
    SimBoard board_;
    std::unique_ptr<platform::SerialPort> port_;
    CountingHost host_;
    std::unique_ptr<BoardLink> link_;
};

TEST_P(BoardLinkTest, EstablishReadThenWriteBack)
{
    ASSERT_EQ(link_->Establish(Product(), "60418"), EstablishResult::Established);
    EXPECT_TRUE(board_.Unlocked());

    BoardImage image;
    // Word LastWord + 1 is past the board's range; the read must leave it as set here.
    image.SetWord(LastWord() + 1, "1234");  // beyond what the board holds
    ASSERT_EQ(link_->Read(Product(), image), TransferResult::Complete);
    ExpectImageHoldsBoard(image);
    EXPECT_EQ(image.Word(LastWord() + 1), "1234");
    EXPECT_EQ(image.Word(0), plmb204::Product(Product()).marker);
    const bool vertex = plmb204::Product(Product()).protocol == BoardProtocol::Vertex;
    // Words 0 to LastWord are LastWord + 1 words; Vertex boards give one progress step fewer than
    // that on a read, the others one step per word.
    EXPECT_EQ(host_.steps, vertex ? LastWord() : LastWord() + 1);

    const BoardImage changed = PatternImage(Product(), 0x4242);
    // Reset so that only the write's progress steps are counted.
    host_.steps = 0;
    ASSERT_EQ(link_->Write(Product(), changed), TransferResult::Complete);
    ExpectImageHoldsBoard(changed);
    // Every word from 0 to LastWord was written, and each exactly once.
    EXPECT_EQ(board_.WordsWritten(), LastWord() + 1);
    EXPECT_EQ(host_.steps, LastWord() + 1);

    // The board took the whole write and is ready for the next command.
    BoardImage again;
    ASSERT_EQ(link_->Read(Product(), again), TransferResult::Complete);
    // Compared with the written image rather than board memory, so the write and the read that
    // follows must agree with each other.
    for (int w = 0; w <= LastWord(); ++w) ASSERT_EQ(again.Word(w), changed.Word(w));
}

TEST_P(BoardLinkTest, EstablishAgainOnAnOpenBoard)
{
    // The first establish unlocks the board; the second talks to a board that is already unlocked.
    ASSERT_EQ(link_->Establish(Product(), "60418"), EstablishResult::Established);
    EXPECT_EQ(link_->Establish(Product(), "60418"), EstablishResult::Established);
    BoardImage image;
    ASSERT_EQ(link_->Read(Product(), image), TransferResult::Complete);
    ExpectImageHoldsBoard(image);
}

TEST_P(BoardLinkTest, RepliesInOneBurstAreTakenOneByOne)
{
    // Unlocking the board directly skips Establish, so the read starts on a board already open.
    board_.Unlock();
    // With burst on, the board's replies can arrive together, and the link must split them into
    // words itself.
    board_.SetBurst(true);
    BoardImage image;
    ASSERT_EQ(link_->Read(Product(), image), TransferResult::Complete);
    ExpectImageHoldsBoard(image);
}

TEST_P(BoardLinkTest, StrayBytesAfterEveryReplyShiftNothing)
{
    // Non-hex bytes, and bytes no reply can end with.
    for (const std::string& stray : {std::string("ZQ?"), std::string("\x00\xFF ", 3)}) {
        // The second string holds a NUL, so it is built with an explicit length of 3; the trace
        // labels failures with the string.
        SCOPED_TRACE(testing::PrintToString(stray));
        // Each round starts from a locked board with fresh memory, since the previous round wrote
        // to it.
        board_.PowerCycle();
        board_.FillPattern();
        board_.SetStrayBytes(stray);
        ASSERT_EQ(link_->Establish(Product(), "60418"), EstablishResult::Established);

        BoardImage image;
        ASSERT_EQ(link_->Read(Product(), image), TransferResult::Complete);
        ExpectImageHoldsBoard(image);

        const BoardImage changed = PatternImage(Product(), 0x5A5A);
        ASSERT_EQ(link_->Write(Product(), changed), TransferResult::Complete);
        ExpectImageHoldsBoard(changed);
        BoardImage again;
        ASSERT_EQ(link_->Read(Product(), again), TransferResult::Complete);
        ExpectImageHoldsBoard(again);
        clock_.Advance(100);  // the last reply's stray bytes, before the next round
    }
}

TEST_P(BoardLinkTest, ReadOfAWordThatIsNotHexFailsAndChangesNothing)
{
    board_.Unlock();
    const BoardImage before = PatternImage(Product(), 3);
    // Each of these fails in a different way: non-hex letters and signs, a space, a prefix, and
    // only three digits after a sign.
    for (const char* bad : {"G?#!", "12 4", "0x12", "?12"}) {
        board_.SetWord(50, bad);
        BoardImage image = before;
        EXPECT_EQ(link_->Read(Product(), image), TransferResult::BadReply) << bad;
        // A failed read applies nothing, not even the words before word 50.
        EXPECT_EQ(image, before) << bad;
        clock_.Advance(10000);  // the board sends the rest of its words meanwhile
    }
    // Hex digits in either case are a word; the image keeps them upper-case.
    board_.SetWord(50, "abc9");
    BoardImage image = before;
    ASSERT_EQ(link_->Read(Product(), image), TransferResult::Complete);
    // Lower-case digits are accepted and stored upper-case.
    EXPECT_EQ(image.Word(50), "ABC9");
    // The word after the changed one still lines up with the board, so nothing shifted.
    EXPECT_EQ(image.Word(51), board_.Memory()[51]);
}

TEST_P(BoardLinkTest, WrongAccessCodeIsRefusedUntilPowerCycle)
{
    // The board expects 11111, so 60418 is the wrong code.
    board_.SetAccessCode("11111");
    EXPECT_EQ(link_->Establish(Product(), "60418"), EstablishResult::InvalidAccessCode);
    // Once refused, the board stays refused even for its right code until it is power-cycled.
    EXPECT_EQ(link_->Establish(Product(), "11111"), EstablishResult::InvalidAccessCode);
    EXPECT_FALSE(board_.Unlocked());
    board_.PowerCycle();
    EXPECT_EQ(link_->Establish(Product(), "11111"), EstablishResult::Established);
}

TEST_P(BoardLinkTest, SilentBoardFailsTheProbe)
{
    board_.SetSilent(true);
    EXPECT_EQ(link_->Establish(Product(), "60418"), EstablishResult::NoLink);
}

TEST_P(BoardLinkTest, BoardAtAnotherSpeedFailsTheProbe)
{
    platform::SerialSettings wrong = LineOf(Product());
    // Switches between 9600 and 4800, so the host speaks at a speed other than the board's.
    wrong.baud = wrong.baud == 9600 ? 4800 : 9600;
    ASSERT_TRUE(port_->Configure(wrong));
    EXPECT_EQ(link_->Establish(Product(), "60418"), EstablishResult::NoLink);
}

TEST_P(BoardLinkTest, SilentBoardReadWaitsForCancelAndChangesNothing)
{
    board_.Unlock();
    board_.SetSilent(true);
    const BoardImage before = PatternImage(Product(), 7);
    BoardImage image = before;
    // The only way out is the cancel after 60 s of virtual time, since a silent board never
    // answers.
    CancelAfterMs(60000);
    EXPECT_EQ(link_->Read(Product(), image), TransferResult::Cancelled);
    EXPECT_EQ(image, before);
    // More than 1000 event passes over 60 s shows the host was given events all along the wait.
    EXPECT_GT(host_.events, 1000);  // the window kept running while it waited
}

TEST_P(BoardLinkTest, CancelPartWayThroughARead)
{
    board_.Unlock();
    const BoardImage before;
    BoardImage image;
    // Cancels once 20 progress steps are done, part way through the read.
    host_.cancelWhen = [this] { return host_.steps >= 20; };
    EXPECT_EQ(link_->Read(Product(), image), TransferResult::Cancelled);
    // The image is still default-built: a cancelled read applies none of the words it got.
    EXPECT_EQ(image, before);
}

TEST_P(BoardLinkTest, DroppedReplyStallsUntilCancel)
{
    board_.Unlock();
    // The board never answers word 30, so the transfer waits until the cancel.
    board_.DropReplyTo(30);
    BoardImage image;
    CancelAfterMs(30000);
    EXPECT_EQ(link_->Read(Product(), image), TransferResult::Cancelled);
    EXPECT_EQ(image, BoardImage{});

    // After the power cycle the board must be unlocked again before the write.
    board_.PowerCycle();
    board_.Unlock();
    CancelAfterMs(30000);
    EXPECT_EQ(link_->Write(Product(), PatternImage(Product(), 1)), TransferResult::Cancelled);
    EXPECT_EQ(board_.WordsWritten(), 31);  // stopped waiting on the reply to word 30
}

TEST_P(BoardLinkTest, ForceInitialisationReachesTheBoard)
{
    board_.Unlock();
    // The board is unlocked directly, so the command goes out without an establish first.
    EXPECT_TRUE(link_->ForceInitialisation(Product()));
    clock_.Advance(100);
    EXPECT_EQ(board_.ForceInitCount(), 1);
}

TEST_P(BoardLinkTest, ClosedPortIsAPortError)
{
    port_->Close();
    BoardImage image;
    // A closed port shows up as NoLink from Establish, but as PortError from Read and Write.
    EXPECT_EQ(link_->Establish(Product(), "60418"), EstablishResult::NoLink);
    EXPECT_EQ(link_->Read(Product(), image), TransferResult::PortError);
    EXPECT_EQ(link_->Write(Product(), image), TransferResult::PortError);
    EXPECT_FALSE(link_->ForceInitialisation(Product()));
}

// Every product from 1 to 5, each test named after its product number.
INSTANTIATE_TEST_SUITE_P(Products, BoardLinkTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Product" + std::to_string(info.param);
                         });

// The framed boards sit on radios that echo every byte they hear; the Vertex
// boards echo by themselves.
class EchoingBoardLinkTest : public BoardLinkTest {
protected:
    // The board sends back every byte the host sends, ahead of its own answers.
    EchoingBoardLinkTest() { board_.SetEcho(true); }
};

TEST_P(EchoingBoardLinkTest, EstablishReadAndWrite)
{
    board_.SetAccessCode("13579");
    // The echo must not make a wrong code look accepted.
    EXPECT_EQ(link_->Establish(Product(), "60418"), EstablishResult::InvalidAccessCode);
    board_.PowerCycle();
    ASSERT_EQ(link_->Establish(Product(), "13579"), EstablishResult::Established);

    BoardImage image;
    ASSERT_EQ(link_->Read(Product(), image), TransferResult::Complete);
    ExpectImageHoldsBoard(image);
    const bool vertex = plmb204::Product(Product()).protocol == BoardProtocol::Vertex;
    // The same step counts as without echo: the echoed bytes are not taken as words.
    EXPECT_EQ(host_.steps, vertex ? LastWord() : LastWord() + 1);

    const BoardImage changed = PatternImage(Product(), 0x2121);
    ASSERT_EQ(link_->Write(Product(), changed), TransferResult::Complete);
    ExpectImageHoldsBoard(changed);
    EXPECT_EQ(board_.WordsWritten(), LastWord() + 1);

    BoardImage again;
    board_.SetStrayBytes("ZQ?");
    ASSERT_EQ(link_->Read(Product(), again), TransferResult::Complete);
    ExpectImageHoldsBoard(again);
}

// Puts bytes on the line ahead of the board's answer to the host's next
// command: the tail of an echo from an earlier exchange that came late, after
// the host had cleared its input.
class LateBytesPeer : public testsupport::SerialPeer {
public:
    // Wraps the real board; the late bytes go out once, only after the host has said something.
    LateBytesPeer(SerialPeer& board, std::string late) : board_(board), late_(std::move(late)) {}
    void FromHost(uint32_t nowMs, const uint8_t* data, int count) override
    {
        // Marks that the host has sent bytes, so the late bytes may now go out.
        heard_ = true;
        board_.FromHost(nowMs, data, count);
    }
    void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) override
    {
        if (heard_) {
            // The late bytes are put ahead of whatever the board sends in this same pass.
            out.insert(out.end(), late_.begin(), late_.end());
            // Cleared so that the late bytes are sent only once.
            late_.clear();
        }
        board_.ToHost(nowMs, out);
    }

private:
    SerialPeer& board_;
    std::string late_;
    bool heard_ = false;
};

TEST_P(EchoingBoardLinkTest, LateEchoOfTheCodeDoesNotSpoilTheFirstWord)
{
    // For Tyvo boards the late bytes are CR LF and the frame-end byte; for the others, the tail of
    // the echoed code 60418 with its CR.
    const bool tyvo = plmb204::Product(Product()).protocol == BoardProtocol::Tyvo;
    board_.Unlock();
    LateBytesPeer late(board_, tyvo ? std::string("\r\n\xFD") : std::string("18\r"));
    // The line now delivers host bytes to the wrapper, which passes them on to the board.
    line_.Attach(&late);
    BoardImage image;
    ASSERT_EQ(link_->Read(Product(), image), TransferResult::Complete);
    ExpectImageHoldsBoard(image);
}

// Product 1 is left out of the echo tests.
INSTANTIATE_TEST_SUITE_P(EchoingProducts, EchoingBoardLinkTest, ::testing::Values(2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Product" + std::to_string(info.param);
                         });

// A far end that answers fixed bytes once the host's bytes end with a trigger.
class CannedPeer : public testsupport::SerialPeer {
public:
    // Rules are kept in the order added; several can fire on the same byte.
    void On(const std::string& trigger, const std::string& reply) { rules_.push_back({trigger, reply}); }
    void FromHost(uint32_t, const uint8_t* data, int count) override
    {
        // The trigger check runs after each byte, so a trigger split across several host writes
        // still matches on its last byte.
        for (int i = 0; i < count; ++i) {
            heard_ += static_cast<char>(data[i]);
            for (const auto& [trigger, reply] : rules_) {
                // The heard text is never cleared, so a trigger matches each time it appears again
                // at the end.
                if (heard_.size() >= trigger.size() &&
                    heard_.compare(heard_.size() - trigger.size(), trigger.size(), trigger) == 0) {
                    pending_ += reply;
                }
            }
        }
    }
    void ToHost(uint32_t, std::vector<uint8_t>& out) override
    {
        // All pending reply bytes go to the host in one piece.
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }

private:
    std::vector<std::pair<std::string, std::string>> rules_;
    std::string heard_;
    std::string pending_;
};

// One establish exchange: a label, the product, the peer's trigger/reply rules and the result
// expected.
struct CannedCase {
    const char* what;
    int product;
    std::vector<std::pair<std::string, std::string>> rules;
    EstablishResult result;
};

TEST(BoardLinkReplies, EstablishJudgesTheRepliesExactly)
{
    // The plain boards' probe bytes, matched as the trigger for the probe reply.
    const std::string probe = "\xE5\x2C";
    const std::string code = "60418\r";
    const std::string tyvoProbe = BoardLink::TyvoFrame('\x00', "");
    const std::string tyvoCode = BoardLink::TyvoFrame('\x02', "60418\r\n");
    // A reply head for the case where the probe answer does not end with 31 FD.
    const std::string tyvoHead = "\xFE\xFE\xEF\xEE\xE8\x20\x24";
    // Every case sends the code 60418 (see the loop); a case with no rules gets no answer at all.
    const CannedCase cases[] = {
        {"Vertex probe answered by another byte first", 4, {{probe, "\x01\xE5\x2C\n\r"}, {code, "60418\r\n\r"}},
         EstablishResult::NoLink},
        {"Vertex code echoed without LF CR", 4, {{probe, "\xE5\x2C"}, {code, "60418\r"}},
         EstablishResult::InvalidAccessCode},
        {"Vertex code answered CR LF", 5, {{probe, "\xE5"}, {code, "60418\r\r\n"}},
         EstablishResult::InvalidAccessCode},
        {"Vertex accepted", 5, {{probe, "\xE5"}, {code, "60418\r\n\r"}}, EstablishResult::Established},
        {"Alinco silent", 1, {}, EstablishResult::NoLink},
        {"Alinco code unanswered", 1, {{probe, "?"}}, EstablishResult::InvalidAccessCode},
        {"Alinco any answer will do", 1, {{probe, "?"}, {code, "?"}}, EstablishResult::Established},
        {"Tyvo probe without 1 FD", 2, {{tyvoProbe, tyvoHead + "\x00\x00\x00\x30\xFD"}}, EstablishResult::NoLink},
        {"Tyvo code answered CR LF", 3,
         {{tyvoProbe, "\x31\xFD"}, {tyvoCode, std::string("\x02\x32\r\n\xFD")}},
         EstablishResult::InvalidAccessCode},
        {"Tyvo accepted", 3, {{tyvoProbe, "\x31\xFD"}, {tyvoCode, std::string("\x02\x32\n\r\xFD")}},
         EstablishResult::Established},
        {"Tyvo accepted, stray bytes after each frame", 2,
         {{tyvoProbe, "\x31\xFDZQ?"}, {tyvoCode, std::string("\x02\x32\n\r\xFD\x00\x01")}},
         EstablishResult::Established},
        {"Tyvo code refused, then bytes that end like acceptance", 2,
         {{tyvoProbe, "\x31\xFD"}, {tyvoCode, std::string("\x02\x30\n\r\xFD\x02\x32\n\r")}},
         EstablishResult::InvalidAccessCode},
        {"Vertex accepted, stray bytes after LF CR", 4, {{probe, "\xE5\x2C\n\rZQ?"}, {code, "60418\r\n\rZQ?"}},
         EstablishResult::Established},
    };
    // Each case gets its own clock, line and peer, so no bytes or time carry over from the case
    // before.
    for (const CannedCase& c : cases) {
        testsupport::VirtualClock clock;
        platform::ScopedClock scoped(clock);
        MemoryLine line;
        CannedPeer peer;
        for (const auto& [trigger, reply] : c.rules) peer.On(trigger, reply);
        line.Attach(&peer);
        auto port = line.NewPort();
        port->Open(1, LineOf(c.product));
        CountingHost host;
        EXPECT_EQ(BoardLink(*port, host).Establish(c.product, "60418"), c.result) << c.what;
    }
}

TEST(BoardLinkReplies, ExtraCharactersGoWithTheirWordAndTheNextWordIsKept)
{
    testsupport::VirtualClock clock;
    platform::ScopedClock scoped(clock);
    MemoryLine line;
    CannedPeer peer;
    // Word 0 is followed by extra text before its line end; the extra text must go with word 0 and
    // not become word 1.
    std::string stream = "00E5 extra\n\r";
    // Word w holds w × 3 in four hex digits, so word 1 is 0003 and word 98 is 294, or 0126.
    for (int w = 1; w <= 98; ++w) {
        char unit[16];
        std::snprintf(unit, sizeof unit, "%04X\n\r", w * 3);
        stream += unit;
    }
    peer.On("02\r", stream);  // the whole answer in one piece
    line.Attach(&peer);
    auto port = line.NewPort();
    port->Open(1, LineOf(1));
    CountingHost host;
    host.cancelWhen = [&clock] { return clock.TickMs() > 600000; };  // fail rather than hang
    BoardImage image;
    ASSERT_EQ(BoardLink(*port, host).Read(1, image), TransferResult::Complete);
    EXPECT_EQ(image.Word(0), "00E5");
    EXPECT_EQ(image.Word(1), "0003");
    EXPECT_EQ(image.Word(98), "0126");
}

TEST(BoardLinkReplies, TyvoFramesCarryTheTextUnchanged)
{
    // 17 bytes: seven head bytes, two zero bytes, the command byte, six bytes of text and the FD
    // end byte; the explicit length keeps the embedded zeros in the string.
    EXPECT_EQ(BoardLink::TyvoFrame('\x02', "0123\r\n"),
              std::string("\xFE\xFE\xEE\xEF\xE8\x20\x24\x00\x00\x02" "0123\r\n\xFD", 17));
}

// Records every byte the host puts on the line, with the virtual time it was
// written, and passes it on to the board.
class RecordingPeer : public testsupport::SerialPeer {
public:
    // Passes everything through to the board, in both directions, and keeps its own log of host
    // bytes.
    explicit RecordingPeer(SerialPeer& board) : board_(board) {}
    void FromHost(uint32_t nowMs, const uint8_t* data, int count) override
    {
        // Each byte is stored with the virtual time at which the host wrote it.
        for (int i = 0; i < count; ++i) sent.push_back({nowMs, static_cast<char>(data[i])});
        board_.FromHost(nowMs, data, count);
    }
    void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) override { board_.ToHost(nowMs, out); }
    // Passes the host's line settings on to the board unchanged.
    void HostSettings(const platform::SerialSettings& settings) override { board_.HostSettings(settings); }

    // The host's bytes in order, without their times.
    std::string Bytes() const
    {
        std::string bytes;
        for (const auto& s : sent) bytes += s.byte;
        return bytes;
    }
    // Times of the bytes, from the start of the operation.
    std::vector<uint32_t> Times(uint32_t start) const
    {
        std::vector<uint32_t> times;
        // Unsigned subtraction: every time in the log must be at or after start.
        for (const auto& s : sent) times.push_back(s.ms - start);
        return times;
    }

    struct Sent {
        uint32_t ms;
        char byte;
    };
    std::vector<Sent> sent;

private:
    SerialPeer& board_;
};

// Byte times of text written one byte at a time, 8 ms before each byte, from `from` on.
std::vector<uint32_t> Paced(uint32_t from, size_t count)
{
    // Paced(0, 2) gives 8 and 16: each byte 8 ms after the one before, the first 8 ms after from.
    std::vector<uint32_t> times;
    for (size_t i = 1; i <= count; ++i) times.push_back(from + 8 * static_cast<uint32_t>(i));
    return times;
}

std::vector<uint32_t> Joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b)
{
    // The first list followed by the second, for times made in two stretches.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the host puts on the line and when, for each protocol: the probe, the
// code and the commands byte for byte, one byte each 8 ms, with the pauses
// between the steps of the establish exchange.
TEST(BoardLinkWire, EstablishBytesAndPauses)
{
    // Probe frame: 7 head bytes, 2 zero bytes, the command byte and the end byte, 11 bytes in all.
    const std::string tyvoProbe = BoardLink::TyvoFrame('\x00', "");
    // Code frame: the same 11 bytes plus 7 bytes of text, 18 bytes in all.
    const std::string tyvoCode = BoardLink::TyvoFrame('\x02', "13579\r\n");
    struct Case {
        int product;
        std::string bytes;
        std::vector<uint32_t> times;
        uint32_t endMs;
    };
    // Probe, 250 ms, 250 ms, code, 250 ms; framed: probe, 200 ms, 100 ms, code, 200 ms.
    const std::vector<uint32_t> ascii = Joined(Paced(0, 2), Paced(16 + 500, 6));
    // Framed: 11 probe bytes at 8 to 88; 300 ms of pauses bring it to 388; the 18 code bytes at
    // 396 to 532; a last 200 ms gives 732.
    const std::vector<uint32_t> framed = Joined(Paced(0, 11), Paced(88 + 300, 18));
    const Case cases[] = {
        {1, "\xE5\x2C" "13579\r", ascii, 564 + 250},
        {2, tyvoProbe + tyvoCode, framed, 532 + 200},
        {3, tyvoProbe + tyvoCode, framed, 532 + 200},
        {4, "\xE5\x2C" "13579\r", ascii, 564 + 250},
        {5, "\xE5\x2C" "13579\r", ascii, 564 + 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("product " + std::to_string(c.product));
        // Virtual time starts at 5000, so times and the end are measured from 5000.
        testsupport::VirtualClock clock(5000);
        platform::ScopedClock scoped(clock);
        MemoryLine line;
        SimBoard board(c.product);
        board.SetAccessCode("13579");
        RecordingPeer peer(board);
        line.Attach(&peer);
        auto port = line.NewPort();
        port->Open(1, LineOf(c.product));
        CountingHost host;
        ASSERT_EQ(BoardLink(*port, host).Establish(c.product, "13579"), EstablishResult::Established);
        EXPECT_EQ(peer.Bytes(), c.bytes);
        EXPECT_EQ(peer.Times(5000), c.times);
        EXPECT_EQ(clock.TickMs() - 5000, c.endMs);
        EXPECT_EQ(host.events, static_cast<int>(c.bytes.size()));  // one pass of events per byte
    }
}

TEST(BoardLinkWire, CommandAndWordBytes)
{
    // Every product from 1 up to kProductCount, each with a fresh clock, line and board.
    for (int product = 1; product <= kProductCount; ++product) {
        SCOPED_TRACE("product " + std::to_string(product));
        const bool framed = plmb204::Product(product).protocol == BoardProtocol::Tyvo;
        const int lastWord = plmb204::Product(product).lastWord;
        testsupport::VirtualClock clock(5000);
        platform::ScopedClock scoped(clock);
        MemoryLine line;
        SimBoard board(product);
        board.Unlock();
        RecordingPeer peer(board);
        line.Attach(&peer);
        auto port = line.NewPort();
        port->Open(1, LineOf(product));
        CountingHost host;
        // 900000 ms of virtual time, enough for a full read and write, so a stall ends the test
        // instead of hanging it.
        host.cancelWhen = [&clock] { return clock.TickMs() > 900000; };  // fail rather than hang
        BoardLink link(*port, host);

        // Read: the command alone, paced.
        BoardImage image;
        uint32_t start = clock.TickMs();
        ASSERT_EQ(link.Read(product, image), TransferResult::Complete);
        // Only the command goes out on a read; the words come from the board.
        const std::string read = framed ? BoardLink::TyvoFrame('\x02', "02\r\n") : std::string("02\r");
        EXPECT_EQ(peer.Bytes(), read);
        // Even the framed read command goes out paced, byte by byte.
        EXPECT_EQ(peer.Times(start), Paced(0, read.size()));

        // Write: the command, then every word with its line end; paced for the
        // plain boards, one frame at a time for the framed ones, the first word
        // frame 100 ms after the command frame.
        clock.Advance(1000);
        peer.sent.clear();
        const BoardImage written = PatternImage(product, 0x3131);
        start = clock.TickMs();
        ASSERT_EQ(link.Write(product, written), TransferResult::Complete);
        std::string expected = framed ? BoardLink::TyvoFrame('\x02', "03\r\n") : std::string("03\r");
        for (int w = 0; w <= lastWord; ++w) {
            expected += framed ? BoardLink::TyvoFrame('\x02', written.Word(w) + "\r\n") : written.Word(w) + "\r";
        }
        EXPECT_EQ(peer.Bytes(), expected);
        const std::vector<uint32_t> times = peer.Times(start);
        if (framed) {
            const size_t command = BoardLink::TyvoFrame('\x02', "03\r\n").size();
            const size_t frame = BoardLink::TyvoFrame('\x02', "0000\r\n").size();
            // All bytes of the framed command share time 0: the frame is written at once.
            for (size_t i = 0; i < command; ++i) EXPECT_EQ(times[i], 0u);
            // The first word frame follows 100 ms after the command frame.
            EXPECT_EQ(times[command], 100u);
            for (size_t i = command; i < times.size(); ++i) {
                // Byte i belongs to word frame (i − command) / frame; with 17-byte frames, byte
                // command + 20 must share the time of byte command + 17, the first byte of its
                // frame.
                EXPECT_EQ(times[i], times[command + (i - command) / frame * frame]) << "byte " << i;
            }
        } else {
            // The plain command goes out at 8, 16 and 24 ms; after that each byte comes at least 8
            // ms after the one before.
            EXPECT_EQ(std::vector<uint32_t>(times.begin(), times.begin() + 3), Paced(0, 3));
            for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 8u) << "byte " << i;
        }

        // Force initialisation: the plain command for every board, paced.
        clock.Advance(1000);
        peer.sent.clear();
        start = clock.TickMs();
        ASSERT_TRUE(link.ForceInitialisation(product));
        // Even framed boards get the plain three-byte command, not a frame.
        EXPECT_EQ(peer.Bytes(), "01\r");
        EXPECT_EQ(peer.Times(start), Paced(0, 3));
    }
}

}  // namespace
