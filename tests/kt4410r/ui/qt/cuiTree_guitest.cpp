/*
 * Builds a tree view from the GI_Tree_T mark-up through CommandFixture and checks its nodes, cells
 * and look, link lookup, error and warning overlays, deleting and re-reading nodes, selection and
 * closing. In the body, each line's leading "+" count gives its depth; the braces hold its cell
 * mark-up with the link after "%:" and the image index, and the text after them is the caption.
 * Overlays mark nodes by link, and a collapsed node also shows the mark of a descendant, with an
 * error shown over a warning. The tree keeps one cell per node, counted by CellCount, and gives
 * cells back as nodes are deleted.
 */
#include "CommandFixture.h"
#include "ui/qt/cuiTree.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::vector<std::string> kLayout{
    "#GI_Tree_T_BasicCell",
    "{(%CT_Null.)(Color=clYellow)(Font=,,clMaroon,-15,,fsBold,)}",
    "#GI_Tree_T_Body",
    "-{(%:[St_Common]Rig)(ImageIndex=0)}Radio",
    "+-{(%:[St_Common]Common)(ImageIndex=2)}Common",
    "+-{(%:Banks)(ImageIndex=1)}Banks",
    "++-{(%:[St_ChBank]Mch,Bank0)(ImageIndex=4)}Bank 1",
    "++-{(%:[St_ChBank]Mch,Bank1)(ImageIndex=5)}Bank 2",
    "+-{(%:Scan)(ImageIndex=3)}Scan",
    "-{(%:[St_Common]Rig)}Duplicate",
    "#",
    "#GI_Tree_More_Body",
    "-{(%:[St_ChBank]Mch,Bank7)(ImageIndex=6)}Bank 8",
    "++",
    "#",
};

class TreeGuiTest : public ::testing::Test, public CommandFixture {
protected:
    TreeGuiTest() : CommandFixture(kLayout)
    {
        new QVBoxLayout(&panel);
        panel.resize(240, 320);
        tree = std::make_unique<cuiTree>(&panel, env, "GI_Tree_T", &images);
        tree->Build();
    }

    // FindNode looks a node up by its link text. Caption turns a missing node into "(none)", so a
    // failed lookup shows up readably in the failure message.
    QTreeWidgetItem* Node(std::string_view link) { return tree->FindNode(link); }
    QString Caption(QTreeWidgetItem* n) { return n == nullptr ? QString("(none)") : n->text(0); }

    QWidget panel;
    std::unique_ptr<cuiTree> tree;
};

}  // namespace

TEST_F(TreeGuiTest, BuildsNestedNodesWithCaptionsImagesAndTheBasicCellsLook)
{
    QTreeWidget* view = tree->View();
    // Radio and Duplicate are the two depth-0 lines; the rest nest under Radio.
    ASSERT_EQ(view->topLevelItemCount(), 2);
    QTreeWidgetItem* radio = view->topLevelItem(0);
    ASSERT_EQ(radio->childCount(), 3);
    EXPECT_EQ(radio->child(0)->text(0), "Common");
    EXPECT_EQ(radio->child(2)->text(0), "Scan");
    QTreeWidgetItem* banks = radio->child(1);
    ASSERT_EQ(banks->childCount(), 2);
    EXPECT_EQ(banks->child(1)->text(0), "Bank 2");
    // Duplicate has no children.
    EXPECT_EQ(view->topLevelItem(1)->childCount(), 0);

    // Only the first node opens.
    EXPECT_TRUE(radio->isExpanded());
    EXPECT_FALSE(banks->isExpanded());

    // Each node's cell inherits from the basic cell and names its sheet.
    const cmcCellObj* bank2 = cuiTree::NodeCell(banks->child(1));
    ASSERT_NE(bank2, nullptr);
    EXPECT_EQ(bank2->parent, &tree->BasicCell());
    EXPECT_EQ(bank2->category, CT_Null);
    EXPECT_EQ(bank2->linkText.value_or(""), "[St_ChBank]Mch,Bank1");
    EXPECT_EQ(cuiTree::NodeImage(banks->child(1)), 5);
    EXPECT_EQ(IconColour(banks->child(1)->icon(0)), ImageColour(5));
    // Seven nodes in the body, so seven cells.
    EXPECT_EQ(tree->CellCount(), 7);

    // The basic cell's colour and font become the view's palette and font: clYellow as the base,
    // clMaroon as the text, a font size of -15 as pixel size 15, and bold.
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(view->palette().color(QPalette::Text), QColor(128, 0, 0));
    // The image list's overlays map to its error and warning images.
    EXPECT_EQ(images.OverlayImage(cuiImageList::kErrorOverlay), cuiImageList::kErrorImage);
    EXPECT_EQ(images.OverlayImage(cuiImageList::kWarningOverlay), cuiImageList::kWarningImage);
    EXPECT_EQ(view->font().pixelSize(), 15);
    EXPECT_TRUE(view->font().bold());
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(TreeGuiTest, FindNodeMatchesTheWholeLinkAndTakesTheFirstInTreeOrder)
{
    EXPECT_EQ(Caption(Node("[St_Common]Rig")), "Radio");  // not the later duplicate
    EXPECT_EQ(Caption(Node("[St_ChBank]Mch,Bank1")), "Bank 2");  // found inside a collapsed branch
    EXPECT_EQ(Node("[St_ChBank]Mch"), nullptr);
    EXPECT_EQ(Node("Bank 2"), nullptr);  // captions are not links
    EXPECT_EQ(Node(""), nullptr);
}

TEST_F(TreeGuiTest, CollapsedAncestorsShowTheMarkOfAListedDescendantAndErrorsWin)
{
    QTreeWidgetItem* radio = tree->View()->topLevelItem(0);
    QTreeWidgetItem* banks = Node("Banks");
    QTreeWidgetItem* bank1 = Node("[St_ChBank]Mch,Bank0");
    QTreeWidgetItem* bank2 = Node("[St_ChBank]Mch,Bank1");
    QTreeWidgetItem* scan = Node("Scan");
    const std::vector<std::string> warnings{"[St_ChBank]Mch,Bank1", "Scan"};
    const std::vector<std::string> errors{"Scan"};

    // Two of the warning links exist under radio, and the one error link does.
    EXPECT_EQ(tree->MarkNodes(radio, warnings, cuiImageList::kWarningOverlay), 2);
    EXPECT_EQ(tree->MarkNodes(radio, errors, cuiImageList::kErrorOverlay), 1);
    EXPECT_EQ(cuiTree::NodeOverlay(bank2), cuiImageList::kWarningOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(banks), cuiImageList::kWarningOverlay);  // collapsed
    EXPECT_EQ(cuiTree::NodeOverlay(radio), -1);                             // expanded
    EXPECT_EQ(cuiTree::NodeOverlay(bank1), -1);
    // Scan got a warning, then an error, and shows the error.
    EXPECT_EQ(cuiTree::NodeOverlay(scan), cuiImageList::kErrorOverlay);
    // The mark is drawn over the node's own image.
    EXPECT_EQ(IconColour(bank2->icon(0)), ImageColour(cuiImageList::kWarningImage));
    EXPECT_EQ(IconColour(scan->icon(0)), ImageColour(cuiImageList::kErrorImage));

    // A null branch clears every node's overlay, and the icons go back to the nodes' own images.
    tree->ClearOverlays(nullptr);
    for (QTreeWidgetItem* n : {radio, banks, bank2, scan}) {
        EXPECT_EQ(cuiTree::NodeOverlay(n), -1) << n->text(0).toStdString();
    }
    EXPECT_EQ(IconColour(bank2->icon(0)), ImageColour(5));

    // Opened, a branch no longer stands for its children; closed, the root does.
    banks->setExpanded(true);
    radio->setExpanded(false);
    // Marked again after the expansion change, the collapsed root shows the descendants' warning,
    // while the open Banks shows none of its own.
    tree->MarkNodes(radio, warnings, cuiImageList::kWarningOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(banks), -1);
    EXPECT_EQ(cuiTree::NodeOverlay(radio), cuiImageList::kWarningOverlay);

    // Clearing one branch leaves the rest.
    tree->ClearOverlays(banks);
    EXPECT_EQ(cuiTree::NodeOverlay(bank2), -1);
    // Scan lies outside Banks, so it keeps its warning.
    EXPECT_EQ(cuiTree::NodeOverlay(scan), cuiImageList::kWarningOverlay);
}

TEST_F(TreeGuiTest, DeletedChildrenGiveTheirCellsBackAndALevelCanBeReadAgain)
{
    QTreeWidgetItem* banks = Node("Banks");
    // Deleting Bank 1 and Bank 2 gives back their two cells: 7 − 2 = 5.
    tree->DeleteChildren(banks);
    EXPECT_EQ(banks->childCount(), 0);
    EXPECT_EQ(tree->CellCount(), 5);
    EXPECT_EQ(Node("[St_ChBank]Mch,Bank0"), nullptr);

    // A node of nothing but pluses is a cell parsed from empty mark-up.
    EXPECT_EQ(tree->ReadLevel(banks, "GI_Tree_More_Body", 0), 2);
    ASSERT_EQ(banks->childCount(), 1);
    QTreeWidgetItem* bank8 = banks->child(0);
    EXPECT_EQ(bank8->text(0), "Bank 8");
    ASSERT_EQ(bank8->childCount(), 1);
    EXPECT_EQ(bank8->child(0)->text(0), "");
    EXPECT_EQ(cuiTree::NodeCell(bank8->child(0))->linkText, std::nullopt);
    // 5 + 2 = 7 cells again.
    EXPECT_EQ(tree->CellCount(), 7);

    // A kept cell that no node carries goes with the next purge.
    cmcCellObj* spare = tree->KeepCell();
    EXPECT_EQ(tree->CellCount(), 8);
    EXPECT_EQ(tree->PurgeCells(), 1);
    // The purged cell no longer belongs to the tree, so dropping it again reports false.
    EXPECT_FALSE(tree->DropCell(spare));
}

TEST_F(TreeGuiTest, ClickingANodeSelectsItsCell)
{
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTreeWidgetItem* common = Node("[St_Common]Common");
    const QRect r = tree->View()->visualItemRect(common);
    ASSERT_FALSE(r.isEmpty());
    // Common is visible because Radio starts expanded, so its rectangle is not empty and a click
    // at its centre reaches it.
    QTest::mouseClick(tree->View()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(tree->SelectedCell(), cuiTree::NodeCell(common));
}

TEST_F(TreeGuiTest, ClosingItsPanelClosesTheTreeAndNothingElseDoes)
{
    QWidget otherGrid;
    // An owner-closed event for another widget, and a different event for the panel, both leave
    // the tree open.
    bus.Send(EV_OwnerClosed, nullptr, cmcEvValue(&otherGrid));
    bus.Send(EV_RefreshMenu, nullptr, cmcEvValue(&panel));
    EXPECT_FALSE(tree->Closed());
    ASSERT_NE(tree->View(), nullptr);

    // An owner-closed event for the panel tears down the view, the cells and the selection, and
    // removes the tree widget from the panel.
    bus.Send(EV_OwnerClosed, nullptr, cmcEvValue(&panel));
    EXPECT_TRUE(tree->Closed());
    EXPECT_EQ(tree->View(), nullptr);
    EXPECT_EQ(tree->CellCount(), 0);
    EXPECT_EQ(tree->FindNode("[St_Common]Rig"), nullptr);
    EXPECT_EQ(tree->SelectedCell(), nullptr);
    EXPECT_TRUE(panel.findChildren<QTreeWidget*>().isEmpty());
    // The owner still deletes it, once.
    bus.Send(EV_OwnerClosed, nullptr, cmcEvValue(&panel));
    tree.reset();
}

TEST_F(TreeGuiTest, TheDataCheckReplacesEarlierMarksAndAnErrorBelowWinsOverAWarning)
{
    QTreeWidgetItem* banks = Node("Banks");
    // An earlier error mark on Common, which the data check must clear.
    tree->MarkNodes(tree->View()->topLevelItem(0), {"[St_Common]Common"}, cuiImageList::kErrorOverlay);

    // Bank 1 has an error, Bank 2 a warning: the closed branch shows the error.
    tree->MarkDataCheck({"[St_ChBank]Mch,Bank0"}, {"[St_ChBank]Mch,Bank1", "[St_Common]Rig"});
    EXPECT_EQ(cuiTree::NodeOverlay(banks), cuiImageList::kErrorOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(Node("[St_ChBank]Mch,Bank1")), cuiImageList::kWarningOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(Node("[St_Common]Common")), -1);  // the earlier mark is gone
    // Both top-level nodes carry the Rig link and each shows the warning, unlike FindNode, which
    // returns only the first match.
    EXPECT_EQ(cuiTree::NodeOverlay(tree->View()->topLevelItem(0)), cuiImageList::kWarningOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(tree->View()->topLevelItem(1)), cuiImageList::kWarningOverlay);

    // Empty lists clear every mark.
    tree->MarkDataCheck({}, {});
    EXPECT_EQ(cuiTree::NodeOverlay(banks), -1);
}
