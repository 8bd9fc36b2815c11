// The main tree follows the model type, the service modes and the image it
// shows: banks per model type, nodes of other types and modes left out, the
// digital timers with their option, bank names on the bank nodes; and what
// hangs on the tree: the delayed data check, the menus, help.
#include "MainFormFixture.h"

#include "core/cmcEvCode.h"
#include "core/cmcEvMan.h"
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "model/TextConverters.h"
#include "model/datCh.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiMenu.h"
#include "ui/qt/cuiMenuItem.h"
#include "ui/qt/cuiSheet.h"

#include <QMenu>
#include <QUrl>

namespace {

constexpr char kMemoryTop[] = "GI_Sheet_Memory_CH_Top";
constexpr char kBankOperation[] = "[St_Common]GI_Sheet_BankOperation";
constexpr char kAddressRanges[] = "[St_Common]GI_Sheet_Msk_IdRange";
constexpr char kDigitalTimers[] = "[St_Common]GI_Sheet_Dig_Tim";
constexpr char kMakerSettings[] = "[St_Common]GI_Sheet_Maker";

class TreeBranchesTest : public MainFormFixture {
protected:
    static std::string BankLink(const char* word, int bank)
    {
        return std::string("[St_ChBank]GI_Sheet_Mch_") + word + ",Bank " + std::to_string(bank);
    }
    // The links of the memory channel branch, in order.
    std::vector<std::string> MemoryBranch() const
    {
        std::vector<std::string> links;
        if (QTreeWidgetItem* top = FindTreeNodeByLink(kMemoryTop)) {
            for (int i = 0; i < top->childCount(); ++i) {
                links.push_back(NodeLink(top->child(i)));
            }
        }
        return links;
    }
    std::vector<std::string> ExpectedBranch(const char* word, int banks) const
    {
        std::vector<std::string> links{kBankOperation};
        for (int b = 0; b < banks; ++b) {
            links.push_back(BankLink(word, b));
        }
        return links;
    }
    int Count(const std::string& link) const
    {
        int n = 0;
        for (QTreeWidgetItem* node : TreeNodes()) {
            n += NodeLink(node) == link ? 1 : 0;
        }
        return n;
    }
    // Column and row of the cell on the sheet; -1, -1 when it is not there.
    static std::pair<int, int> FindCell(cuiSheet& sheet, int cellId, int index)
    {
        for (int r = 0; r < sheet.RowCount(); ++r) {
            for (int c = 0; c < sheet.ColCount(); ++c) {
                if (sheet.CellAt(c, r).cellId == cellId && sheet.CellAt(c, r).index == index) {
                    return {c, r};
                }
            }
        }
        return {-1, -1};
    }
    std::string NodeText(const std::string& link) const
    {
        QTreeWidgetItem* node = FindTreeNodeByLink(link);
        return node != nullptr ? node->text(0).toStdString() : std::string("(no node)");
    }
};

TEST_F(TreeBranchesTest, EachModelTypeShowsItsBanksAndOnlyItsOwnNodes)
{
    struct Case {
        int type;
        const char* word;
        int banks;
        bool addressRanges;  // first data-signalling system: Qros PMR only
    };
    for (const Case c : {Case{0, "Lmr", 8, false}, Case{1, "Pmr", 8, false}, Case{2, "PmrB", 8, true},
                         Case{3, "DPmr446", 7, false}}) {
        SCOPED_TRACE(c.word);
        ShowModel(c.type);
        EXPECT_EQ(MemoryBranch(), ExpectedBranch(c.word, c.banks));
        EXPECT_EQ(Count(kAddressRanges), c.addressRanges ? 1 : 0);
        EXPECT_EQ(Count(kMakerSettings), 0);
        // Each bank node carries its bank's label.
        for (int b = 0; b < c.banks; ++b) {
            EXPECT_EQ(NodeText(BankLink(c.word, b)), BankLabelText(context->Main().Working(), b)) << b;
        }
        form.reset();
        context.reset();
    }
}

TEST_F(TreeBranchesTest, ChangingTheModelTypeRebuildsTheBranches)
{
    Show();
    ASSERT_EQ(MemoryBranch(), ExpectedBranch("Lmr", 8));
    boxes.Answer(platform::MsgResult::Ok);
    context->Main().ChangeModel(3, true);
    Settle();
    EXPECT_EQ(MemoryBranch(), ExpectedBranch("DPmr446", 7));
    boxes.Answer(platform::MsgResult::Ok);
    context->Main().ChangeModel(2, true);
    Settle();
    EXPECT_EQ(MemoryBranch(), ExpectedBranch("PmrB", 8));
    EXPECT_EQ(Count(kAddressRanges), 1);
}

TEST_F(TreeBranchesTest, TheExtendedModeGivesDigitalPmr446ItsEighthBank)
{
    ShowModel(3);
    ASSERT_EQ(MemoryBranch().size(), 1u + 7u);
    context->Main().EnterExtendedMode();
    Settle();
    ASSERT_TRUE(context->Main().ExtendedMode());
    EXPECT_EQ(MemoryBranch(), ExpectedBranch("DPmr446", 8));
}

TEST_F(TreeBranchesTest, MakerNodesShowOnlyInTheMakerMode)
{
    Show();
    EXPECT_EQ(Count(kMakerSettings), 0);
    context->Main().EnterMakerMode();
    Settle();
    ASSERT_TRUE(context->Main().MakerMode());
    EXPECT_EQ(Count(kMakerSettings), 1);
    ASSERT_TRUE(ClickTreeNodeByLink(kMakerSettings));
    EXPECT_EQ(form->OpenSheetLink(), kMakerSettings);
}

TEST_F(TreeBranchesTest, TheDigitalTimersComeAndGoWithTheirOptionOnOpenAndNew)
{
    ShowModel(3);
    cuiMain& main = context->Main();
    ASSERT_EQ(main.Template().GetByte(11) & 0x10, 0) << "the initial file has no digital timers";
    EXPECT_EQ(Count(kDigitalTimers), 0);

    main.Working().SetByte(11, static_cast<uint8_t>(main.Working().GetByte(11) | 0x10));
    const std::string path = dir.File("timers.zqf");
    ASSERT_EQ(main.Document().SaveFile(path), FileResult::Done);
    main.Document().FileNew();
    Settle();
    EXPECT_EQ(Count(kDigitalTimers), 0);
    ASSERT_EQ(main.Document().LoadFile(path), FileResult::Done);
    Settle();
    ASSERT_EQ(Count(kDigitalTimers), 1) << "inserted once, though the image was replaced twice";
    // Under the digital branch, after the programmed messages.
    QTreeWidgetItem* timers = FindTreeNodeByLink(kDigitalTimers);
    QTreeWidgetItem* messages = FindTreeNodeByLink("[St_Common]GI_Sheet_Dig_ProgMes");
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(timers->parent(), messages->parent());
    EXPECT_GT(timers->parent()->indexOfChild(timers), timers->parent()->indexOfChild(messages));
    ClickTreeNode(timers);
    EXPECT_EQ(form->OpenSheetLink(), kDigitalTimers);

    main.Document().FileNew();
    Settle();
    EXPECT_EQ(Count(kDigitalTimers), 0);
}

TEST_F(TreeBranchesTest, ANewImageKeepsTheSelectedBankAndReopensItsSheet)
{
    Show();
    const std::string bank3 = BankLink("Lmr", 2);
    ASSERT_TRUE(ClickTreeNodeByLink(bank3));
    ASSERT_EQ(form->OpenSheetLink(), bank3);
    context->Main().Document().FileNew();
    PassTreeChangeDelay();
    Settle();
    ASSERT_NE(TreeView()->currentItem(), nullptr);
    EXPECT_EQ(NodeLink(TreeView()->currentItem()), bank3);
    EXPECT_EQ(form->OpenSheetLink(), bank3);
}

// A bank renamed on the bank operation sheet keeps its name on its node
// through a save and an open, in the model type with seven banks.
TEST_F(TreeBranchesTest, ARenamedBankShowsItsNameOnItsNodeAfterSaveAndOpen)
{
    ShowModel(3);
    ASSERT_EQ(MemoryBranch(), ExpectedBranch("DPmr446", 7));
    ASSERT_TRUE(ClickTreeNodeByLink(kBankOperation));
    cuiSheet* sheet = form->Sheet();
    ASSERT_NE(sheet, nullptr);
    const auto [col, row] = FindCell(*sheet, CL_Mch_BankText, 0);
    ASSERT_GE(col, 0);
    sheet->SetCurrent(col, row);
    const std::string typed = "ALPHA";
    sheet->SendCommand(col, row, 0, 0, &typed);
    Settle();
    EXPECT_EQ(NodeText(BankLink("DPmr446", 0)), "1: ALPHA   ");

    cuiMain& main = context->Main();
    const std::string path = dir.File("named.zqf");
    ASSERT_EQ(main.Document().SaveFile(path), FileResult::Done);
    main.Document().FileNew();
    Settle();
    EXPECT_EQ(NodeText(BankLink("DPmr446", 0)).find("ALPHA"), std::string::npos);
    ASSERT_EQ(main.Document().LoadFile(path), FileResult::Done);
    Settle();
    EXPECT_EQ(main.ModelType(), 3);
    EXPECT_EQ(MemoryBranch(), ExpectedBranch("DPmr446", 7));
    EXPECT_EQ(NodeText(BankLink("DPmr446", 0)), "1: ALPHA   ");
}

TEST_F(TreeBranchesTest, TheDelayedDataCheckRunsWhileABankSheetIsOpen)
{
    Show();
    ASSERT_TRUE(ClickTreeNodeByLink(BankLink("Lmr", 0)));
    ASSERT_TRUE(form->HasOpenSheet());
    context->Main().DataCheck().ScheduleCheck();
    ASSERT_TRUE(context->Main().DataCheck().CheckPending());
    // The tick keeps running; the check must come once its delay is over.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !context->Main().DataCheck().CheckPending(); }, 5000));
}

TEST_F(TreeBranchesTest, ANodeWhoseSheetDoesNotOpenIsNotAskedAgainEveryTick)
{
    Show();
    QTreeWidgetItem* common = FindTreeNodeByText("Common settings");
    ASSERT_NE(common, nullptr);
    ClickTreeNode(common);
    ASSERT_TRUE(form->HasOpenSheet());
    // The node's cell now opens nothing, as every node of an overlay with
    // an empty cell name once did.
    cuiTree::NodeCell(common)->cellId = cmcCellObj::kNoCell;
    context->Main().CloseSheet();
    context->Main().DataCheck().ScheduleCheck();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !context->Main().DataCheck().CheckPending(); }, 5000));
    EXPECT_FALSE(form->HasOpenSheet());
}

TEST_F(TreeBranchesTest, ArrowingThroughTheTreeOpensOnlyTheSheetWhereItStops)
{
    Show();
    QTreeWidgetItem* common = FindTreeNodeByText("Common settings");
    ClickTreeNode(common);
    const std::string first = form->OpenSheetLink();
    ASSERT_EQ(first, NodeLink(common));
    // Two steps down: the memory channel branch, then its first node.
    FindTreeNodeByLink(kMemoryTop)->setExpanded(true);
    QTest::keyClick(TreeView(), Qt::Key_Down);
    QTest::keyClick(TreeView(), Qt::Key_Down);
    QTreeWidgetItem* stop = TreeView()->currentItem();
    ASSERT_EQ(NodeLink(stop), kBankOperation);
    EXPECT_TRUE(form->TreeChangePending());
    EXPECT_EQ(form->OpenSheetLink(), first) << "nothing opens while the keys move on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->OpenSheetLink() == NodeLink(stop); }, 5000));
    // The branch passed on the way was never opened: only the first sheet went to the history.
    ASSERT_EQ(form->History().size(), 1u);
    EXPECT_EQ(form->History().front().layoutName, "GI_Sheet_Common");
}

TEST_F(TreeBranchesTest, OpeningOrClosingABranchRerunsTheDataCheck)
{
    Show();
    // A self identity of 0 in data of a radio of the newer level is a warning
    // of the common settings.
    cmcEeprom& image = context->Main().Working();
    image.SetByte(40521, static_cast<uint8_t>(image.GetByte(40521) | 0x10));
    image.SetByte(40514, 0);
    image.SetByte(40515, 0);
    QTreeWidgetItem* root = TreeView()->topLevelItem(0);
    QTreeWidgetItem* common = FindTreeNodeByLink("[St_Common]GI_Sheet_Common");
    ASSERT_NE(common, nullptr);
    ASSERT_EQ(common->parent(), root);
    ASSERT_TRUE(root->isExpanded());
    context->Main().CountDataErrors(nullptr, nullptr);
    ASSERT_EQ(cuiTree::NodeOverlay(common), cuiImageList::kWarningOverlay);
    ASSERT_EQ(cuiTree::NodeOverlay(root), -1) << "an open branch shows only its nodes' own marks";
    root->setExpanded(false);
    Settle();
    EXPECT_EQ(cuiTree::NodeOverlay(root), cuiImageList::kWarningOverlay) << "a closed branch shows the mark inside";
    root->setExpanded(true);
    Settle();
    EXPECT_EQ(cuiTree::NodeOverlay(root), -1);
    EXPECT_EQ(cuiTree::NodeOverlay(common), cuiImageList::kWarningOverlay);
}

// The data check's bank links are the links of the bank nodes of the model
// type, so a bank's error reaches its node (and a closed branch above it).
TEST_F(TreeBranchesTest, AnErrorInABankOfQrosPmrMarksItsNode)
{
    ShowModel(2);
    cmcEeprom& image = context->Main().Working();
    // Bank 2 gets one Qros channel whose selective call setting does not suit Qros.
    ASSERT_EQ(SetBankSize(image, 1, 1), 1);
    const int channel = BankFirstChannel(image, 1);
    datCh record(&image);
    record.Read(LK_ChannelQros, channel);
    record.used = true;
    record.signalling |= 0x01;
    record.sel = 0;
    record.Write(LK_ChannelQros, channel);
    QTreeWidgetItem* top = FindTreeNodeByLink(kMemoryTop);
    ASSERT_NE(top, nullptr);
    top->setExpanded(true);
    Settle();
    int errors = 0;
    context->Main().CountDataErrors(&errors, nullptr);
    EXPECT_GE(errors, 1);
    EXPECT_EQ(cuiTree::NodeOverlay(FindTreeNodeByLink(BankLink("PmrB", 1))), cuiImageList::kErrorOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(FindTreeNodeByLink(BankLink("PmrB", 0))), -1);
    top->setExpanded(false);
    Settle();
    EXPECT_EQ(cuiTree::NodeOverlay(top), cuiImageList::kErrorOverlay);
}

TEST_F(TreeBranchesTest, PrintSheetIsOfferedAsSoonAsATreeNodeOpensItsSheet)
{
    Show();
    cuiMenuItem* print = form->Menu()->FindItem(nullptr, CL_Menu_File_Print_Current);
    ASSERT_NE(print, nullptr);
    ASSERT_FALSE(form->HasOpenSheet());
    EXPECT_FALSE(print->isEnabled());
    ASSERT_TRUE(ClickTreeNodeByText("Common settings"));
    EXPECT_TRUE(print->isEnabled());
    context->Main().Document().FileNew();
    EXPECT_FALSE(form->HasOpenSheet());
    EXPECT_FALSE(print->isEnabled());
}

TEST_F(TreeBranchesTest, HelpOpensTheHelpDocumentAtItsContentsAndF1AtTheCellsTopic)
{
    Show();
    std::vector<QUrl> opened;
    form->SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    cuiMenuItem* contents = form->Menu()->FindItem(nullptr, CL_Help_Contents);
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), std::string(RS_BIN_DIR) + "/KT4410R.html");
    EXPECT_TRUE(opened[0].fragment().isEmpty());

    ASSERT_TRUE(ClickTreeNodeByText("Common settings"));
    cuiSheet* sheet = form->Sheet();
    ASSERT_NE(sheet, nullptr);
    // The power-on password cell, wherever the sheet places it.
    const auto [col, row] = FindCell(*sheet, CL_Comm_PwrOnPassword, 0);
    ASSERT_GE(col, 0);
    // A click on the cell, then F1.
    cuiGrid* grid = sheet->GridControl();
    sheet->SetCurrent(col, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->GetCellRect(col, row).center());
    Settle();
    ASSERT_EQ(sheet->CursorCol(), col);
    ASSERT_EQ(sheet->CursorRow(), row);
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].fileName().toStdString(), "KT4410R.html");
    EXPECT_EQ(opened[1].fragment().toStdString(), "context-1500");
}

}  // namespace

namespace {

TEST_F(TreeBranchesTest, HelpThatCannotBeOpenedSaysWhereTheDocumentIs)
{
    Show();
    form->SetUrlOpener([](const QUrl&) { return false; });
    boxes.ClearHistory();
    form->Menu()->FindItem(nullptr, CL_Help_Contents)->trigger();
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].caption, "KT4410R Cloning Software");
    EXPECT_NE(boxes.History()[0].text.find(std::string(RS_BIN_DIR) + "/KT4410R.html"), std::string::npos)
        << boxes.History()[0].text;
}

}  // namespace
