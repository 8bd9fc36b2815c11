/*
 * Builds a toolbar from the GI_Bar_T mark-up through CommandFixture and checks how its lines
 * become buttons, gaps and rows, where a click goes, and how refreshes ask the dispatcher for
 * button states. Body lines are numbered from 0 in order. A "-" line becomes a gap in the current
 * row and a "/" line starts a new row; neither gets a button. The fixture builds the bar once in
 * its constructor, and Refresh sends EV_RefreshToolBar on the bus.
 */
#include "CommandFixture.h"
#include "ui/qt/cuiToolBar.h"

#include <QFrame>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::vector<std::string> kLayout{
    "#GI_Bar_T_BasicCell",
    "{(%CT_Null.)}",
    "#GI_Bar_T_Body",
    "{(%CL_Menu_File_New)(ImageIndex=0)}New",
    "{(%CL_Menu_File_Save)(ImageIndex=2)}Save",
    "-",
    "{(%CL_Menu_Clone_Read)(ImageIndex=7)}Read",
    "/",
    "{(%CL_Menu_Clone_Write)(ImageIndex=8)(Flag2=1)}Write",
    "#",
};

class ToolBarGuiTest : public ::testing::Test, public CommandFixture {
protected:
    ToolBarGuiTest() : CommandFixture(kLayout)
    {
        new QVBoxLayout(&form);
        form.resize(300, 120);
        bar = std::make_unique<cuiToolBar>(&form, env, "GI_Bar_T", &images);
        bar->Build();
    }

    QToolButton* Button(int line) { return bar->ButtonAt(line); }
    void Refresh() { bus.Send(EV_RefreshToolBar, nullptr, 0); }

    QWidget form;
    std::unique_ptr<cuiToolBar> bar;
};

}  // namespace

TEST_F(ToolBarGuiTest, LinesBecomeButtonsGapsAndRows)
{
    ASSERT_EQ(bar->LineCount(), 6);
    EXPECT_EQ(bar->RowCount(), 2);
    // One entry per line: whether it is a button, its row (-1 for the row break itself), its
    // tooltip caption, and its image index (-1 where it has none).
    struct Case {
        int line;
        bool button;
        int row;
        const char* hint;
        int image;
    } cases[] = {
        {0, true, 0, "New", 0},    {1, true, 0, "Save", 2},   {2, false, 0, "", -1},
        {3, true, 0, "Read", 7},   {4, false, -1, "", -1},    {5, true, 1, "Write", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Button(c.line) != nullptr, c.button);
        EXPECT_EQ(bar->RowOf(c.line), c.row);
        if (c.button) {
            EXPECT_EQ(Button(c.line)->toolTip().toStdString(), c.hint);
            EXPECT_EQ(IconColour(Button(c.line)->icon()), ImageColour(c.image));
            EXPECT_FALSE(Button(c.line)->autoRaise());
        }
    }
    EXPECT_EQ(bar->CellAt(3)->cellId, CL_Menu_Clone_Read);
    EXPECT_EQ(bar->CellAt(6), nullptr);
    EXPECT_EQ(Button(-1), nullptr);

    form.show();
    // Button positions only make sense once the form has been shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The gap is 8 pixels wide; the row break puts Write under New.
    EXPECT_EQ(Button(3)->x() - (Button(1)->x() + Button(1)->width()), cuiToolBar::kSeparatorWidth);
    const QPoint newAt = Button(0)->mapTo(bar->Bar(), QPoint(0, 0));
    const QPoint writeAt = Button(5)->mapTo(bar->Bar(), QPoint(0, 0));
    EXPECT_EQ(writeAt.x(), newAt.x());
    // Write, the first button on row 1, starts at New's x and lies below it.
    EXPECT_GT(writeAt.y(), newAt.y());
}

TEST_F(ToolBarGuiTest, AClickIsCommand13OnTheButtonsCellOrGoesToTheGivenHandler)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Without a click handler, a click executes the button's cell through the dispatcher.
    QTest::mouseClick(Button(3), Qt::LeftButton);
    auto executed = dispatcher.Executed();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].cellId, CL_Menu_Clone_Read);

    std::vector<int> clicks;
    // Building again with a handler sends clicks to that handler and not to the dispatcher, whose
    // count stays at 1.
    bar->Build([&](cmcCellObj& cell) { clicks.push_back(cell.cellId); });
    QTest::mouseClick(Button(1), Qt::LeftButton);
    EXPECT_EQ(clicks, std::vector<int>{CL_Menu_File_Save});
    EXPECT_EQ(dispatcher.Executed().size(), 1u);
}

TEST_F(ToolBarGuiTest, EveryRefreshAsksTheStatesAfreshAndKeepsWhatTheLayoutSet)
{
    // New reports checked, Save reports disabled and Read reports image 9, while Write keeps what
    // the mark-up gave it.
    dispatcher.states = {{CL_Menu_File_New, cmcCellObj::kChecked}, {CL_Menu_File_Save, cmcCellObj::kDisabled}};
    dispatcher.images = {{CL_Menu_Clone_Read, 9}};
    Refresh();
    EXPECT_TRUE(Button(0)->isCheckable());
    EXPECT_TRUE(Button(0)->isChecked());
    EXPECT_FALSE(Button(1)->isEnabled());
    EXPECT_FALSE(Button(1)->isChecked());
    EXPECT_EQ(IconColour(Button(3)->icon()), ImageColour(9));
    // Flag2 of the mark-up disables Write for good.
    EXPECT_FALSE(Button(5)->isEnabled());

    dispatcher.states.clear();
    Refresh();
    // With no state reported, New is no longer checkable, so each refresh sets the states afresh
    // rather than keeping the last answer.
    EXPECT_FALSE(Button(0)->isCheckable());
    EXPECT_FALSE(Button(0)->isChecked());
    EXPECT_TRUE(Button(1)->isEnabled());
    EXPECT_FALSE(Button(5)->isEnabled());
    // Only buttons are asked: four per refresh.
    int renders = 0;
    for (const auto& s : dispatcher.seen) {
        renders += s.command == cmcCellCapsule::kRender ? 1 : 0;
    }
    // Two refreshes of four buttons each: 2 × 4 = 8 render requests.
    EXPECT_EQ(renders, 8);
}

TEST_F(ToolBarGuiTest, BuildingAgainReplacesTheButtons)
{
    bar->Build();
    EXPECT_EQ(bar->LineCount(), 6);
    EXPECT_EQ(bar->RowCount(), 2);
    // The rebuilt bar holds four buttons, so the first set was removed rather than added to.
    EXPECT_EQ(bar->Bar()->findChildren<QToolButton*>().size(), 4);
    Refresh();
    // One refresh asks only those four buttons.
    EXPECT_EQ(dispatcher.seen.size(), 4u);
}

TEST_F(ToolBarGuiTest, ARefreshAfterTheWindowWentIsHarmless)
{
    auto other = std::make_unique<QWidget>();
    // The orphan's parent widget is destroyed while the bar object lives on.
    cuiToolBar orphan(other.get(), env, "GI_Bar_T", &images);
    orphan.Build();
    other.reset();
    // Its buttons went with the parent widget, so ButtonAt finds none.
    EXPECT_EQ(orphan.ButtonAt(0), nullptr);
    dispatcher.seen.clear();
    bus.Send(EV_RefreshToolBar, nullptr, 0);
    // Only the live bar of the fixture was asked.
    EXPECT_EQ(dispatcher.seen.size(), 4u);
}
