/*
 * Drives the main window against a simulated board reached through a pseudo-terminal. SetUp loads
 * the board with a known configuration and starts the pump. The single test then runs link setup,
 * read, save, edit, write and a product change in that order, since each step relies on the state
 * the previous one left. Board memory is read only inside WithPeer, so the pump is not touching it
 * meanwhile.
 */
#include "qt/frmMain.h"

#include "BoardGuiRig.h"
#include "logic/BoardDataFile.h"
#include "logic/BoardFormMapping.h"
#include "platform/Clock.h"
#include "qt/frmTransfer.h"
#include "testsupport/BriskClock.h"
#include "testsupport/PtyHarness.h"
#include "testsupport/SimBoard.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>

using namespace plmb204;
using plmb204_test::BoardGuiTest;

namespace {

class ProgramOverPty : public BoardGuiTest {
protected:
    void SetUp() override
    {
        // Without a working pseudo-terminal nothing below can run, so the fixture stops here and
        // reports why.
        ASSERT_TRUE(pty_.Ok()) << pty_.Error();
        pty_.MapPort(1);
        // The board holds a configuration the form can show and write back unchanged.
        BoardForm form;
        form.primaryCode = "2468";
        form.systemTone = "114.8hz   2";
        form.groupCodes[4] = "0505";
        form.groupAlpha[4] = "DISPATCH";
        form.speedDials[0] = "911";
        form.locks[0] = true;
        form.speedAlpha[0] = "HELP";
        form.dtmfMic = true;
        BoardImage words;
        words.SetWord(16, "0000");
        words.SetWord(179, "1234");
        // ReadGUI turns the form into words on top of the two preset ones and must report no
        // error; every word is then copied into the simulated board.
        ASSERT_EQ(ReadGUI(form, 4, words), std::nullopt);
        for (int w = 0; w < board_.WordCount(); ++w) board_.SetWord(w, words.Word(w));
        pty_.Start(board_);
    }
    void TearDown() override { pty_.Stop(); }

    std::vector<std::string> BoardMemory()
    {
        std::vector<std::string> memory;
        pty_.WithPeer([&] { memory = board_.Memory(); });
        return memory;
    }

    // The board gets every wait for its answer (250 ms) whole, and its answer.
    static_assert(testsupport::BriskClock::IsAnswerWait(250));
    // Members are built in this order, so the clock sees a constructed harness and the scoped
    // clock is removed before either of them is destroyed.
    testsupport::SimBoard board_{4};
    testsupport::PtyHarness pty_;
    testsupport::BriskClock clock_{pty_};
    platform::ScopedClock scoped_{clock_};
};

TEST_F(ProgramOverPty, EstablishReadSaveEditWriteAndChangeProduct)
{
    // The second line is the product, as the change to 5 below shows; 4 matches the board's 4.
    WriteFile("Config.ini", "1\r\n4\r\n");
    frmMain window;
    window.show();
    ASSERT_TRUE(window.Port().IsOpen());
    ASSERT_EQ(pty_.HostSettings(), platform::SerialSettings::Parse("9600,n,8,2"));

    window.mnuEstablishLink_Click();
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    pty_.WithPeer([&] { EXPECT_TRUE(board_.Unlocked()); });

    window.mnuOperRead_Click();
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(window.PrimaryCode->text(), "2468");
    // The name comes back padded with leading spaces to ten characters.
    EXPECT_EQ(window.GroupAlpha[4]->text(), "  DISPATCH");
    EXPECT_TRUE(window.chkLock[0]->isChecked());
    EXPECT_EQ(window.transfer->ProgressBar1->maximum(), 250);
    const std::vector<std::string> memory = BoardMemory();

    // Replacing the chooser keeps the save from opening a dialog and puts the file at
    // Path("board.qk2").
    window.SetFileChooser([this](bool, const QString&) { return QString::fromStdString(Path("board.qk2")); });
    window.mnuFileSaveAs_Click();
    std::string expected;
    for (const std::string& word : memory) expected += "\"" + word + "\"\r\n";
    expected += "\"FFFF\"\r\n";
    EXPECT_EQ(ReadFile("board.qk2"), expected);

    window.SecondaryCode->setText("1357");
    window.GroupAlpha[2]->setText("ENGINE 7");
    window.mnuOperWrite_Click();
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    // The expected image starts from what was read and applies the edited form, so words the form
    // does not cover must come back unchanged.
    BoardImage fromForm = window.boardImage;
    ASSERT_EQ(ReadGUI(window.FormValues(), 4, fromForm), std::nullopt);
    const std::vector<std::string> written = BoardMemory();
    for (int w = 0; w < 250; ++w) EXPECT_EQ(written[static_cast<size_t>(w)], fromForm.Word(w)) << w;
    EXPECT_EQ(written[8], "0103");
    EXPECT_EQ(written[110], "3E47");  // Vertex "EN"

    window.mnuProduct_Click(5);
    EXPECT_EQ(ReadFile("Config.ini"), "1\r\n5\r\n");
    EXPECT_TRUE(window.Port().IsOpen());
    const auto line = pty_.HostSettings();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->baud, 4800);
    EXPECT_EQ(line->stopBits, 2);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
