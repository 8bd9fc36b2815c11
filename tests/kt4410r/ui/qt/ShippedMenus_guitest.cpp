// The shipped main menu and tool bar, read from the overlay beside the
// binaries, over the real cell dispatcher.
#include "../../model/DispatchFixture.h"
#include "core/cmcGTex.h"
#include "core/TextStores.h"
#include "testsupport/QtTestApp.h"
#include "ui/qt/cuiImageList.h"
#include "ui/qt/cuiMenu.h"
#include "ui/qt/cuiMenuItem.h"
#include "ui/qt/cuiToolBar.h"

#include <QMenuBar>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The frame as far as the edit item's placeholder needs it.
class MenuFrame : public FakeFrame {
public:
    // Answers -1 until the fixture attaches the menu, then passes the question to the menu itself.
    int MenuSubItemCount(int cellId) override { return menu != nullptr ? menu->SubItemCount(cellId) : -1; }
    void* MainMenu() override { return menu; }
    cuiMenu* menu = nullptr;
};

class ShippedMenusTest : public DispatchTest {
protected:
    ShippedMenusTest()
    {
        // The overlay is read from the build's binary folder, so these tests run against the
        // shipped menu and tool bar entries.
        shipped.Open(texts::OverlayPath(std::string(RS_BIN_DIR) + "/", texts::kDataId));
        context.frame = &menuFrame;
        new QVBoxLayout(&form);
        bar = new QMenuBar(&form);
        form.layout()->setMenuBar(bar);
        menu = std::make_unique<cuiMenu>(&form, bar, commands, "GI_Menu_Main");
        // Attached before Rebuild, so any request the edit item makes while it is being built
        // already reaches this menu.
        menuFrame.menu = menu.get();
        menu->Rebuild();
        // Thirteen solid pixmaps, each a different shade of red, give the tool bar images to show.
        // The test checks only which indices the buttons use.
        for (int i = 0; i < 13; ++i) {
            QPixmap p(16, 16);
            p.fill(QColor(i * 19, 0, 0));
            images.Add(p);
        }
        toolBar = std::make_unique<cuiToolBar>(&form, commands, "GI_ToolBar_Main", &images);
        toolBar->Build();
    }

    QStringList Captions(const QList<cuiMenuItem*>& items, bool checkedOnly = false)
    {
        QStringList out;
        for (cuiMenuItem* i : items) {
            // With checkedOnly set, unchecked items drop out, so the list holds just the checked
            // captions.
            if (!checkedOnly || i->isChecked()) {
                out << i->text();
            }
        }
        return out;
    }
    QList<cuiMenuItem*> Top() { return cuiMenuItem::ItemsOf(bar); }
    // n counts top-level items from 0, so under the shipped captions Sub(2) is View, Sub(3) is
    // Port and Sub(5) is Model.
    QList<cuiMenuItem*> Sub(int n) { return Top().value(n)->SubItems(); }

    // Declared first, because members are built in declaration order: the QApplication must exist
    // before the form and the other widgets below are made.
    QApplication& app = testsupport::QtTestApp();
    cmcGTex shipped;
    ModelCellNames shippedNames;
    cmcCellMarkup shippedMarkup{shippedNames, shipped};
    indActiveCell dispatcher{context, indCellTable::Standard()};
    cuiCommandEnv commands{shipped, shippedMarkup, dispatcher.AsHandler(), &bus};
    MenuFrame menuFrame;
    cuiImageList images;
    QWidget form;
    QMenuBar* bar = nullptr;
    // Declared after form, so the menu and the tool bar are destroyed before the form and its menu
    // bar.
    std::unique_ptr<cuiMenu> menu;
    std::unique_ptr<cuiToolBar> toolBar;
};

}  // namespace

TEST_F(ShippedMenusTest, MainMenuChecksWhatTheSettingsSayAndFillsTheEditItem)
{
    ASSERT_EQ(Captions(Top()), QStringList({"&File", "&Edit", "&View", "&Port", "&Clone", "&Model", "&Help"}));
    settings.comPort = 2;
    settings.fontSizePercent = 125;
    settings.highSpeed = 1;
    env.modelType = 2;
    // The refresh event makes the menu read the settings again. Until then the checks still show
    // the state it was built with.
    bus.Send(EV_RefreshMenu, nullptr, 0);
    EXPECT_EQ(Captions(Sub(2), true), QStringList({"Font Size 1&25%"}));
    EXPECT_EQ(Captions(Sub(3), true), QStringList({"COM&2", "&High Speed"}));
    EXPECT_EQ(Captions(Sub(5), true), QStringList({"&Qros PMR"}));
    EXPECT_EQ(menu->FindItem(nullptr, CL_Menu_File_Save)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

    // The edit item asked for its placeholder while it had none.
    host.Advance(20);
    EXPECT_EQ(menu->SubItemCount(CL_Menu_Edit_Top), 1);
    bus.Send(EV_RefreshMenu, nullptr, 0);
    host.Advance(20);
    EXPECT_EQ(menu->SubItemCount(CL_Menu_Edit_Top), 1);

    menu->FindItem(nullptr, CL_Model_DPmr446)->trigger();
    menu->FindItem(nullptr, CL_Menu_Clone_Info)->trigger();
    // The frame records each call, so this checks that both items reached it through the
    // dispatcher, in order.
    EXPECT_EQ(menuFrame.calls, (std::vector<std::string>{"ChangeModel 3", "CloneInfo"}));
}

TEST_F(ShippedMenusTest, MainToolBarIsOneRowOfTenButtonsWithTheirImages)
{
    EXPECT_EQ(toolBar->RowCount(), 1);
    QStringList hints;
    std::vector<int> imagesShown;
    for (int n = 0; n < toolBar->LineCount(); ++n) {
        if (QToolButton* b = toolBar->ButtonAt(n)) {
            hints << b->toolTip();
            imagesShown.push_back(toolBar->CellAt(n)->imageIndex);
        }
    }
    EXPECT_EQ(hints.size(), 10);
    // The ten buttons show images 0 to 9 in order, and the last three pixmaps go unused.
    EXPECT_EQ(imagesShown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    settings.comPort = 3;
    bus.Send(EV_RefreshToolBar, nullptr, 0);
    // Refreshing after comPort changes moves the check to button 6, and button 5 stays unchecked.
    EXPECT_TRUE(toolBar->ButtonAt(6)->isChecked());  // COM3
    EXPECT_FALSE(toolBar->ButtonAt(5)->isChecked());
}
