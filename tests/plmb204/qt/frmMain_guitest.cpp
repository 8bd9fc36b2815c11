/*
 * Drives the main window through its menu handlers and widgets in-process. A memory serial line, a
 * simulated board and virtual time stand between the window and any hardware or real waiting. The
 * fixture puts the clock and a serial-port factory for the memory line in place before each window
 * is built. It also replaces the file dialog with a chooser that returns chosen_, so a test sets
 * chosen_ and then calls a menu handler. Message boxes are scripted and recorded. Each test checks
 * the exact captions and texts shown, together with Config.ini, saved files, board memory and
 * widget state.
 */
#include "qt/frmMain.h"

#include "BoardGuiRig.h"
#include "logic/BoardDataFile.h"
#include "logic/BoardFormMapping.h"
#include "qt/frmAbout.h"
#include "qt/frmEstablish.h"
#include "qt/frmTransfer.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/SimBoard.h"
#include "testsupport/VirtualClock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QKeyEvent>
#include <QTimer>

#include <filesystem>

using namespace plmb204;
using plmb204_test::BoardGuiTest;

namespace {

// Expected whenever the link cannot be used: a port that will not open, a board that goes away
// mid-read, or a reply word that is not hex.
const char* const kCommLinkError =
    "Communications Error: Unable to Establish Communications Link with Logic Board.\r\n"
    "Please check Power and Serial Cable connections.\r\nAlso verify Product and Serial Port Menu items.";

class frmMainTest : public BoardGuiTest {
protected:
    // The memory line offers port 1 unless a test sets another, so opening any other port fails.
    frmMainTest() { line_.SetPortNumber(1); }

    std::unique_ptr<frmMain> Start()
    {
        // Built only after the fixture members exist, so the window's port comes from the memory
        // line's factory and its time from clock_.
        auto window = std::make_unique<frmMain>();
        // The chooser ignores both arguments and returns chosen_ as it stands at the time of the
        // call. An empty chosen_ leaves the image as it was and shows no message.
        window->SetFileChooser([this](bool, const QString&) { return chosen_; });
        return window;
    }

    // A data file holding the form's values for the product, with a primary code to recognise.
    std::string FileFor(int product, const std::string& primaryCode)
    {
        BoardForm form;
        form.primaryCode = primaryCode;
        form.groupAlpha[0] = "FIRE";
        BoardImage image;
        // ReadGUI returns nullopt when it accepts the form; a message here fails the test at this
        // point.
        EXPECT_EQ(ReadGUI(form, product, image), std::nullopt);
        return FormatBoardFile(image);
    }

    testsupport::VirtualClock clock_{5000};
    // Members are built in declaration order, so clock_ exists before scoped_ refers to it and is
    // destroyed after it.
    platform::ScopedClock scoped_{clock_};
    testsupport::MemoryLine line_;
    // Placed after line_ for the same reason: the factory comes from line_ and must not outlive
    // it.
    platform::ScopedSerialPortFactory factory_{line_.Factory()};
    // What the file chooser hands back; empty until a test sets it.
    QString chosen_;
};

TEST_F(frmMainTest, ProductTable)
{
    struct Row {
        int product;
        const char* label;
        const char* settings;
        bool dtmfMic;
        bool others;
        bool tags;
    };
    // Per product: the menu label, the line settings the port must use, and which optional
    // controls are enabled. Group codes and speed dials are enabled for all products.
    const Row rows[] = {
        {1, "EJ-39D", "4800,n,8,2", false, false, false}, {2, "MB-192", "9600,n,8,2", false, false, false},
        {3, "MB-204", "9600,n,8,2", false, true, true},   {4, "VT-60", "9600,n,8,2", true, true, true},
        {5, "VTP-50", "4800,n,8,2", false, false, false},
    };
    auto window = Start();
    // Both frames are switched on first, so the enabled states checked below depend on the product
    // alone.
    window->chkFleetDispatch->setChecked(true);
    window->chkMemorySpeed->setChecked(true);
    for (const Row& row : rows) {
        window->mnuProduct_Click(row.product);
        SCOPED_TRACE(row.label);
        EXPECT_EQ(window->CurrentProduct(), row.product);
        EXPECT_EQ(window->SettingsText(), row.settings);
        EXPECT_EQ(window->lblProduct->text().toStdString(), row.label);
        EXPECT_EQ(window->chkDTMFMic->isEnabled(), row.dtmfMic);
        for (QWidget* w : std::initializer_list<QWidget*>{window->chkVoiceEncryption, window->chkRoaming,
                                                          window->chkANI, window->cmbMandown, window->lblMandown}) {
            EXPECT_EQ(w->isEnabled(), row.others) << w->metaObject()->className();
        }
        EXPECT_TRUE(window->GroupCode[0]->isEnabled());
        EXPECT_TRUE(window->SpeedDial[13]->isEnabled());
        EXPECT_EQ(window->GroupAlpha[15]->isEnabled(), row.tags);
        EXPECT_EQ(window->SpeedAlpha[0]->isEnabled(), row.tags);
        EXPECT_EQ(window->chkLock[0]->isEnabled(), row.tags);
        EXPECT_EQ(window->lblLockHeader->isEnabled(), row.tags);
        // The open port follows the product's line settings.
        EXPECT_TRUE(window->Port().IsOpen());
        // Each product change reopens the port with that product's line settings.
        EXPECT_EQ(line_.Settings().ToString(), row.settings);
        // Each product change rewrites Config.ini with the current port and the new product.
        EXPECT_EQ(ReadFile("Config.ini"), "1\r\n" + std::to_string(row.product) + "\r\n");
        int checked = 0;
        // The product menu items are checked from index 1 to 5; exactly one must be ticked.
        for (int i = 1; i <= 5; ++i) checked += window->mnuProduct[static_cast<size_t>(i)]->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, 1);
    }
    EXPECT_TRUE(boxes_.History().empty());
}

TEST_F(frmMainTest, FrameBoxesSwitchTheirFrames)
{
    auto window = Start();
    window->mnuProduct_Click(4);
    window->chkFleetDispatch->click();  // designed on: now off
    // With fleet dispatch off, the group codes, their tags and the group header are disabled.
    EXPECT_FALSE(window->GroupCode[3]->isEnabled());
    EXPECT_FALSE(window->GroupAlpha[3]->isEnabled());
    EXPECT_FALSE(window->lblGroupCodeHeader->isEnabled());
    window->chkMemorySpeed->click();
    // With memory speed off, the speed dials and the turbo header are disabled.
    EXPECT_FALSE(window->SpeedDial[3]->isEnabled());
    EXPECT_FALSE(window->lblTurboHeader->isEnabled());
    // Fleet dispatch on again re-enables the group fields; the speed frame stays off.
    window->chkFleetDispatch->click();
    EXPECT_TRUE(window->GroupCode[3]->isEnabled());
    EXPECT_TRUE(window->GroupAlpha[3]->isEnabled());
}

TEST_F(frmMainTest, StartUpFollowsTheSettingsFile)
{
    line_.SetPortNumber(2);
    // Port 2 and product 5; the memory line offers port 2, so the open succeeds.
    WriteFile("Config.ini", "2\r\n5\r\n");
    auto window = Start();
    EXPECT_EQ(window->PortNumber(), 2);
    EXPECT_TRUE(window->mnuSerialConfig[2]->isChecked());
    EXPECT_EQ(window->Label7->text(), "COM2:");
    EXPECT_EQ(window->CurrentProduct(), 5);
    EXPECT_EQ(window->lblProduct->text(), "VTP-50");
    EXPECT_TRUE(window->Port().IsOpen());
    // Product 5 opens the port at 4800 baud.
    EXPECT_EQ(line_.Settings().ToString(), "4800,n,8,2");
    EXPECT_EQ(ReadFile("Config.ini"), "2\r\n5\r\n");  // start-up only reads it
}

TEST_F(frmMainTest, StartUpFallbacks)
{
    // Missing file (null), port 0 and unreadable text. Each starts on port 1; the product is 4
    // where the file gives it and 3 otherwise.
    const std::pair<const char*, int> cases[] = {{nullptr, 3}, {"0\r\n4\r\n", 4}, {"garbage", 3}};
    for (const auto& [text, product] : cases) {
        // Removed before every case, so a file written for the previous case cannot carry over.
        std::filesystem::remove(Path("Config.ini"));
        if (text) WriteFile("Config.ini", text);
        auto window = Start();
        EXPECT_EQ(window->PortNumber(), 1) << (text ? text : "missing");
        EXPECT_TRUE(window->mnuSerialConfig[1]->isChecked());
        EXPECT_EQ(window->Label7->text(), "COM1:");
        EXPECT_EQ(window->CurrentProduct(), product);
    }
    EXPECT_TRUE(boxes_.History().empty());
}

TEST_F(frmMainTest, StartUpOpensAPortPastTheMenu)
{
    // Port 7 has no menu entry; the memory line is set to offer it so the open can succeed.
    line_.SetPortNumber(7);
    WriteFile("Config.ini", "7\r\n3\r\n");
    auto window = Start();
    EXPECT_EQ(window->PortNumber(), 7);
    EXPECT_TRUE(window->Port().IsOpen());
    // None of the four serial items is ticked, while the label and the open port still follow the
    // file.
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(window->mnuSerialConfig[static_cast<size_t>(i)]->isChecked()) << i;
    EXPECT_EQ(window->Label7->text(), "COM7:");
    // A product change keeps the port in the file.
    window->mnuProduct_Click(4);
    EXPECT_TRUE(window->Port().IsOpen());
    EXPECT_EQ(ReadFile("Config.ini"), "7\r\n4\r\n");
    EXPECT_TRUE(boxes_.History().empty());
}

TEST_F(frmMainTest, StartUpFromAPortLineAlone)
{
    line_.SetPortNumber(3);
    // Only a port line, with no line ending; the product falls back to 3.
    WriteFile("Config.ini", "3");
    auto window = Start();
    EXPECT_EQ(window->PortNumber(), 3);
    EXPECT_TRUE(window->Port().IsOpen());
    EXPECT_TRUE(window->mnuSerialConfig[3]->isChecked());
    EXPECT_EQ(window->CurrentProduct(), 3);
    EXPECT_EQ(ReadFile("Config.ini"), "3");  // start-up only reads it
}

TEST_F(frmMainTest, DefaultFileLoadsForTheTyvoBoardsOnly)
{
    // One default file, made for product 3, is offered to every product in turn.
    WriteFile(kDefaultBoardFile, FileFor(3, "4321"));
    for (int product : {1, 2, 3, 4, 5}) {
        WriteFile("Config.ini", "1\r\n" + std::to_string(product) + "\r\n");
        auto window = Start();
        // Only products 2 and 3 load the default file at start. For the others the primary code
        // stays empty and the image carries no marker.
        const bool tyvo = product == 2 || product == 3;
        EXPECT_EQ(window->PrimaryCode->text(), tyvo ? "4321" : "") << product;
        EXPECT_EQ(window->boardImage.HasMarker(), tyvo) << product;
        EXPECT_EQ(window->ProgAccessCode->text(), "60418");  // the designed form where nothing is loaded
    }
}

TEST_F(frmMainTest, OpenFile)
{
    WriteFile("Config.ini", "1\r\n4\r\n");
    auto window = Start();
    const BoardImage before = window->boardImage;

    // An empty choice changes nothing and shows no message.
    chosen_ = "";
    window->mnuFileOpen_Click();
    EXPECT_EQ(window->boardImage, before);
    EXPECT_TRUE(boxes_.History().empty());

    // A two-word file is refused with a warning and the image is kept as it was.
    WriteFile("bad.qk2", "\"0000\"\r\n\"1234\"\r\n");
    chosen_ = QString::fromStdString(Path("bad.qk2"));
    window->mnuFileOpen_Click();
    EXPECT_EQ(window->boardImage, before);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error Message: Invalid Corvalink File"});
    EXPECT_EQ(boxes_.History().back().icon, platform::MsgIcon::Warning);

    // A valid file fills the form. The tag is padded on the left to ten characters, six spaces
    // before FIRE, and no new message appears.
    WriteFile("good.qk2", FileFor(4, "0815"));
    chosen_ = QString::fromStdString(Path("good.qk2"));
    window->mnuFileOpen_Click();
    EXPECT_EQ(window->PrimaryCode->text(), "0815");
    EXPECT_EQ(window->GroupAlpha[0]->text(), "      FIRE");
    EXPECT_EQ(boxes_.History().size(), 1u);
}

TEST_F(frmMainTest, SystemIdPastTheListIsShownNotReplaced)
{
    WriteFile("Config.ini", "1\r\n3\r\n");
    auto window = Start();
    // Index 7 is chosen first, to show that loading a file replaces it.
    window->cmbSystemID->setCurrentIndex(7);
    BoardImage image;
    ASSERT_EQ(ParseBoardFile(FileFor(3, "0815"), image, true), DataFileStatus::Ok);
    // Word 12 drives the system ID: hex 0040 is shown as 64, past the 0 to 31 list, and hex 001F
    // as 31.
    image.SetWord(12, "0040");
    WriteFile("far.qk2", FormatBoardFile(image));
    image.SetWord(12, "001F");
    WriteFile("near.qk2", FormatBoardFile(image));

    chosen_ = QString::fromStdString(Path("far.qk2"));
    window->mnuFileOpen_Click();
    // The combo shows 64 although its list ends at 31.
    EXPECT_EQ(window->cmbSystemID->currentText(), "64");
    chosen_ = QString::fromStdString(Path("saved.qk2"));
    window->mnuFileSaveAs_Click();  // not the 7 chosen before
    // Saving names the field and its range, and writes no file.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error Message: System ID Number: choose a number from 0 to 31."});
    EXPECT_FALSE(std::filesystem::exists(Path("saved.qk2")));

    chosen_ = QString::fromStdString(Path("near.qk2"));
    window->mnuFileOpen_Click();
    EXPECT_EQ(window->cmbSystemID->currentText(), "31");
    // After loading 31, the combo holds only its 32 designed entries again.
    EXPECT_EQ(window->cmbSystemID->count(), 32);  // the list as designed again
}

TEST_F(frmMainTest, FileWithoutItemsIsRefusedAndKeepsTheLocks)
{
    WriteFile("Config.ini", "1\r\n4\r\n");
    auto window = Start();
    BoardForm form;
    form.primaryCode = "0815";
    form.speedDials[0] = "555";
    form.locks[0] = true;
    BoardImage image;
    image.SetWord(16, "0000");  // radio kill clear, so the file is its own save
    // Builds a product-4 image with one speed dial and its lock set.
    ASSERT_EQ(ReadGUI(form, 4, image), std::nullopt);
    WriteFile("locked.qk2", FormatBoardFile(image));
    chosen_ = QString::fromStdString(Path("locked.qk2"));
    window->mnuFileOpen_Click();
    // The lock comes from the loaded file and is the state that must survive the refused files
    // below.
    ASSERT_TRUE(window->chkLock[0]->isChecked());
    const BoardImage before = window->boardImage;

    // An empty file and a file of blank lines both count as invalid. The image, the lock and the
    // speed dial stay as loaded.
    for (const char* empty : {"", "\r\n\r\n"}) {
        WriteFile("empty.qk2", empty);
        chosen_ = QString::fromStdString(Path("empty.qk2"));
        boxes_.ClearHistory();
        window->mnuFileOpen_Click();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Error Message: Invalid Corvalink File"});
        EXPECT_EQ(window->boardImage, before);
        EXPECT_TRUE(window->chkLock[0]->isChecked());
        EXPECT_EQ(window->SpeedDial[0]->text(), "555");
    }

    chosen_ = QString::fromStdString(Path("saved.qk2"));
    window->mnuFileSaveAs_Click();
    // Save As writes the loaded image, so the file comes back byte for byte.
    EXPECT_EQ(ReadFile("saved.qk2"), FormatBoardFile(image));  // "AFFF" and all
}

TEST_F(frmMainTest, SaveAs)
{
    WriteFile("Config.ini", "1\r\n4\r\n");
    auto window = Start();
    chosen_ = QString::fromStdString(Path("saved.qk2"));
    window->mnuFileSaveAs_Click();  // nothing read or loaded yet
    // With nothing read or loaded there is no valid image to save, so the invalid-file message
    // appears and no file is made.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error Message: Invalid Corvalink File"});
    EXPECT_FALSE(std::filesystem::exists(Path("saved.qk2")));

    WriteFile("good.qk2", FileFor(4, "0815"));
    chosen_ = QString::fromStdString(Path("good.qk2"));
    window->mnuFileOpen_Click();
    window->SpeedDial[2]->setText("5551234");
    // A name with no extension is saved with .qk2 added.
    chosen_ = QString::fromStdString(Path("saved"));
    window->mnuFileSaveAs_Click();
    const std::string saved = ReadFile("saved.qk2");
    EXPECT_EQ(saved, FormatBoardFile(window->boardImage));
    // 5551234 has seven digits and is padded on the left with F to eight, giving the words F555
    // and 1234.
    EXPECT_NE(saved.find("\"F555\"\r\n\"1234\"\r\n"), std::string::npos);

    window->PrimaryCode->setText("12");  // half typed: refused, file kept
    window->mnuFileSaveAs_Click();
    EXPECT_EQ(Shown().back(), "Error Message: Primary Code - ESN: enter four digits, or leave the field empty.");
    // The refusal leaves the earlier saved file exactly as it was.
    EXPECT_EQ(ReadFile("saved.qk2"), saved);
}

// A tag character the board cannot show is named as the user typed it, also
// when it is not ASCII; nothing is saved.
TEST_F(frmMainTest, TagRefusalNamesTheCharacterTyped)
{
    WriteFile("Config.ini", "1\r\n4\r\n");
    WriteFile("good.qk2", FileFor(4, "0815"));
    auto window = Start();
    chosen_ = QString::fromStdString(Path("good.qk2"));
    window->mnuFileOpen_Click();
    QLineEdit* tag = window->GroupAlpha[2];
    tag->clear();
    tag->setFocus();
    // Each character is sent as a key press so the field's own input handling runs. Lower-case
    // letters come out in upper case and the accented letter is kept.
    for (QChar c : QString::fromUtf8("h\u00e9llo")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(tag, &press);
    }
    ASSERT_EQ(tag->text().toStdString(), "H\u00e9LLO");
    chosen_ = QString::fromStdString(Path("tagged.qk2"));
    window->mnuFileSaveAs_Click();
    // The message names the tag by its 1-based number (index 2 is Tag 3) and quotes the character
    // as the user typed it.
    EXPECT_EQ(Shown(), std::vector<std::string>{
                           "Error Message: Group Alpha Tag 3: the character \"\u00e9\" cannot be shown by this board."});
    EXPECT_FALSE(std::filesystem::exists(Path("tagged.qk2")));
}

// Save As over a file that may not be written keeps the file and says why.
TEST_F(frmMainTest, SaveAsOverAReadOnlyFileSaysSo)
{
    namespace fs = std::filesystem;
    WriteFile("Config.ini", "1\r\n4\r\n");
    WriteFile("good.qk2", FileFor(4, "0815"));
    WriteFile("locked.qk2", FileFor(4, "4711"));
    // Read-only for owner and group, so the save is refused and the file keeps its contents.
    fs::permissions(Path("locked.qk2"), fs::perms::owner_read | fs::perms::group_read);
    const std::string locked = ReadFile("locked.qk2");
    auto window = Start();
    chosen_ = QString::fromStdString(Path("good.qk2"));
    window->mnuFileOpen_Click();
    chosen_ = QString::fromStdString(Path("locked.qk2"));
    window->mnuFileSaveAs_Click();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error Message: The file could not be saved: it is read-only."});
    EXPECT_EQ(ReadFile("locked.qk2"), locked);

    // A folder that is not there: no file to blame, the plain message.
    chosen_ = QString::fromStdString(Path("nowhere/board.qk2"));
    window->mnuFileSaveAs_Click();
    // A missing folder gives the general message rather than the read-only one.
    EXPECT_EQ(Shown().back(), "Error Message: The file could not be saved.");
}

TEST_F(frmMainTest, PortThatDoesNotOpen)
{
    WriteFile("Config.ini", "1\r\n3\r\n");
    auto window = Start();
    window->mnuSerialConfig_Click(3);  // only port 1 exists on this line
    EXPECT_EQ(Shown(), std::vector<std::string>{"Communications Error: Invalid Serial Port"});
    EXPECT_EQ(boxes_.History().back().icon, platform::MsgIcon::Error);
    // The refused port leaves port 1 ticked, open and stored in Config.ini.
    EXPECT_TRUE(window->mnuSerialConfig[1]->isChecked());
    EXPECT_FALSE(window->mnuSerialConfig[3]->isChecked());
    EXPECT_EQ(window->PortNumber(), 1);
    EXPECT_TRUE(window->Port().IsOpen());
    EXPECT_EQ(ReadFile("Config.ini"), "1\r\n3\r\n");

    // A product change that cannot reopen the port reports it and carries on.
    line_.SetOpenFails(true);
    window->mnuProduct_Click(1);
    EXPECT_EQ(Shown().back(), "Communications Error: Invalid Serial Port");
    // The product still changes even though the port could not be reopened.
    EXPECT_EQ(window->CurrentProduct(), 1);
    // Force Initialization and Read both report the link error, and the window is not left busy.
    window->mnuForce_Click();
    EXPECT_EQ(Shown().back(), kCommLinkError);
    window->mnuOperRead_Click();
    EXPECT_EQ(Shown().back(), kCommLinkError);
    EXPECT_FALSE(window->Busy());
}

TEST_F(frmMainTest, CancelledReadChangesNothingAndRestoresTheWindow)
{
    WriteFile("Config.ini", "1\r\n4\r\n");
    testsupport::SimBoard board(4);
    // The board is unlocked but silent, so the read can only end by the cancel below.
    board.Unlock();
    board.SetSilent(true);
    line_.Attach(&board);
    auto window = Start();
    window->PrimaryCode->setText("7777");
    const BoardImage before = window->boardImage;
    bool menusWhileBusy = true;
    bool fieldsWhileBusy = true;
    bool busyCursor = false;
    // Fires only while the read lets the event loop run. It records the busy state of the window
    // and then presses Cancel on the transfer dialog.
    QTimer::singleShot(50, [&] {
        menusWhileBusy = window->mnuClone->isEnabled() || window->mnuSerialMenu->isEnabled() ||
                         window->mnuProductMenu->isEnabled() || window->mnuFile->isEnabled();
        fieldsWhileBusy = window->PrimaryCode->isEnabled();
        busyCursor = QApplication::overrideCursor() != nullptr;
        EXPECT_TRUE(window->transfer->isVisible());
        EXPECT_EQ(window->transfer->Status(), "Reading Logic Board");
        window->transfer->cmdCancel->click();
    });
    window->mnuOperRead_Click();
    // During the read, the menus and fields were disabled and an override cursor was set.
    // Afterwards all of them are restored.
    EXPECT_FALSE(menusWhileBusy);
    EXPECT_FALSE(fieldsWhileBusy);
    EXPECT_TRUE(busyCursor);
    EXPECT_EQ(Shown(), std::vector<std::string>{
                           "Error Message: Data Transfer Cancelled...\r\nLogic Board Power must be re-cycled."});
    // The cancelled read leaves the image and the typed primary code untouched.
    EXPECT_EQ(window->boardImage, before);
    EXPECT_EQ(window->PrimaryCode->text(), "7777");
    EXPECT_NE(window->transfer->Status(), "Transfer Complete");
    EXPECT_FALSE(window->transfer->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->mnuClone->isEnabled());
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    EXPECT_FALSE(window->Busy());
}

TEST_F(frmMainTest, ReadAndWriteInVirtualTime)
{
    WriteFile("Config.ini", "1\r\n3\r\n");
    testsupport::SimBoard board(3);
    line_.Attach(&board);
    BoardForm form;
    form.primaryCode = "2468";
    form.speedDials[0] = "911";
    form.locks[0] = true;
    form.speedAlpha[0] = "HELP";
    BoardImage boardWords;
    boardWords.SetWord(16, "0000");
    // Builds the product-3 words that the board will hold: a primary code, one locked speed dial
    // and its tag.
    ASSERT_EQ(ReadGUI(form, 3, boardWords), std::nullopt);
    // Copies the words into the board up to the board's own word count.
    for (int w = 0; w < board.WordCount(); ++w) board.SetWord(w, boardWords.Word(w));

    auto window = Start();
    window->mnuEstablishLink_Click();
    // Establishing the link unlocks the simulated board before the read.
    EXPECT_TRUE(board.Unlocked());
    window->mnuOperRead_Click();
    EXPECT_TRUE(boxes_.History().empty());
    EXPECT_EQ(window->PrimaryCode->text(), "2468");
    EXPECT_EQ(window->SpeedDial[0]->text(), "911");
    EXPECT_TRUE(window->chkLock[0]->isChecked());
    // The tag read back is shown padded on the left to ten characters.
    EXPECT_EQ(window->SpeedAlpha[0]->text(), "      HELP");
    // A product-3 read ends with the progress bar at 250.
    EXPECT_EQ(window->transfer->ProgressBar1->value(), 250);

    window->SecondaryCode->setText("1357");
    window->mnuOperWrite_Click();
    // Secondary code 1357 is stored as two words holding two digits each: 0103 and 0507.
    EXPECT_EQ(board.Memory()[8], "0103");
    EXPECT_EQ(board.Memory()[9], "0507");
    EXPECT_EQ(board.Memory()[42], "AFFF");
    EXPECT_EQ(window->transfer->Status(), "Transfer Complete");
}

// Virtual time that notes what the windows showed during each pause of a second or more.
class WatchingClock : public platform::Clock {
public:
    uint32_t TickMs() override { return now_; }
    // Sleeps return at once and only advance now_. Each pause of 1000 ms or more records which
    // dialog was visible and the transfer status at that moment.
    void SleepMs(uint32_t ms) override
    {
        // window is null until the test sets it after Start, so pauses while the window is being
        // built are not recorded. Time still advances for them.
        if (ms >= 1000 && window) {
            pauses.push_back({ms, window->establish->isVisible(), window->transfer->isVisible(),
                              window->transfer->Status().toStdString()});
        }
        now_ += ms;
    }
    struct Pause {
        uint32_t ms;
        bool establishShown;
        bool transferShown;
        std::string status;
        // Defaulted equality lets whole lists of pauses be compared with EXPECT_EQ.
        bool operator==(const Pause&) const = default;
    };
    frmMain* window = nullptr;
    std::vector<Pause> pauses;

private:
    // Starts at 5000 ms, the same as the fixture's clock.
    uint32_t now_ = 5000;
};

TEST_F(frmMainTest, EveryProductEstablishesAndReadsWithItsDialogs)
{
    struct Row {
        int product;
        uint32_t exchangeMs;  // the probe and code exchange before the dialog
        int maximum;
        int steps;
    };
    // maximum is the progress bar's range and steps is where it stops. For products 4 and 5 it
    // stops one short of the maximum. Products 2 and 3 exchange in 732 ms, the others in 814 ms.
    const Row rows[] = {{1, 814, 99, 99}, {2, 732, 99, 99}, {3, 732, 250, 250}, {4, 814, 250, 249}, {5, 814, 99, 98}};
    for (const Row& row : rows) {
        SCOPED_TRACE("product " + std::to_string(row.product));
        WatchingClock clock;
        // This row's clock takes the place of the fixture's clock_ while scoped lives, so the
        // window built below runs on it.
        platform::ScopedClock scoped(clock);
        WriteFile("Config.ini", "1\r\n" + std::to_string(row.product) + "\r\n");
        testsupport::SimBoard board(row.product);
        board.FillPattern();
        line_.Attach(&board);
        auto window = Start();
        clock.window = window.get();
        EXPECT_EQ(window->establish->windowTitle(), "Communications Link");
        EXPECT_EQ(window->establish->Label1->text(), "Communications Link is Established");

        const uint32_t start = clock.TickMs();
        window->mnuEstablishLink_Click();
        // Establishing takes the exchange time plus an 1800 ms pause, for example 814 + 1800 =
        // 2614 ms for product 1.
        EXPECT_EQ(clock.TickMs() - start, row.exchangeMs + 1800);
        EXPECT_FALSE(window->establish->isVisible());
        window->mnuOperRead_Click();
        EXPECT_EQ(Shown(), std::vector<std::string>{});
        EXPECT_EQ(window->transfer->ProgressBar1->maximum(), row.maximum);
        EXPECT_EQ(window->transfer->ProgressBar1->value(), row.steps);
        EXPECT_FALSE(window->transfer->isVisible());
        // Exactly two long pauses happen: 1800 ms with the establish dialog up, then 1200 ms with
        // the transfer dialog showing Transfer Complete.
        const std::vector<WatchingClock::Pause> pauses{{1800, true, false, ""},
                                                       {1200, false, true, "Transfer Complete"}};
        EXPECT_EQ(clock.pauses, pauses);
        EXPECT_EQ(window->boardImage.Word(1), board.Memory()[1]);
        // The word at maximum - 1 (word 98 for product 1) must equal the board's last word, so the
        // read reached the end of the board's memory.
        EXPECT_EQ(window->boardImage.Word(row.maximum - 1), board.Memory().back());
        // Detaches this row's board before the next row attaches its own.
        line_.Attach(nullptr);
    }
}

TEST_F(frmMainTest, ReadOfAWordThatIsNotHexFailsAndChangesNothing)
{
    WriteFile("Config.ini", "1\r\n3\r\n");
    testsupport::SimBoard board(3);
    board.FillPattern();
    // Word 179 is made unreadable as hex; the rest of the board holds a valid pattern.
    board.SetWord(179, "G?#!");
    line_.Attach(&board);
    WriteFile("mine.qk2", FileFor(3, "7777"));
    auto window = Start();
    chosen_ = QString::fromStdString(Path("mine.qk2"));
    window->mnuFileOpen_Click();
    const BoardImage before = window->boardImage;
    window->mnuEstablishLink_Click();
    ASSERT_TRUE(board.Unlocked());

    window->mnuOperRead_Click();
    // One bad word fails the whole read with the link error. The loaded image and form stay as
    // they were.
    EXPECT_EQ(Shown(), std::vector<std::string>{kCommLinkError});
    EXPECT_EQ(window->boardImage, before);
    EXPECT_EQ(window->PrimaryCode->text(), "7777");
    EXPECT_FALSE(window->transfer->isVisible());
    EXPECT_FALSE(window->Busy());

    // Nothing of the failed read reaches a file: the save opens again.
    chosen_ = QString::fromStdString(Path("after.qk2"));
    window->mnuFileSaveAs_Click();
    BoardImage saved;
    ASSERT_EQ(ReadBoardFile(Path("after.qk2"), saved, true), DataFileStatus::Ok);
    EXPECT_EQ(saved.Word(179), before.Word(179));
    // The saved words come from the file loaded before the read.
    EXPECT_EQ(saved.Word(6), "0707");
    // The read failure is the only message; the save added none.
    EXPECT_EQ(boxes_.History().size(), 1u);
}

TEST_F(frmMainTest, LinkCommandsReportTheirFailures)
{
    WriteFile("Config.ini", "1\r\n5\r\n");
    testsupport::SimBoard board(5);
    // The board expects 11111 while the window sends its default access code, so establishing is
    // refused.
    board.SetAccessCode("11111");
    line_.Attach(&board);
    auto window = Start();

    window->mnuEstablishLink_Click();
    EXPECT_EQ(Shown().back(),
              "Communications Error: The Access Code entered is invalid.\r\nRe-cycle Power to Logic Board, and try again.");
    EXPECT_EQ(boxes_.History().back().icon, platform::MsgIcon::Error);

    // A half-typed field stops the write before anything reaches the board.
    board.PowerCycle();
    board.Unlock();
    // Two digits where four are needed.
    window->GroupCode[0]->setText("12");
    window->mnuOperWrite_Click();
    EXPECT_EQ(Shown().back(), "Error Message: Group Code 1: enter four digits, or leave the field empty.");
    EXPECT_EQ(board.WordsWritten(), 0);
    // Cleared so the later steps run with a valid form.
    window->GroupCode[0]->clear();

    // The device going away in the middle of a read ends it with the link error.
    const BoardImage before = window->boardImage;
    // The board stops answering, so the read keeps waiting until the port goes away.
    board.SetSilent(true);
    // Closes the port 30 ms into the silent read, as a removed device would.
    QTimer::singleShot(30, [&] { window->Port().Close(); });
    window->mnuOperRead_Click();
    // The board answers again for the Force Initialization step below.
    board.SetSilent(false);
    EXPECT_EQ(Shown().back(), kCommLinkError);
    EXPECT_EQ(window->boardImage, before);
    EXPECT_FALSE(window->transfer->isVisible());
    // The failed read restores the cursor and menus just as a cancel does.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->mnuFile->isEnabled());
    EXPECT_FALSE(window->Busy());

    // Force Initialization opens the port again by itself.
    window->mnuForce_Click();
    // Moves virtual time on by 100 ms before checking that the port is open and the board counted
    // one force-init.
    clock_.Advance(100);
    EXPECT_TRUE(window->Port().IsOpen());
    EXPECT_EQ(board.ForceInitCount(), 1);
}

TEST_F(frmMainTest, MenusCarryTheirCaptions)
{
    auto window = Start();
    // Lists a menu's title, then each action's text with "-" for a separator, so a whole menu is
    // compared in one check.
    const auto items = [](QMenu* menu) {
        std::vector<std::string> texts{menu->title().toStdString()};
        for (QAction* action : menu->actions()) texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return texts;
    };
    EXPECT_EQ(items(window->mnuFile),
              (std::vector<std::string>{"  &File  ", "&Open...", "&Save As...", "-", "&Print Screen", "-", "&Exit"}));
    EXPECT_EQ(items(window->mnuClone),
              (std::vector<std::string>{" &Clone  ", "Establish Comm Link to Logic Board", "-", "Read from Logic Board",
                                        "Write to Logic Board", "-", "Increment Primary Code", "Force Initialization"}));
    EXPECT_EQ(items(window->mnuProductMenu),
              (std::vector<std::string>{"  &Product  ", "Alinco EJ-39D", "Tyvo MB-192", "Tyvo MB-204 (3G)",
                                        "Vertex VT-60 (3G)", "Vertex VTP-50"}));
    EXPECT_EQ(items(window->mnuSerialMenu),
              (std::vector<std::string>{"  &Serial Port  ", "Select COM1:", "Select COM2:", "Select COM3:",
                                        "Select COM4:"}));
    EXPECT_EQ(window->windowTitle(), "PL-MB204 - 3G QUIL Logic Board Programmer");
}

TEST_F(frmMainTest, PrintScreenWithoutAPrinterWritesAPdf)
{
    // Skipped when a default printer exists, so the test never prints on paper.
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "a default printer exists; not printing on it from a test";
    }
    auto window = Start();
    window->show();
    window->mnuFilePrintScreen_Click();
    // Without a printer the screen goes to a PDF in the current folder. The size and header checks
    // show that a real PDF was written.
    const std::string pdf = ReadFile("PLMB204 Screen.pdf");
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
}

TEST_F(frmMainTest, FieldRoutines)
{
    auto window = Start();
    window->PrimaryCode->setText("0099");
    // Increment carries across digits and keeps four: 0099 becomes 0100.
    window->mnuIncrement_Click();
    EXPECT_EQ(window->PrimaryCode->text(), "0100");
    window->PrimaryCode->setText("9999");
    window->mnuIncrement_Click();
    // At 9999 the code is left as it is, and a message explains why.
    EXPECT_EQ(window->PrimaryCode->text(), "9999");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error Message: The Primary Code cannot go past 9999."});

    // An access code shorter than five digits is replaced with 60418 when editing finishes. A full
    // five-digit code is kept.
    window->ProgAccessCode->setText("123");
    emit window->ProgAccessCode->editingFinished();
    EXPECT_EQ(window->ProgAccessCode->text(), "60418");
    window->ProgAccessCode->setText("24680");
    emit window->ProgAccessCode->editingFinished();
    EXPECT_EQ(window->ProgAccessCode->text(), "24680");

    window->GroupAlpha[1]->setFocus();
    window->GroupAlpha[1]->clear();
    // Each character is inserted and textEdited is emitted after it, as typing would. The tag
    // comes out in upper case with the braces and the space kept.
    for (QChar c : QString("fire {a}")) {
        window->GroupAlpha[1]->insert(c);
        emit window->GroupAlpha[1]->textEdited(window->GroupAlpha[1]->text());
    }
    EXPECT_EQ(window->GroupAlpha[1]->text(), "FIRE {A}");
}

TEST_F(frmMainTest, SpeedDialWithHexLettersFromAFileCanBeEditedAndSaved)
{
    WriteFile("Config.ini", "1\r\n3\r\n");
    BoardImage image;
    ASSERT_EQ(ParseBoardFile(FileFor(3, "0815"), image, true), DataFileStatus::Ok);
    // Word 45 holds the first speed dial. F12B is shown as 12B, since the leading F pads the
    // number to a full word.
    image.SetWord(45, "F12B");
    WriteFile("dial.qk2", FormatBoardFile(image));
    auto window = Start();
    chosen_ = QString::fromStdString(Path("dial.qk2"));
    window->mnuFileOpen_Click();
    ASSERT_EQ(window->SpeedDial[0]->text(), "12B");

    window->SpeedDial[0]->setFocus();
    // Moves the cursor to the end without selecting, so the typed characters are appended.
    window->SpeedDial[0]->end(false);
    for (QChar c : QString("5e")) {
        window->SpeedDial[0]->insert(c);
        emit window->SpeedDial[0]->textEdited(window->SpeedDial[0]->text());
    }
    // The typed e is shown as E, so the dial keeps hex letters as well as digits.
    EXPECT_EQ(window->SpeedDial[0]->text(), "12B5E");
    chosen_ = QString::fromStdString(Path("again.qk2"));
    window->mnuFileSaveAs_Click();
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    // 12B5E is padded on the left with F to eight digits, FFF12B5E, and stored as the two words
    // FFF1 and 2B5E.
    EXPECT_NE(ReadFile("again.qk2").find("\"FFF1\"\r\n\"2B5E\"\r\n"), std::string::npos);
}

TEST_F(frmMainTest, AboutBoxCyclesItsLogos)
{
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "About Corvalink");
    EXPECT_EQ(about.Timer1->interval(), 1000);
    // Returns the index of the one visible logo, or -1 when zero or several are visible.
    const auto shown = [&] {
        int which = -1;
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            if (!about.Image1[i]->isHidden()) {
                which = i;
                ++count;
            }
        }
        return count == 1 ? which : -1;
    };
    std::vector<int> order{shown()};
    for (int step = 0; step < 4; ++step) {
        about.Timer1_Timer();
        order.push_back(shown());
    }
    // Logo 0 shows first. Each timer tick shows the next, wrapping from 2 back to 0.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(frmMainTest, ScreenshotShowsEveryFieldUnclipped)
{
    WriteFile("Config.ini", "1\r\n4\r\n");
    auto window = Start();
    // Every field gets its widest plausible text, W in tags and 8 in digit fields, so clipping
    // would show.
    BoardForm full;
    full.mandown = "Continuous";
    full.systemTone = "151.4hz   6";
    full.systemId = "31";
    full.primaryCode = "8888";
    full.secondaryCode = "8888";
    full.lowerBlockCode = "8888";
    full.upperBlockCode = "8888";
    full.accessCode = "88888";
    for (auto& c : full.groupCodes) c = "8888";
    for (auto& t : full.groupAlpha) t = "WWWWWWWWWW";
    for (auto& d : full.speedDials) d = "888888888888888";
    for (auto& t : full.speedAlpha) t = "WWWWWWWWWW";
    window->ShowFormValues(full);
    window->show();
    // Lets the shown window finish its layout before sizes are measured.
    QApplication::processEvents();

    const QRect area = window->rect();
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisible()) continue;
        const QRect box(edit->mapTo(window.get(), QPoint(0, 0)), edit->size());
        EXPECT_TRUE(area.contains(box)) << edit->text().toStdString();
        // room is the width minus both frame widths and 4 more pixels; the displayed text must fit
        // inside it.
        const int room = edit->width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->displayText()), room) << edit->text().toStdString();
    }
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        // Every combo, label and check box must be at least as large as its size hint.
        EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->currentText().toStdString();
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    }
    // The screenshot goes under the build tree's Testing/Temporary folder. More than 10000 bytes
    // shows that a real image was saved.
    const std::string folder = std::string(RS_BIN_DIR) + "/../Testing/Temporary";
    std::filesystem::create_directories(folder);
    const QString file = QString::fromStdString(folder + "/PLMB204_main.png");
    ASSERT_TRUE(window->grab().save(file));
    EXPECT_GT(std::filesystem::file_size(file.toStdString()), 10000u);
}

}  // namespace
