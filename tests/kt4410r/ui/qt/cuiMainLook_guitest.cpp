// The main window's menu bar, tool bar and tree together, as the frame lays
// them out; RS_SHOT=<file.png> saves what it looks like.
#include "CommandFixture.h"
#include "ui/qt/cuiMenu.h"
#include "ui/qt/cuiToolBar.h"
#include "ui/qt/cuiTree.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each section pair gives the basic cell that body lines are parsed under, then the body; an entry
// nests one level deeper per leading '+', so Bank 1 and Bank 2 sit under Memory banks, which sits
// under Radio, and ImageIndex picks each entry's image.
const std::vector<std::string> kLayout{
    "#GI_Menu_L_BasicCell", "{(%CT_PopupMenu.)}",
    "#GI_Menu_L_Body", "-&File", "+-{(%CL_Menu_File_Save:Ctrl+S)}&Save", "-{(%CL_Menu_Edit_Top)}&Edit",
    "-&View", "+-{(%CL_Menu_View_ToolBar)}&Tool bar", "#",
    "#GI_Bar_L_BasicCell", "{(%CT_PopupMenu.)}",
    "#GI_Bar_L_Body", "{(%CL_Menu_File_New)(ImageIndex=0)}New", "{(%CL_Menu_File_Save)(ImageIndex=2)}Save", "-",
    "{(%CL_Menu_Clone_Read)(ImageIndex=7)}Read", "/", "{(%CL_Menu_Clone_Write)(ImageIndex=6)}Write", "#",
    "#GI_Tree_L_BasicCell", "{(%CT_Null.)}",
    "#GI_Tree_L_Body", "-{(%:Rig)(ImageIndex=0)}Radio", "+-{(%:Common)(ImageIndex=2)}Common settings",
    "+-{(%:Banks)(ImageIndex=1)}Memory banks", "++-{(%:B0)(ImageIndex=4)}Bank 1", "++-{(%:B1)(ImageIndex=5)}Bank 2",
    "+-{(%:Scan)(ImageIndex=3)}Scan lists", "#",
};

}  // namespace

TEST(MainLookGuiTest, MenuBarToolBarAndMarkedTreeShowTogether)
{
    CommandFixture f(kLayout);
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* bar = new QMenuBar(&form);
    column->setMenuBar(bar);
    cuiMenu menu(&form, bar, f.env, "GI_Menu_L");
    menu.Rebuild();
    cuiToolBar tools(&form, f.env, "GI_Bar_L", &f.images);
    tools.Build();
    auto* left = new QWidget(&form);
    new QVBoxLayout(left);
    column->addWidget(left, 1);
    cuiTree tree(left, f.env, "GI_Tree_L", &f.images);
    tree.Build();

    // Save and Write are reported disabled; the two refresh events make the menu and tool bar ask
    // for their states again.
    f.dispatcher.states = {{CL_Menu_File_Save, cmcCellObj::kDisabled}, {CL_Menu_Clone_Write, cmcCellObj::kDisabled}};
    f.bus.Send(EV_RefreshMenu, nullptr, 0);
    f.bus.Send(EV_RefreshToolBar, nullptr, 0);
    // Both searches start at the root node Radio; B1 gets the warning overlay and Scan the error
    // overlay.
    tree.MarkNodes(tree.View()->topLevelItem(0), {"B1"}, cuiImageList::kWarningOverlay);
    tree.MarkNodes(tree.View()->topLevelItem(0), {"Scan"}, cuiImageList::kErrorOverlay);

    form.resize(260, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Setting RS_SHOT to a file name saves the grabbed picture there.
    if (const char* file = std::getenv("RS_SHOT")) {
        shot.save(file);
    }

    // The collapsed bank branch shows the warning mark, the scan node the error mark.
    auto markAt = [&](QTreeWidgetItem* node) {
        const QRect r = tree.View()->visualItemRect(node);
        // Samples the icon's centre, 2 pixels into the item rect plus half the icon width, scaled
        // by the device pixel ratio because the grabbed image is in physical pixels.
        const int iconX = r.left() + 2 + tree.View()->iconSize().width() / 2;
        const QPoint p = tree.View()->viewport()->mapTo(&form, QPoint(iconX, r.center().y()));
        return shot.pixelColor(p * shot.devicePixelRatio());
    };
    EXPECT_EQ(markAt(tree.FindNode("Banks")), CommandFixture::ImageColour(cuiImageList::kWarningImage));
    EXPECT_EQ(markAt(tree.FindNode("Scan")), CommandFixture::ImageColour(cuiImageList::kErrorImage));
    // Button indices count every body line, so New, Save, '-', Read and '/' put Write at 5, and it
    // shows its disabled state.
    EXPECT_FALSE(tools.ButtonAt(5)->isEnabled());
}
