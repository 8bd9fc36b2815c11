/*
 * Tests cuiMenu, which turns a layout's text sections into cuiMenuItem actions on a menu bar or a
 * popup menu, against CommandFixture's recording dispatcher and event bus. Rebuild reads the
 * layout; an EV_RefreshMenu on the bus makes the menu ask the dispatcher for each item's state,
 * caption and image, and a triggered item or its shortcut makes the dispatcher execute the item's
 * cell. A popup's items can be grafted under the main menu's Edit item with EV_BuildMenuItem and
 * removed with EV_ClearMenuItem, while FakeSheet answers which cell the cursor is on. CellCount
 * after FlushDeletes checks that replaced items really go.
 */
#include "CommandFixture.h"
#include "ui/qt/cuiMenu.h"
#include "ui/qt/cuiMenuItem.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Three sections: the main menu T with a File submenu holding a separator line, plus plain Edit
// and Toolbar items; Empty, with no body lines; and the popup PMenu T with two items. Text after
// ':' in a cell becomes that item's shortcut.
const std::vector<std::string> kLayout{
    "#GI_Menu_T_BasicCell",
    "{(%CT_Null.)}",
    "#GI_Menu_T_Body",
    "-&File",
    "+-{(%CL_Menu_File_New:Ctrl+N)(ImageIndex=3)}&New",
    "+-{(%CL_Menu_File_Save:Ctrl+S)}&Save",
    "+--",
    "+-{(%CL_Menu_File_Exit)}E&xit",
    "-{(%CL_Menu_Edit_Top)}&Edit",
    "-{(%CL_Menu_View_ToolBar)}&Toolbar",
    "#",
    "#GI_Menu_Empty_BasicCell",
    "",
    "#GI_Menu_Empty_Body",
    "#",
    "#GI_PMenu_T_BasicCell",
    "{(%CT_PopupMenu.)}",
    "#GI_PMenu_T_Body",
    "-{(%CL_Menu_Clone_Read)}Insert",
    "-{(%CL_Menu_Clone_Write)}Delete",
    "#",
};

// A sheet as the menus see it: it answers EV_AskPopupCell asked with its
// popup root (or with none, for a click) with a copy of its cursor cell.
struct FakeSheet {
    // Answers only EV_AskPopupCell whose object is answersFor, replying with the cursor cell
    // through AnswerItem and counting each question.
    static void Hear(void* user, const cmcEvMsg& msg)
    {
        auto* self = static_cast<FakeSheet*>(user);
        if (msg.code == EV_AskPopupCell && msg.object == self->answersFor) {
            self->asked++;
            self->bus->AnswerItem(self->cursor);
        }
    }
    cmcEvMan* bus;
    void* answersFor;
    cmcCellObj cursor;
    int asked = 0;
};

class MenuGuiTest : public ::testing::Test, public CommandFixture {
protected:
    // form is declared before bar, so it exists when bar's initializer parents the new bar to it.
    MenuGuiTest() : CommandFixture(kLayout)
    {
        auto* layout = new QVBoxLayout(&form);
        layout->setMenuBar(bar);
        form.resize(320, 200);
        menu = std::make_unique<cuiMenu>(&form, bar, env, "GI_Menu_T");
        menu->SetImages(&images);
        menu->Rebuild();
    }

    // A nullptr start searches the whole menu, which finds both sub-items such as Save and
    // top-level items such as Toolbar.
    cuiMenuItem* Item(int cellId) { return menu->FindItem(nullptr, cellId); }
    // Separators appear as "|", so a list can be compared in one go.
    static QStringList Texts(const QList<cuiMenuItem*>& items)
    {
        QStringList out;
        for (auto* i : items) {
            out << (i->isSeparator() ? QString("|") : i->text());
        }
        return out;
    }
    QStringList Top() { return Texts(cuiMenuItem::ItemsOf(bar)); }
    void Refresh() { bus.Send(EV_RefreshMenu, nullptr, 0); }

    QWidget form;
    QMenuBar* bar = new QMenuBar(&form);
    std::unique_ptr<cuiMenu> menu;
};

}  // namespace

TEST_F(MenuGuiTest, RebuildMakesNestedItemsWithShortcutsSeparatorsAndImages)
{
    EXPECT_EQ(Top(), QStringList({"&File", "&Edit", "&Toolbar"}));
    cuiMenuItem* file = cuiMenuItem::ItemsOf(bar).value(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Texts(file->SubItems()), QStringList({"&New", "&Save", "|", "E&xit"}));
    // The File action's own menu is the SubMenu that holds its items.
    EXPECT_EQ(file->menu(), file->SubMenu());
    EXPECT_EQ(Item(CL_Menu_File_Save)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(Item(CL_Menu_File_Exit)->shortcut().isEmpty());  // no link text, no shortcut
    EXPECT_EQ(Item(CL_Menu_File_New)->ImageIndex(), 3);
    EXPECT_EQ(IconColour(Item(CL_Menu_File_New)->icon()), ImageColour(3));
    EXPECT_EQ(Item(CL_Menu_Edit_Top)->SubMenu(), nullptr);  // a plain item until it gets sub-items

    // Sub-items belong to their parent item, top-level ones to the bar.
    EXPECT_EQ(Item(CL_Menu_File_Exit)->Owner(), file);
    EXPECT_EQ(file->Owner(), bar);
    EXPECT_EQ(Item(CL_Menu_File_New)->Cell()->category, CT_Null);

    EXPECT_EQ(menu->FindItem(file, CL_Menu_View_ToolBar), nullptr);
    EXPECT_EQ(menu->ContainsItem(file, Item(CL_Menu_File_Exit)), Item(CL_Menu_File_Exit));
    EXPECT_EQ(menu->ContainsItem(file, Item(CL_Menu_View_ToolBar)), nullptr);
    // One cell per body line, with File and the separator included, gives 7.
    EXPECT_EQ(menu->CellCount(), 7);

    // Reading the layout again replaces the items instead of adding to them.
    menu->Rebuild();
    // Replaced items are deleted later, so pending deletes run before counting.
    FlushDeletes();
    EXPECT_EQ(Top(), QStringList({"&File", "&Edit", "&Toolbar"}));
    EXPECT_EQ(menu->CellCount(), 7);

    QMenu popupRoot;
    // An empty section on a popup root adds no actions and no cells.
    cuiMenu empty(&form, &popupRoot, env, "GI_Menu_Empty");
    empty.Rebuild();
    EXPECT_TRUE(popupRoot.actions().isEmpty());
    EXPECT_EQ(empty.CellCount(), 0);
}

// A separator is a line only: it carries no "-" that a style could draw.
TEST_F(MenuGuiTest, SeparatorsCarryNoText)
{
    cuiMenuItem* file = cuiMenuItem::ItemsOf(bar).value(0);
    ASSERT_NE(file, nullptr);
    int separators = 0;
    for (cuiMenuItem* item : file->SubItems()) {
        if (item->isSeparator()) {
            ++separators;
            EXPECT_TRUE(item->text().isEmpty());
        }
    }
    EXPECT_EQ(separators, 1);
}

TEST_F(MenuGuiTest, EveryRefreshAsksTheStatesAfreshSoHiddenItemsComeBack)
{
    // Only an item reported with kCaptionReplaced takes the dispatcher's caption, so Exit becomes
    // &Quit while Save keeps its text; an image index applies without any flag.
    dispatcher.states = {{CL_Menu_File_New, cmcCellObj::kDisabled},
                         {CL_Menu_File_Save, cmcCellObj::kHidden},
                         {CL_Menu_View_ToolBar, cmcCellObj::kChecked},
                         {CL_Menu_File_Exit, cmcCellObj::kCaptionReplaced}};
    dispatcher.captions = {{CL_Menu_File_Exit, "&Quit"}, {CL_Menu_File_Save, "Not asked for"}};
    dispatcher.images = {{CL_Menu_File_Save, 7}};
    Refresh();
    EXPECT_FALSE(Item(CL_Menu_File_New)->isEnabled());
    EXPECT_FALSE(Item(CL_Menu_File_Save)->isVisible());
    EXPECT_TRUE(Item(CL_Menu_View_ToolBar)->isChecked());
    EXPECT_FALSE(Item(CL_Menu_File_New)->isChecked());
    EXPECT_EQ(Item(CL_Menu_File_Exit)->text(), "&Quit");
    EXPECT_EQ(Item(CL_Menu_File_Save)->text(), "&Save");  // without bit 5 the caption stays
    EXPECT_EQ(Item(CL_Menu_File_Save)->ImageIndex(), 7);
    // The render question carries the form as owner.
    const auto* asked = dispatcher.LastRender(CL_Menu_File_New);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->owner, &form);

    // With no states reported, the next refresh re-enables, re-shows and unchecks, so nothing
    // carries over from the previous refresh.
    dispatcher.states.clear();
    Refresh();
    EXPECT_TRUE(Item(CL_Menu_File_New)->isEnabled());
    EXPECT_TRUE(Item(CL_Menu_File_Save)->isVisible());
    EXPECT_FALSE(Item(CL_Menu_View_ToolBar)->isChecked());
}

TEST_F(MenuGuiTest, AClickRunsCommand13WithTheCursorCellAsParentThenRefreshes)
{
    // With answersFor nullptr the fake sheet answers the question that a main-menu click asks,
    // which makes CL_Mch_No the executed cell's parent.
    FakeSheet sheet{&bus, nullptr, {}};
    sheet.cursor.cellId = CL_Mch_No;
    bus.Listen(&FakeSheet::Hear, &sheet);

    Item(CL_Menu_File_Save)->trigger();
    auto executed = dispatcher.Executed();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].cellId, CL_Menu_File_Save);
    EXPECT_EQ(executed[0].owner, &form);
    EXPECT_EQ(executed[0].parentCellId, CL_Mch_No);
    // The click is followed by a state question for every item.
    EXPECT_EQ(dispatcher.seen.size(), 1u + 7u);
    bus.Unlisten(&FakeSheet::Hear, &sheet);

    // An item that left the menu does nothing any more, even while it lives.
    cuiMenuItem* exit = Item(CL_Menu_File_Exit);
    // Clearing File detaches Exit; a direct OnClick or trigger on it then reaches no dispatcher,
    // although the object is not deleted yet.
    menu->ClearItem(cuiMenuItem::ItemsOf(bar).value(0));
    dispatcher.seen.clear();
    menu->OnClick(*exit);
    exit->trigger();
    EXPECT_TRUE(dispatcher.seen.empty());
    FlushDeletes();
    // Clearing File removes its four sub-items but keeps File itself, so File, Edit and Toolbar
    // leave 3 cells.
    EXPECT_EQ(menu->CellCount(), 3);
}

TEST_F(MenuGuiTest, TheEditItemShowsTheSheetsPopupItemsAndTheirClicksReachTheSheet)
{
    QWidget grid;
    QMenu popupRoot;
    std::vector<int> sheetClicks;
    // The popup's click handler records cell ids instead of executing them, so a click shows up in
    // sheetClicks and not in the dispatcher.
    auto popup = std::make_unique<cuiMenu>(&grid, &popupRoot, env, "GI_PMenu_T",
                                           [&](cuiMenuItem& i) { sheetClicks.push_back(i.Cell()->cellId); });
    popup->Rebuild();
    FakeSheet sheet{&bus, &popupRoot, {}};
    sheet.cursor.cellId = CL_Mch_No;
    bus.Listen(&FakeSheet::Hear, &sheet);

    // Grafts the popup's two items under Edit; they stay owned by popupRoot.
    bus.SendText(EV_BuildMenuItem, popup.get(), CL_Menu_Edit_Top, "GI_PMenu_T");
    cuiMenuItem* edit = Item(CL_Menu_Edit_Top);
    ASSERT_EQ(Texts(edit->SubItems()), QStringList({"Insert", "Delete"}));
    cuiMenuItem* insert = edit->SubItems()[0];
    EXPECT_EQ(insert->Owner(), &popupRoot);
    EXPECT_EQ(insert->Cell()->category, CT_Null);  // parsed under the main menu's basic cell
    // The 7 main-menu cells plus Insert and Delete make 9.
    EXPECT_EQ(menu->CellCount(), 9);

    // States of the sheet's items carry its cursor cell; the others none.
    Refresh();
    // Only the grafted items make the menu ask the fake sheet, which answers for popupRoot, so
    // their render questions carry CL_Mch_No while the main menu's own items carry -1.
    ASSERT_NE(dispatcher.LastRender(CL_Menu_Clone_Read), nullptr);
    EXPECT_EQ(dispatcher.LastRender(CL_Menu_Clone_Read)->parentCellId, CL_Mch_No);
    EXPECT_EQ(dispatcher.LastRender(CL_Menu_File_Save)->parentCellId, -1);
    EXPECT_EQ(dispatcher.LastRender(CL_Menu_View_ToolBar)->parentCellId, -1);

    // Delete's click goes to the popup's handler and not to the dispatcher.
    edit->SubItems()[1]->trigger();
    EXPECT_EQ(sheetClicks, std::vector<int>{CL_Menu_Clone_Write});
    EXPECT_TRUE(dispatcher.Executed().empty());

    // Clearing Edit drops the two grafted items, bringing the count back to 7.
    bus.Send(EV_ClearMenuItem, nullptr, CL_Menu_Edit_Top);
    EXPECT_TRUE(edit->SubItems().isEmpty());
    FlushDeletes();
    EXPECT_EQ(menu->CellCount(), 7);

    // Items of a popup menu that is gone neither click nor crash.
    bus.SendText(EV_BuildMenuItem, popup.get(), CL_Menu_Edit_Top, "GI_PMenu_T");
    // The grafted items stay under Edit after the popup is destroyed; triggering one must reach
    // neither the popup's handler nor the dispatcher.
    popup.reset();
    sheetClicks.clear();
    edit->SubItems().value(0)->trigger();
    EXPECT_TRUE(sheetClicks.empty());
    EXPECT_TRUE(dispatcher.Executed().empty());
    bus.Unlisten(&FakeSheet::Hear, &sheet);
}

TEST_F(MenuGuiTest, ClickingAPlainBarItemWithTheMouseRunsIt)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // actionGeometry needs the form shown; Toolbar has no submenu, so a click on it executes at
    // once.
    const QRect r = bar->actionGeometry(Item(CL_Menu_View_ToolBar));
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
    auto executed = dispatcher.Executed();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].cellId, CL_Menu_View_ToolBar);
}

TEST_F(MenuGuiTest, AQueuedBuildFromAMenuThatIsGoneIsDroppedAndOneFromItselfRunsHere)
{
    QMenu popupRoot;
    auto popup = std::make_unique<cuiMenu>(&form, &popupRoot, env, "GI_PMenu_T");
    // Posted, not sent: the build waits in host's queue until Advance, by which time the popup is
    // gone, so it is dropped and Edit stays empty.
    bus.PostText(EV_BuildMenuItem, popup.get(), CL_Menu_Edit_Top, "GI_PMenu_T");
    popup.reset();
    host.Advance(20);
    EXPECT_EQ(menu->SubItemCount(CL_Menu_Edit_Top), 0);
    EXPECT_EQ(menu->CellCount(), 7);

    // The frame fills the edit item's placeholder through the main menu itself.
    bus.PostText(EV_BuildMenuItem, menu.get(), CL_Menu_Edit_Top, "GI_PMenu_T");
    host.Advance(20);
    ASSERT_EQ(menu->SubItemCount(CL_Menu_Edit_Top), 2);
    // -1 for a cell that is not in the menu, where 0 means present but empty.
    EXPECT_EQ(menu->SubItemCount(CL_Mch_No), -1);
    cuiMenuItem* insert = Item(CL_Menu_Clone_Read);
    // Built through the main menu, the items belong to the bar and run through the dispatcher like
    // its own items.
    EXPECT_EQ(insert->Owner(), bar);
    insert->trigger();
    ASSERT_EQ(dispatcher.Executed().size(), 1u);
    EXPECT_EQ(dispatcher.Executed()[0].cellId, CL_Menu_Clone_Read);
}

TEST_F(MenuGuiTest, ABuildFillsOnlyAnEmptyItemAndItsItemsShowTheirStatesAtOnce)
{
    // Placeholders queued by refreshes that came before the queue ran.
    dispatcher.states = {{CL_Menu_Clone_Write, cmcCellObj::kDisabled}};
    // Three queued builds for the same item: only the first finds Edit empty, so it ends with 2
    // items, not 6.
    for (int i = 0; i < 3; ++i) {
        bus.PostText(EV_BuildMenuItem, menu.get(), CL_Menu_Edit_Top, "GI_PMenu_T");
    }
    host.Advance(20);
    cuiMenuItem* edit = Item(CL_Menu_Edit_Top);
    EXPECT_EQ(Texts(edit->SubItems()), QStringList({"Insert", "Delete"}));
    // The new items have their states as soon as they are built, with no refresh in between:
    // Delete shows disabled.
    EXPECT_TRUE(Item(CL_Menu_Clone_Read)->isEnabled());
    EXPECT_FALSE(Item(CL_Menu_Clone_Write)->isEnabled());

    // One that arrives after a sheet has filled the item leaves the sheet's.
    QMenu popupRoot;
    auto popup = std::make_unique<cuiMenu>(&form, &popupRoot, env, "GI_PMenu_T");
    // The main-menu build is queued first, but the popup fills Edit at once; when the queued build
    // runs, Edit is no longer empty and the popup's items, owned by popupRoot, stay.
    bus.Send(EV_ClearMenuItem, nullptr, CL_Menu_Edit_Top);
    bus.PostText(EV_BuildMenuItem, menu.get(), CL_Menu_Edit_Top, "GI_PMenu_T");
    bus.SendText(EV_BuildMenuItem, popup.get(), CL_Menu_Edit_Top, "GI_PMenu_T");
    host.Advance(20);
    ASSERT_EQ(menu->SubItemCount(CL_Menu_Edit_Top), 2);
    EXPECT_EQ(edit->SubItems()[0]->Owner(), &popupRoot);
    FlushDeletes();
    EXPECT_EQ(menu->CellCount(), 9);
}

TEST_F(MenuGuiTest, AShortcutFromTheLinkTextRunsItsItem)
{
    form.show();
    // The window must be active for Ctrl+S to reach the item's shortcut.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    auto executed = dispatcher.Executed();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].cellId, CL_Menu_File_Save);

    // A disabled item's shortcut does nothing.
    dispatcher.states = {{CL_Menu_File_Save, cmcCellObj::kDisabled}};
    // Once a refresh reports Save disabled, a second Ctrl+S adds no execution.
    Refresh();
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dispatcher.Executed().size(), 1u);
}
