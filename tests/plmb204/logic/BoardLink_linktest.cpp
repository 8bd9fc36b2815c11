#include "logic/BoardLink.h"

#include "BoardLinkRig.h"
#include "platform/Clock.h"
#include "platform/TermiosSerialPort.h"
#include "testsupport/BriskClock.h"
#include "testsupport/PtyHarness.h"
#include "testsupport/SimBoard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace plmb204;
using plmb204_test::CountingHost;
using plmb204_test::LineOf;
using plmb204_test::PatternImage;

namespace {

class BoardLinkPtyTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty_.Ok()) << pty_.Error();
        pty_.MapPort(1);
        board_.FillPattern();
        pty_.Start(board_);
        ASSERT_TRUE(port_.Open(1, LineOf(GetParam())));
        // A stalled transfer fails the test after a while instead of hanging it.
        const uint32_t start = clock_.TickMs();
        host_.cancelWhen = [this, start] { return clock_.TickMs() - start > 60000; };
    }
    void TearDown() override
    {
        port_.Close();
        pty_.Stop();
    }

    int Product() const { return GetParam(); }
    int LastWord() const { return plmb204::Product(GetParam()).lastWord; }

    // The board gets every wait for its answer (250 ms for the ASCII boards,
    // 200 and 100 ms for the framed ones) whole, and its answer.
    static_assert(testsupport::BriskClock::IsAnswerWait(250) && testsupport::BriskClock::IsAnswerWait(200) &&
                  testsupport::BriskClock::IsAnswerWait(100));
    testsupport::SimBoard board_{GetParam()};
    testsupport::PtyHarness pty_;
    testsupport::BriskClock clock_{pty_};
    platform::ScopedClock scoped_{clock_};
    platform::TermiosSerialPort port_;
    CountingHost host_;
};

TEST_P(BoardLinkPtyTest, EstablishReadWriteAtTheProductsLineSettings)
{
    const auto line = pty_.HostSettings();
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, LineOf(Product()));

    BoardLink link(port_, host_);
    ASSERT_EQ(link.Establish(Product(), "60418"), EstablishResult::Established);

    BoardImage image;
    ASSERT_EQ(link.Read(Product(), image), TransferResult::Complete);
    pty_.WithPeer([&] {
        for (int w = 0; w <= LastWord(); ++w) {
            ASSERT_EQ(image.Word(w), board_.Memory()[static_cast<size_t>(w)]) << w;
        }
    });

    const BoardImage changed = PatternImage(Product(), 0x0F0F);
    ASSERT_EQ(link.Write(Product(), changed), TransferResult::Complete);
    pty_.WithPeer([&] {
        for (int w = 0; w <= LastWord(); ++w) {
            ASSERT_EQ(board_.Memory()[static_cast<size_t>(w)], changed.Word(w)) << w;
        }
    });

    // Three stray bytes after every reply, as they come off a real line.
    pty_.WithPeer([&] { board_.SetStrayBytes("ZQ?"); });
    BoardImage again;
    ASSERT_EQ(link.Read(Product(), again), TransferResult::Complete);
    pty_.WithPeer([&] {
        for (int w = 0; w <= LastWord(); ++w) {
            ASSERT_EQ(again.Word(w), board_.Memory()[static_cast<size_t>(w)]) << w;
        }
    });
}

// 4,800 baud and the Vertex protocol here; 9,600 baud runs end to end through
// the program (frmMain_linktest). Every product, fault and cancel is on the
// virtual clock (BoardLink_test).
INSTANTIATE_TEST_SUITE_P(Products, BoardLinkPtyTest, ::testing::Values(5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Product" + std::to_string(info.param);
                         });

}  // namespace
