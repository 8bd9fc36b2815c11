// The main menu and tool bar over the real cell dispatcher and a recording
// frame: what the menu cells answer is what the items show, and clicks reach
// the frame's commands.
#include "../../model/DispatchFixture.h"
#include "testsupport/QtTestApp.h"
#include "ui/qt/cuiMenu.h"
#include "ui/qt/cuiMenuItem.h"
#include "ui/qt/cuiToolBar.h"

#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the menu and tool bar over the real indActiveCell dispatcher with the standard cell table,
// so item states come from the cell handlers and the frame and recent list that DispatchTest
// provides.
class MenuDispatchTest : public DispatchTest {
protected:
    MenuDispatchTest()
    {
        // The layout text goes into texts before the constructor's Rebuild and Build read it.
        texts.entries["GI_Menu_Real_BasicCell"] = {"{(%CT_PopupMenu.)}"};
        texts.entries["GI_Menu_Real_Body"] = {
            "-&File",
            "+-{(%CL_Menu_File_Save:Ctrl+S)}&Save",
            "+-{(%CL_Menu_File_Print_Current)}&Print",
            "+--",
            "+-{(%CL_Menu_File_Recent[0])}Recent",
            "+-{(%CL_Menu_File_Recent[1])}Recent",
            "+-{(%CL_Menu_File_Exit)}E&xit",
            "-&View",
            "+-{(%CL_Menu_View_ToolBar)}&Tool bar",
            "#",
        };
        texts.entries["GI_Bar_Real_BasicCell"] = {"{(%CT_PopupMenu.)}"};
        texts.entries["GI_Bar_Real_Body"] = {"{(%CL_Menu_File_Save)}Save", "{(%CL_Menu_File_Print_Current)}Print",
                                             "#"};
        new QVBoxLayout(&form);
        bar = new QMenuBar(&form);
        form.layout()->setMenuBar(bar);
        menu = std::make_unique<cuiMenu>(&form, bar, commands, "GI_Menu_Real");
        menu->Rebuild();
        toolBar = std::make_unique<cuiToolBar>(&form, commands, "GI_Bar_Real", nullptr);
        toolBar->Build();
    }

    // Searches only the sub-items of each top-level item for the one bound to this cell id and
    // index, returning nullptr when none matches.
    cuiMenuItem* Item(int cellId, int index = 0)
    {
        for (cuiMenuItem* top : cuiMenuItem::ItemsOf(bar)) {
            for (cuiMenuItem* i : top->SubItems()) {
                if (i->Cell() != nullptr && i->Cell()->cellId == cellId && i->Cell()->index == index) {
                    return i;
                }
            }
        }
        return nullptr;
    }
    void Refresh()
    {
        bus.Send(EV_RefreshCommands, nullptr, 0);  // what the frame turns into 9 and 20
        bus.Send(EV_RefreshMenu, nullptr, 0);
        bus.Send(EV_RefreshToolBar, nullptr, 0);
    }

    // Members are built in declaration order, so the application exists before any widget, and
    // dispatcher exists before commands wraps it.
    QApplication& app = testsupport::QtTestApp();
    indActiveCell dispatcher{context, indCellTable::Standard()};
    cuiCommandEnv commands{texts, markup, dispatcher.AsHandler(), &bus};
    QWidget form;
    QMenuBar* bar = nullptr;
    std::unique_ptr<cuiMenu> menu;
    std::unique_ptr<cuiToolBar> toolBar;
};

}  // namespace

TEST_F(MenuDispatchTest, ItemsShowWhatTheMenuCellsAnswer)
{
    // Printing is unavailable and the tool bar shown: Print is disabled in the menu and as tool
    // bar button 1, and Tool bar is checked.
    frame.printable = false;
    frame.toolBar = true;
    Refresh();
    EXPECT_FALSE(Item(CL_Menu_File_Print_Current)->isEnabled());
    EXPECT_TRUE(Item(CL_Menu_File_Save)->isEnabled());
    EXPECT_TRUE(Item(CL_Menu_View_ToolBar)->isChecked());
    // An empty first recent entry stays visible but disabled; later ones hide.
    EXPECT_TRUE(Item(CL_Menu_File_Recent, 0)->isVisible());
    EXPECT_FALSE(Item(CL_Menu_File_Recent, 0)->isEnabled());
    EXPECT_FALSE(Item(CL_Menu_File_Recent, 1)->isVisible());
    EXPECT_FALSE(toolBar->ButtonAt(1)->isEnabled());

    frame.printable = true;
    frame.toolBar = false;
    // After two recent files, the first entry shows only its file name and the second its full
    // path, each after its access number.
    recent.Append("/data/a.zqf");
    recent.Append("/other/b.zqf");
    Refresh();
    EXPECT_TRUE(Item(CL_Menu_File_Print_Current)->isEnabled());
    EXPECT_TRUE(toolBar->ButtonAt(1)->isEnabled());
    EXPECT_FALSE(Item(CL_Menu_View_ToolBar)->isChecked());
    EXPECT_TRUE(Item(CL_Menu_File_Recent, 1)->isVisible());
    EXPECT_TRUE(Item(CL_Menu_File_Recent, 1)->isEnabled());
    EXPECT_EQ(Item(CL_Menu_File_Recent, 0)->text(), "&1 a.zqf");
    EXPECT_EQ(Item(CL_Menu_File_Recent, 1)->text(), "&2 /other/b.zqf");
    EXPECT_TRUE(frame.calls.empty()) << "state questions never act";
}

TEST_F(MenuDispatchTest, ClicksReachTheFramesCommands)
{
    // One recent file gives the first Recent item a file to load.
    recent.Append("/data/a.zqf");
    Item(CL_Menu_File_Save)->trigger();
    Item(CL_Menu_File_Recent, 0)->trigger();
    Item(CL_Menu_View_ToolBar)->trigger();
    toolBar->ButtonAt(1)->click();
    Item(CL_Menu_File_Exit)->trigger();
    // Calls arrive in click order; tool bar button 1 is Print, which reaches the frame as
    // StartPrint.
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"SaveFile /data/radio.zqf", "LoadFile /data/a.zqf",
                                                     "ToggleToolBar", "StartPrint 0", "Close"}));
}
