/*
 * Drives the main form offscreen through the program's own objects: most tests call Show first,
 * then act through the context's event bus, the main object's commands or the form's widgets, and
 * check the form, its menus, tree and panels, and the stored environment. Bus events, menu
 * triggers and events sent to widgets often take effect only once the Qt event loop runs, so the
 * tests call processEvents or Settle between acting and checking. Message boxes go through the
 * scripted boxes, which are answered in advance and record what was shown. The about-box test
 * alone builds its own box on the shared test application instead of using the form.
 */
#include "MainFormFixture.h"
#include "../MemorySettingsStore.h"
#include "app/indProgramContext.h"
#include "app/qt/TForm1.h"
#include "app/qt/iuiAboutBox.h"
#include "app/qt/iuiPortDialog.h"
#include "core/cmcGTex.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "model/CellId.h"
#include "ui/qt/cuiMenu.h"
#include "ui/qt/cuiMenuItem.h"
#include "ui/qt/cuiToolBar.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"
#include "ui/qt/cuiTree.h"
#include "platform/qt/QtTimerHost.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/TempDir.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// The main form over the program's objects, offscreen, on the Qt timers.
class MainFormTest : public MainFormFixture {};

TEST_F(MainFormTest, TheFormStartsUntitledOnTheWorkAreaWithItsPanels)
{
    Show();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle().toStdString(), "Untitled - KT4410R Cloning Software");
    EXPECT_GE(form->width(), TForm1::kMinWidth);
    EXPECT_EQ(form->minimumWidth(), TForm1::kMinWidth);
    EXPECT_EQ(form->minimumHeight(), TForm1::kMinHeight);
    // Saved far off-screen: pulled back so that a grip stays reachable.
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(form->geometry().right(), area.left() + 15);
    EXPECT_LE(form->geometry().top(), area.bottom() - 15);
    EXPECT_TRUE(form->ToolBar()->isVisible());
    EXPECT_TRUE(form->TreePanel()->isVisible());
    EXPECT_TRUE(form->ClientPanel()->isVisible());
    // A grab of the form is written to a PNG under /tmp; nothing checks the file.
    form->grab().save(QStringLiteral("/tmp/kt4410r_main.png"));
}

TEST_F(MainFormTest, MenusToolBarAndTreeComeFromTheOverlayAndReachTheFrame)
{
    Show();
    QStringList titles;
    for (QAction* top : form->menuBar()->actions()) {
        titles << top->text();
    }
    EXPECT_EQ(titles.join(',').toStdString(), "&File,&Edit,&View,&Port,&Clone,&Model,&Help");
    // The port of the settings is checked in the menu and down in the tool bar.
    cuiMenuItem* com2 = form->Menu()->FindItem(nullptr, CL_Menu_Port_Com);
    ASSERT_NE(com2, nullptr);
    EXPECT_FALSE(com2->isChecked());  // COM 1, the first of the items
    EXPECT_TRUE(form->Tools()->ButtonAt(5)->isChecked());
    EXPECT_FALSE(form->Tools()->ButtonAt(4)->isChecked());
    QTreeWidget* tree = form->Tree()->View();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "Radio (Land mobile)");

    // Model > PMR: the dispatcher asks the frame, the frame asks the user.
    cuiMenuItem* pmr = form->Menu()->FindItem(nullptr, CL_Model_Pmr);
    ASSERT_NE(pmr, nullptr);
    // The answer is scripted before the trigger, because the switch asks for a confirmation that
    // must come back Ok for the model to change.
    boxes.Answer(platform::MsgResult::Ok);
    pmr->trigger();
    QApplication::processEvents();
    EXPECT_EQ(context->Main().ModelType(), 1);
    // Model type 1 renames the tree's root and moves the check mark to the PMR item.
    EXPECT_EQ(form->Tree()->View()->topLevelItem(0)->text(0).toStdString(), "Radio (PMR)");
    EXPECT_TRUE(form->Menu()->FindItem(nullptr, CL_Model_Pmr)->isChecked());
}

TEST_F(MainFormTest, AReopenedSheetGetsItsCursorBackAndTheHistoryKeepsOneEntryPerLayout)
{
    Show();
    // The layout is the part between ']' and the comma; the parameter is the part after it.
    const std::string link = "[St_Plain]GI_Sheet_EeDebugWin,x";
    context->Main().OpenSheet(link);
    ASSERT_NE(form->Sheet(), nullptr);
    EXPECT_EQ(form->OpenSheetLink(), link);
    EXPECT_EQ(form->Sheet()->LayoutName(), "GI_Sheet_EeDebugWin");
    EXPECT_EQ(form->Sheet()->Param(), "x");
    // Events are processed so the opened sheet is built before its cursor is moved to column 5,
    // row 40.
    QApplication::processEvents();
    form->Sheet()->SetCurrentDirect(5, 40);
    ASSERT_EQ(form->Sheet()->CursorRow(), 40);

    context->Main().CloseSheet();
    EXPECT_EQ(form->Sheet(), nullptr);
    ASSERT_EQ(form->History().size(), 1u);
    EXPECT_EQ(form->History().front().row, 40);

    context->Main().OpenSheet(link);
    QApplication::processEvents();
    EXPECT_EQ(form->Sheet()->CursorRow(), 40);
    EXPECT_EQ(form->Sheet()->CursorCol(), 5);
    // Opening the link again while it is open replaces the row of the one history entry, 40
    // becoming 9, rather than adding another entry.
    form->Sheet()->SetCurrentDirect(7, 9);
    context->Main().OpenSheet(link);
    EXPECT_EQ(form->History().size(), 1u);
    EXPECT_EQ(form->History().front().row, 9);
}

TEST_F(MainFormTest, CloneInformationAndTheDebugWindowsOpenOverTheForm)
{
    Show();
    const auto windows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            n += w->isVisible() ? 1 : 0;
        }
        return n;
    };
    const int before = windows();
    form->ShowCloneInfo();
    context->Events().Send(EV_OpenDebugWin, nullptr, 0);
    context->Events().Send(EV_OpenEeDebugWin, nullptr, 0);
    QApplication::processEvents();
    EXPECT_EQ(windows(), before + 3);
    // Every extra window is closed so that the form is the only visible one afterwards.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != form.get() && w->isVisible()) {
            w->close();
        }
    }
    QApplication::processEvents();
}

TEST_F(MainFormTest, TheMessagePanelShowsTheBusText)
{
    Show();
    // The colour value 0x0000FF shows as #ff0000 in the style sheet, so the bus colour is read
    // with red in its lowest byte.
    context->Events().SendText(EV_StatusText, cmcEvObject(0x0000FF), 0xFFFFFF, "Copied.");
    EXPECT_EQ(form->MessagePanel()->text().toStdString(), "Copied.");
    EXPECT_NE(form->MessagePanel()->styleSheet().indexOf("#ff0000"), -1);
}

TEST_F(MainFormTest, TheToolBarFollowsItsSetting)
{
    Show();
    indFrameCommands& commands = context->Main().Cells().Commands();
    // Each toggle flips the tool bar's visibility, the stored setting and what the commands
    // report; two toggles return to the start.
    commands.ToggleToolBar();
    EXPECT_FALSE(form->ToolBar()->isVisible());
    EXPECT_EQ(context->Environ().toolbarVisible, 0);
    EXPECT_FALSE(commands.ToolBarVisible());
    commands.ToggleToolBar();
    EXPECT_TRUE(form->ToolBar()->isVisible());
    EXPECT_TRUE(commands.ToolBarVisible());
}

TEST_F(MainFormTest, MakerModeFromTheCommandLineShowsItsPanel)
{
    // The extra argument in Show's list turns maker mode on, which gives the form a maker panel
    // with its caption.
    Show({"KT4410R", "/plintor"});
    ASSERT_NE(form->MakerPanel(), nullptr);
    EXPECT_EQ(form->MakerPanel()->text().toStdString(), "MAKER MODE");
}

TEST_F(MainFormTest, KeysTypedInTheAboutBoxReachTheKeyListenerAndClosingEnablesTheForm)
{
    Show();
    context->Events().Send(EV_ShowAbout, nullptr, 0);
    QWidget* about = form->AboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(form->isEnabled());
    for (const char c : std::string("plintor")) {
        // Every press carries Qt::Key_A as its key but the character in its text, so what reaches
        // the listener is the text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(about, &press);
    }
    EXPECT_TRUE(context->Main().MakerMode());
    about->close();
    QApplication::processEvents();
    EXPECT_TRUE(form->isEnabled());
}

// A key typed in the box goes to its button first (the button has the focus)
// and on to the box; the listener must hear it once, or the words never match.
TEST(AboutBoxTest, EveryTypedCharacterReachesTheListenerOnce)
{
    // The shared application must exist before any widget is made; the reference is otherwise
    // unused.
    QApplication& app = testsupport::QtTestApp();
    (void)app;
    cmcGTex texts;
    texts.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL");
    std::string heard;
    bool closed = false;
    // No parent is given; the callbacks append each heard character and note the close.
    auto* box = new iuiAboutBox(
        texts, [&heard](char c) { heard += c; }, [&closed] { closed = true; }, nullptr);
    box->show();
    QPushButton* button = box->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    // On the button (where the keyboard goes while the button has the focus)
    // and on the box itself.
    for (const auto& [text, receiver] : {std::pair<std::string, QWidget*>{"plintor", button}, {" vu", box}}) {
        for (const char c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(receiver, &press);
        }
    }
    EXPECT_EQ(heard, "plintor vu");
    // Return closes the box through its default button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Return goes to the focus widget when there is one, otherwise to the box itself.
    QApplication::sendEvent(box->focusWidget() != nullptr ? box->focusWidget() : box, &enter);
    EXPECT_EQ(heard, "plintor vu");
    EXPECT_TRUE(closed);
    // The box is deleted here only when it never closed.
    if (!closed) {
        delete box;
    }
    // Flushes posted deferred deletes, so any deleteLater scheduled while the box closed runs
    // before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MainFormTest, ThePortDialogTakesOneToTwoHundredFiftySix)
{
    Show();
    struct Case {
        const char* text;
        bool accepted;
    };
    // Valid text is 1 to 256 with surrounding spaces allowed: " 12 " becomes port 12, while 0,
    // 257, empty text and "1a" are refused.
    for (const Case c : {Case{" 12 ", true}, Case{"0", false}, Case{"257", false}, Case{"", false},
                         Case{"1a", false}, Case{"256", true}}) {
        // The history is cleared for each case, so a refusal must show exactly one message box and
        // an acceptance none.
        boxes.ClearHistory();
        const int before = context->Environ().comPort;
        iuiPortDialog dialog(
            context->Texts(), before,
            [this](const std::string& t) { return context->Main().Clone().AcceptPortText(t); }, form.get());
        dialog.Edit()->setText(QString::fromLatin1(c.text));
        dialog.TryAccept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.text;
        EXPECT_EQ(boxes.History().size(), c.accepted ? 0u : 1u) << c.text;
        if (c.accepted) {
            EXPECT_EQ(context->Environ().comPort, std::stoi(c.text)) << c.text;
        } else {
            EXPECT_EQ(context->Environ().comPort, before) << c.text;
        }
    }
}

TEST_F(MainFormTest, ClosingStoresThePlacementAndASecondCopyIsTurnedAway)
{
    Show();
    form->resize(900, 640);
    // Closing stores the window's width, 900 after the resize.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(context->Environ().width, 900);
    // A second context on the same lock file, while the first still holds it, reports that it is
    // not the first instance.
    indProgramContext second(dir.File("kt.lock"), std::make_unique<MemorySettingsStore>(values),
                             platform::Size{1280, 1024});
    EXPECT_FALSE(second.Environ().IsFirstInstance());
}

}  // namespace

namespace {

TEST_F(MainFormTest, PrintingWalksEveryTreeNodeInTreeOrder)
{
    Show();
    QTreeWidget* tree = form->Tree()->View();
    std::vector<std::string> expected;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        const cmcCellObj* cell = cuiTree::NodeCell(*it);
        // Nodes without a cell or link stand as empty strings, so the expected list has one entry
        // per node in the iterator's tree order.
        expected.push_back(cell != nullptr && cell->linkText ? *cell->linkText : std::string());
    }
    ASSERT_GT(expected.size(), 1u);
    EXPECT_EQ(form->TreeNodeLinks(), expected);
}

}  // namespace

namespace {

// Print Sheet follows the open sheet, not a print that is over: a second
// print of the same sheet goes from the menu and from Ctrl+P at once.
TEST_F(MainFormTest, PrintSheetStaysOfferedAfterAPrint)
{
    // The test skips wherever a printer exists, so printing never reaches a real device.
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "a printer exists; not printing on it from a test";
    }
    Show();
    ASSERT_TRUE(ClickTreeNodeByLink("[St_Common]GI_Sheet_Common"));
    ASSERT_NE(form->Sheet(), nullptr);
    cuiMenuItem* print = form->Menu()->FindItem(nullptr, CL_Menu_File_Print_Current);
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());

    // Points the PDF path question at a file in the test directory, runs the command, then waits
    // up to 500 times 10 ms, five seconds, while printing lasts or the form stays disabled.
    const auto printAndWait = [&](const std::string& name, const std::function<void()>& command) {
        form->SetPdfPathAsker([path = QString::fromStdString(dir.File(name))] { return path; });
        command();
        for (int i = 0; i < 500 && (context->Main().Print().Printing() || !form->isEnabled()); ++i) {
            QTest::qWait(10);
        }
        Settle();
        EXPECT_FALSE(context->Main().Print().Printing());
        EXPECT_TRUE(std::filesystem::exists(dir.File(name)));
    };
    printAndWait("first.pdf", [&] { print->trigger(); });
    EXPECT_TRUE(print->isEnabled());
    EXPECT_NE(form->Sheet(), nullptr);

    // The form is made the active window so the Ctrl+P shortcut reaches it.
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    printAndWait("second.pdf", [&] { QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier); });
    EXPECT_TRUE(print->isEnabled());
}

TEST_F(MainFormTest, ThePrintProgressWindowCancelsWhileTheFormIsDisabled)
{
    Show();
    int cancelled = 0;
    // The form is disabled as it is during printing; the progress window's Cancel button must
    // still be enabled and call the callback exactly once.
    form->SetFormEnabled(false);
    form->ShowPrintProgress("Printing", "Printing the sheets...", "Cancel", [&] { ++cancelled; });
    ASSERT_NE(form->PrintProgress(), nullptr);
    EXPECT_EQ(form->PrintProgress()->windowTitle().toStdString(), "Printing");
    auto* button = form->PrintProgress()->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text().toStdString(), "Cancel");
    button->click();
    EXPECT_EQ(cancelled, 1);
    // Closing the progress window clears the form's pointer to it, and the form is then enabled
    // again.
    form->ClosePrintProgress();
    EXPECT_EQ(form->PrintProgress(), nullptr);
    form->SetFormEnabled(true);
}

}  // namespace
