// The main tree of every model type, built from the shipped overlay, opens the
// sheet of each node a user clicks or reaches with the keys.
#include "MainFormFixture.h"

#include "ui/LayoutText.h"
#include "ui/qt/cuiSheet.h"

#include <QTest>

namespace {

class TreeSheetsTest : public MainFormFixture {
protected:
    // Clicks every node of the tree; each node with a link must leave its
    // sheet open. Returns the number of nodes with a link.
    int ClickEveryNode()
    {
        int linked = 0;
        // The nodes stay as they are while sheets open and close.
        const std::vector<QTreeWidgetItem*> nodes = TreeNodes();
        for (QTreeWidgetItem* node : nodes) {
            const std::string link = NodeLink(node);
            ClickTreeNode(node);
            EXPECT_EQ(TreeView()->currentItem(), node) << node->text(0).toStdString();
            if (link.empty()) {
                continue;
            }
            ++linked;
            EXPECT_EQ(form->OpenSheetLink(), link) << node->text(0).toStdString();
            if (cuiSheet* sheet = form->Sheet()) {
                EXPECT_EQ(sheet->LayoutName(), SplitSheetLink(link).name);
                EXPECT_TRUE(sheet->isVisible()) << link;
                EXPECT_GT(sheet->RowCount(), 0) << link;
            }
        }
        return linked;
    }
};

TEST_F(TreeSheetsTest, EveryNodeOfEveryModelTypeOpensItsSheet)
{
    for (int type = 0; type <= 3; ++type) {
        SCOPED_TRACE("model type " + std::to_string(type));
        ShowModel(type);
        ASSERT_EQ(context->Main().ModelType(), type);
        EXPECT_GT(ClickEveryNode(), 9);
        form.reset();
        context.reset();
    }
}

TEST_F(TreeSheetsTest, EveryNodeOfTheMakerModeOpensItsSheet)
{
    Show({"KT4410R", "/plintor"});
    ASSERT_TRUE(context->Main().MakerMode());
    EXPECT_GT(ClickEveryNode(), 9);
}

TEST_F(TreeSheetsTest, TheArrowKeysAndEnterOpenTheSheetOfTheNodeReached)
{
    Show();
    QTreeWidgetItem* common = FindTreeNodeByText("Common settings");
    ASSERT_NE(common, nullptr);
    ClickTreeNode(common);
    ASSERT_EQ(form->OpenSheetLink(), NodeLink(common));
    // Down: the next node, the memory channel branch.
    TreeKey(Qt::Key_Down);
    QTreeWidgetItem* next = TreeView()->currentItem();
    ASSERT_NE(next, common);
    EXPECT_EQ(form->OpenSheetLink(), NodeLink(next));
    // Up and Enter: back to the common settings.
    TreeKey(Qt::Key_Up);
    TreeKey(Qt::Key_Return);
    EXPECT_EQ(form->OpenSheetLink(), NodeLink(common));
}

}  // namespace
