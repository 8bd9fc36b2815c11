/*
 * Exercises indActiveCell, which takes a cell capsule, finds its cell in an indCellTable and runs
 * the registered handler, recipe or edit event against the image. Most tests go through the
 * fixture's Send. A few fill a capsule by hand and call Handle directly, to attach a redraw
 * callback or preset flags; Handle's second argument enables that callback. SmallGroup gives each
 * test a table whose channel handlers log the commands they see, so a test can tell whether a
 * cell's own work ran. Fixture state such as image, capsule, cell, env and frame carries over
 * between calls within one test.
 */
#include "DispatchFixture.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

#include <algorithm>

using V = std::vector<int>;
using S = std::vector<std::string>;

namespace {

// A small cell group: channel cells that say they ran and what command they
// saw, a recipe over an image byte, a cell that warns, one that errs on
// channel 5, and one that tries to store its record while rendering.
class SmallGroup {
public:
    SmallGroup()
    {
        for (int id : {CL_Mch_Atr, CL_Mch_FreqR, CL_Mch_FreqT, CL_Mch_Atr_Pmr, CL_Mch_FreqR_Pmr, CL_Mch_FreqT_Pmr}) {
            // Each channel-row handler outputs own plus its id and logs the command into seen,
            // which tells the cell's own work apart from a redirect or a skip.
            table.AddHandler(id, [this, id](indCellRequest& r) {
                r.SetOutput("own " + std::to_string(id));
                seen.push_back(r.c.command);
            });
        }
        // A recipe over image byte 40000, limited to 0-255; the recipe test shows a space key
        // turning 41 into 42.
        table.AddRecipe(CL_SetM_SqlLev, NumberCell({40000, 0, 8}, {.lo = 0, .hi = 255}));
        // Its converter always returns 1 and forces the value to 7, so every call claims a change,
        // render included; the image must still stay untouched on render.
        table.AddRecipe(CL_SetM_Backlight, CellRecipe{{40001, 2, 3},
                                                      [](indCellRequest&, int& v) {
                                                          v = 7;  // a converter that changes even on render
                                                          return 1;
                                                      },
                                                      0x20});
        // Warns on every channel, so a bank check on model 2 picks up kWarning.
        table.AddHandler(CL_Mch_Moni_Pmr, [](indCellRequest& r) { r.SetWarning(); });
        // Errs only on channel 5, which lies in bank 1 of Banks({4, 3}) and not in bank 0.
        table.AddHandler(CL_Mch_Sel_Pmr, [](indCellRequest& r) {
            if (r.index == 5) {
                r.SetError();
            }
        });
        // Clears the record and stores it from inside the handler; on render the image must stay
        // unchanged, while a key press lets the store through.
        table.AddHandler(CL_Mch_Text, [](indCellRequest& r) {
            r.record.rxFreq = 0;
            r.record.used = false;
            r.StoreRecord();
        });
        RegisterCheckCells(table);
    }
    indCellTable table;
    std::vector<int> seen;
};

}  // namespace

class DispatcherTest : public DispatchTest {
protected:
    SmallGroup group;
};

TEST_F(DispatcherTest, DoubleClickIsEnter)
{
    image.SetByte(40000, 42);
    const uint8_t byEnter = Send(group.table, CT_Null, CL_SetM_SqlLev, 0, 13);
    const cmcCellCapsule enter = capsule;
    const uint8_t byDoubleClick = Send(group.table, CT_Null, CL_SetM_SqlLev, 0, 256);
    EXPECT_EQ(byEnter, cmcCellCapsule::kOpenEditor);
    EXPECT_EQ(byDoubleClick, byEnter);
    EXPECT_EQ(capsule.output, enter.output);
    // The double click is rewritten to 13 in the capsule itself, not just handled like it.
    EXPECT_EQ(capsule.command, 13);
    EXPECT_EQ(capsule.selectionStart, enter.selectionStart);
}

TEST_F(DispatcherTest, RecipeWritesOnlyItsOwnBitsAndOnlyWhenTheConverterChangedTheValue)
{
    image.SetByte(40000, 41);
    Send(group.table, CT_Null, CL_SetM_SqlLev, 0, ' ');
    EXPECT_EQ(image.GetByte(40000), 42);
    image.SetByte(40001, 0xE3);
    int flags = 0;
    // Filled by hand instead of through Send, so a redraw callback can catch the flags.
    capsule = cmcCellCapsule();
    cell.category = CT_Null;
    cell.cellId = CL_SetM_Backlight;
    capsule.cell = &cell;
    capsule.command = ' ';
    capsule.redraw = [](void* ctx, cmcCellCapsule&, int f) { *static_cast<int*>(ctx) = f; };
    capsule.redrawContext = &flags;
    indActiveCell(context, group.table).Handle(capsule, true);
    // 0xE3 has bits 2 to 4 clear; storing 7 there ORs in 0x1C and keeps every other bit.
    EXPECT_EQ(image.GetByte(40001), 0xE3 | 0x1C);
    // The reported 0x21 includes the 0x20 given in the recipe.
    EXPECT_EQ(flags, 0x21);
}

TEST_F(DispatcherTest, RenderingNeverChangesTheImage)
{
    Banks({4});
    askBank = 0;
    const cmcEeprom before = image;
    Send(group.table, CT_Null, CL_SetM_Backlight, 0);
    Send(group.table, CT_Mch, CL_Mch_Text, 1);
    EXPECT_TRUE(image.Equals(before));
    // The same cell with a space key is not a render, so the record it clears reaches the image.
    Send(group.table, CT_Mch, CL_Mch_Text, 1, ' ');
    EXPECT_EQ(Label(1), 0) << "a key may store";
}

// One redirect case: model feeds env.modelType, redirected says whether the capsule must point
// elsewhere, and ownWork says whether a SmallGroup handler ran.
struct RowCase {
    const char* name;
    int model;
    int index;  // bank 0 holds channels 0-3; channel 2 is unused
    int cellId;
    int command;
    bool redirected;
    bool ownWork;
};

class ChannelRowRedirect : public DispatcherTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ChannelRowRedirect, EmptyRowsStartWithTheReceiveFrequency)
{
    const RowCase& c = GetParam();
    env.modelType = c.model;
    // Banks of 4 and 2 channels; SetLabel(2, 0) leaves channel 2 unused, and askBank 0 puts index
    // 4 past the bank in view.
    Banks({4, 2});
    SetLabel(2, 0);
    askBank = 0;
    const int rx = c.model == 1 ? CL_Mch_FreqR_Pmr : CL_Mch_FreqR;
    Send(group.table, CT_Mch, c.cellId, c.index, c.command);
    EXPECT_EQ(capsule.redirect.flag, c.redirected ? 1 : 0);
    if (c.redirected) {
        EXPECT_EQ(capsule.redirect.cellId, rx);
        EXPECT_EQ(capsule.redirect.category, CT_Mch);
        EXPECT_EQ(capsule.redirect.index, c.index);
        // The original command goes along as repeatCommand, and the row's own output stays empty.
        EXPECT_EQ(capsule.redirect.repeatCommand, c.command);
        EXPECT_EQ(capsule.output, "");
    }
    EXPECT_EQ(!group.seen.empty(), c.ownWork);
}

// The transmit cell of an unused row is redirected, but its first and receive cells are not. Past
// the bank even the first cell is redirected while the receive cell stays. 0x7100 stays with the
// cell, and 0x7000 runs neither the redirect nor the handler.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChannelRowRedirect,
    ::testing::Values(RowCase{"UsedRowIsItsOwn", 0, 1, CL_Mch_FreqT, '5', false, true},
                      RowCase{"UnusedRowGoesToRx", 0, 2, CL_Mch_FreqT, '5', true, false},
                      RowCase{"UnusedRowRendersEmpty", 0, 2, CL_Mch_FreqT, 0, true, false},
                      RowCase{"UnusedRowFirstCellIsItsOwn", 0, 2, CL_Mch_Atr, '5', false, true},
                      RowCase{"UnusedRowRxIsItsOwn", 0, 2, CL_Mch_FreqR, '5', false, true},
                      RowCase{"RowPastTheBankFirstCellGoesToRx", 0, 4, CL_Mch_Atr, ' ', true, false},
                      RowCase{"RowPastTheBankRx", 0, 4, CL_Mch_FreqR, ' ', false, true},
                      RowCase{"FunctionKeysAreNotRedirected", 0, 2, CL_Mch_FreqT, 0x7100, false, true},
                      // F1 is the cell's help: neither redirected nor the cell's own work.
                      RowCase{"HelpKeyIsNotRedirected", 0, 2, CL_Mch_FreqT, 0x7000, false, false},
                      RowCase{"PmrUnusedRowGoesToPmrRx", 1, 2, CL_Mch_FreqT_Pmr, '5', true, false},
                      RowCase{"PmrFirstCell", 1, 2, CL_Mch_Atr_Pmr, '5', false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, CellsWithoutAnEntry)
{
    // Cells without an entry still answer, these two with a fixed *Yet* text and no warning or
    // error mark.
    Send(CT_Null, FlexEeDebugWin, 0);
    EXPECT_EQ(capsule.output, "7 *Yet*");
    Send(CT_Null, CL_Check_SetMode, 0);
    EXPECT_EQ(capsule.output, "44 *Yet*");
    EXPECT_EQ(capsule.flags & (cmcCellCapsule::kWarning | cmcCellCapsule::kError), 0);
    for (int id : {0, 921, 936, 975}) {
        // Output is preset to x, so an empty result shows the dispatcher cleared it.
        capsule.output = "x";
        Send(CT_Null, id, 0);
        EXPECT_EQ(capsule.output, "") << id;
    }
}

TEST_F(DispatcherTest, MarksAreClearedOnEntryAndSetByTheCell)
{
    cell = cmcCellObj();
    cell.category = CT_Null;
    cell.cellId = CL_SetM_SqlLev;
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    // Warning and error marks from an earlier pass are cleared on entry, while kCurrentCell
    // survives.
    capsule.flags = cmcCellCapsule::kWarning | cmcCellCapsule::kError | cmcCellCapsule::kCurrentCell;
    indActiveCell(context, group.table).Handle(capsule, false);
    EXPECT_EQ(capsule.flags, cmcCellCapsule::kCurrentCell);
    Send(group.table, CT_Mch_Check, CL_Mch_Moni_Pmr, 0);
    EXPECT_EQ(capsule.flags, cmcCellCapsule::kWarning);
}

TEST_F(DispatcherTest, BankCheckAsksTheChannelsOfItsBankByModelType)
{
    Banks({4, 3});
    // Of models 0-3, only model 2 reaches the PMR handlers, so only it collects the warning and
    // channel 5's error.
    for (int model : {0, 1, 2, 3}) {
        env.modelType = model;
        cell = cmcCellObj();
        cell.cellId = CL_Check_Mch;
        cell.category = CT_Null;
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        capsule.bankContext = 1;  // channels 4-6: channel 5 errs, every channel warns on model 2
        indActiveCell(context, group.table).Handle(capsule, false);
        const uint8_t expected = model == 2 ? cmcCellCapsule::kWarning | cmcCellCapsule::kError : 0;
        EXPECT_EQ(capsule.flags, expected) << "model " << model;
    }
    capsule.bankContext = 0;  // channels 0-3: no error
    env.modelType = 2;
    // The capsule is reused with bank 0, which lacks channel 5, leaving just the warning.
    indActiveCell(context, group.table).Handle(capsule, false);
    EXPECT_EQ(capsule.flags, cmcCellCapsule::kWarning);
}

// Bank sizes straight from a damaged file (up to 65,535 each, repaired only
// later) never make the check ask about channels the image does not hold.
TEST_F(DispatcherTest, BankCheckAsksOnlyAboutChannelsThatExist)
{
    // A private table whose PMR handlers log every index asked about and err on 127 alone.
    indCellTable table;
    std::vector<int> asked;
    for (int id : {CL_Mch_Moni_Pmr, CL_Mch_RxCNo_Pmr, CL_Mch_Sel_Pmr, CL_Mch_Call_Pmr, CL_Mch_PTT_Pmr,
                   CL_Mch_CH_Mute_Pmr}) {
        table.AddHandler(id, [&asked](indCellRequest& r) {
            asked.push_back(r.index);
            if (r.index == 127) {
                r.SetError();
            }
        });
    }
    RegisterCheckCells(table);
    env.modelType = 2;
    for (int b = 0; b < kBankCount; ++b) {
        image.SetWord(area::kBankSizes.At(b), 0xFFFF);
    }
    for (const int bank : {0, 1, 7}) {
        asked.clear();
        cell = cmcCellObj();
        cell.cellId = CL_Check_Mch;
        cell.category = CT_Null;
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        capsule.bankContext = bank;
        indActiveCell(context, table).Handle(capsule, false);
        for (const int index : asked) {
            ASSERT_LT(index, kChannelCount) << "bank " << bank;
        }
        // Bank 0 holds every channel there is; the banks after it start past them.
        EXPECT_EQ(std::count(asked.begin(), asked.end(), 127) > 0, bank == 0) << "bank " << bank;
        EXPECT_EQ(asked.empty(), bank != 0) << "bank " << bank;
        // The error mark follows the answer for index 127, which only bank 0 asks about.
        EXPECT_EQ((capsule.flags & cmcCellCapsule::kError) != 0, bank == 0) << "bank " << bank;
    }
}

TEST_F(DispatcherTest, CheckAndModifiedRunAfterEveryActionButARender)
{
    Send(group.table, CT_Null, CL_SetM_SqlLev, 0);
    EXPECT_EQ(frame.checks, 0);
    EXPECT_EQ(frame.modifiedChecks, 0);
    Send(group.table, CT_Null, CL_SetM_SqlLev, 0, ' ');
    // Reuses the cell left by the previous Send; typed mode parses input 7 into byte 40000.
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    capsule.mode = cmcCellCapsule::kTyped;
    capsule.input = "7";
    indActiveCell(context, group.table).Handle(capsule, false);
    EXPECT_EQ(image.GetByte(40000), 7);
    Send(group.table, CT_Null, CL_SetM_SqlLev, 0, 0, CL_PMenu_Copy);
    // A key, a typed input and the Copy edit event make three actions, each running both hooks
    // once.
    EXPECT_EQ(frame.checks, 3);
    EXPECT_EQ(frame.modifiedChecks, 3);
}

TEST_F(DispatcherTest, NotificationNeedsBothTheFlagAndACallback)
{
    Banks({4});
    askBank = 0;
    int flags = -1;
    cell = cmcCellObj();
    cell.category = CT_Mch;
    cell.cellId = CL_Mch_FreqR;
    cell.index = 1;
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    capsule.redraw = [](void* ctx, cmcCellCapsule&, int f) { *static_cast<int*>(ctx) = f; };
    capsule.redrawContext = &flags;
    indActiveCell dispatcher(context, group.table);
    // Without the notify argument the callback is not called, so flags keeps -1.
    dispatcher.Handle(capsule, false);
    EXPECT_EQ(flags, -1);
    dispatcher.Handle(capsule, true);
    EXPECT_EQ(flags, 0x09) << "a channel record was decoded";
    capsule.redraw = nullptr;
    // With notify set but no callback, the result is kNothingFurther and the handler still ran;
    // its output carries 109, the id of CL_Mch_FreqR.
    EXPECT_EQ(dispatcher.Handle(capsule, true), cmcCellCapsule::kNothingFurther);
    EXPECT_EQ(capsule.output, "own 109");
}

TEST_F(DispatcherTest, RegisteringACellTwiceIsFatal)
{
    testsupport::FatalThrows fatal;
    indCellTable t;
    t.AddEmpty(5);
    // Id 5 is already taken by AddEmpty, so adding a handler for it fails.
    EXPECT_THROW(t.AddHandler(5, [](indCellRequest&) {}), platform::FatalFailure);
    EXPECT_THROW(t.AddEmpty(976), platform::FatalFailure);
}

// ---- edit events ----

TEST_F(DispatcherTest, ChannelEditEventsWorkWithinTheBankInFrontAndRepack)
{
    // Bank 0 holds channels 0-3 and bank 1 holds channels 4-6; askBank 1 puts bank 1 in front.
    Banks({4, 3});
    askBank = 1;
    image.SetByte(addr::kPriorityChannelA, 100);
    image.SetByte(addr::kPriorityChannelB, 100);
    Send(group.table, CT_Mch, CL_Mch_FreqT, 5, 0, CL_PMenu_Delete);
    // Deleting channel 5 drops label 6, shifts 7 down and leaves bank 1 with two channels after
    // one repack.
    EXPECT_EQ(Labels(0, 7), (V{1, 2, 3, 4, 5, 7, 0, 0}));
    EXPECT_EQ(BankSize(image, 1), 2);
    EXPECT_EQ(repacks, 1);
    EXPECT_TRUE(group.seen.empty()) << "the cell's own work is skipped";
    // Moving bank 1's first channel up would cross into bank 0.
    Send(group.table, CT_Mch, CL_Mch_FreqT, 4, 0, CL_PMenu_CarryUp);
    // The carry is refused at the bank's edge, so labels 4, 5 and 7 stay in place.
    EXPECT_EQ(Labels(3, 5), (V{4, 5, 7}));
}

TEST_F(DispatcherTest, EditEvent80IsEnterAnd88ShowsContextHelp)
{
    image.SetByte(40000, 9);
    // CL_PMenu_Edit opens the editor like Enter, showing the byte's value 9.
    EXPECT_EQ(Send(group.table, CT_Null, CL_SetM_SqlLev, 0, 0, CL_PMenu_Edit), cmcCellCapsule::kOpenEditor);
    EXPECT_EQ(capsule.output, "9");
    Send(group.table, CT_Null, CL_SetM_SqlLev, 0, 0, CL_PMenu_Help);
    EXPECT_EQ(frame.calls, (S{"Help /opt/kt/kt.hlp 8 42"}));
}

TEST_F(DispatcherTest, BankMoveCarriesChannelsSizesAndNames)
{
    // Bank 0 holds labels 1-2 and bank 1 holds labels 3-5; their names start with A and B.
    Banks({2, 3});
    image.SetByte(area::kBankNames.At(0), 'A');
    image.SetByte(area::kBankNames.At(1), 'B');
    int flags = 0;
    cell = cmcCellObj();
    cell.category = CT_BankOp;
    cell.cellId = CL_Mch_BankText;
    cell.index = 1;
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    capsule.editEvent = CL_PMenu_CarryUp;
    capsule.redraw = [](void* ctx, cmcCellCapsule&, int f) { *static_cast<int*>(ctx) = f; };
    capsule.redrawContext = &flags;
    indActiveCell(context, indCellTable::Standard()).Handle(capsule, true);
    host.Advance(20);
    EXPECT_EQ(BankSize(image, 0), 3);
    EXPECT_EQ(BankSize(image, 1), 2);
    // After the swap, bank 1's three channels lead and bank 0's two follow, with sizes and names
    // moved along.
    EXPECT_EQ(Labels(0, 4), (V{3, 4, 5, 1, 2}));
    EXPECT_EQ(image.GetByte(area::kBankNames.At(0)), 'B');
    EXPECT_EQ(image.GetByte(area::kBankNames.At(1)), 'A');
    EXPECT_EQ(flags & 0x20, 0x20);
    const S evs = TakeEvents();
    EXPECT_NE(std::find(evs.begin(), evs.end(), "32:0:0q"), evs.end());
    EXPECT_NE(std::find(evs.begin(), evs.end(), "34:0:1q"), evs.end());
    EXPECT_EQ(capsule.redirect.index, 0) << "the cursor follows the bank";
}
