/*
 * Drives the channel edit commands through the EditTest fixture. Each test lays out banks with
 * Banks, runs a command with Run or calls a frame function on the image, then checks four things:
 * the channel labels, the events the open sheets heard, the message boxes shown and the status
 * text. The table test queues each case's box answers before the command runs, so a case that
 * expects a confirmation supplies its answer first. Tests call TakeEvents, Prompts or ClearHistory
 * between steps, so each check sees only what its own step produced.
 */
#include "EditFixture.h"

#include <gtest/gtest.h>

using platform::MsgResult;
using V = std::vector<int>;
using S = std::vector<std::string>;

namespace {

// Expected alone after a paste that lands on more than one row, and last after a run of deletes.
const std::string kRedrawAll = "13:0:0q";
// Expected once per row that a clear or a one-row paste touches, with the row's list index in the
// middle field: RedrawIndex(5) gives "16:0:5q".
std::string RedrawIndex(int i)
{
    return "16:0:" + std::to_string(i) + "q";
}
// What the open bank sheet hears for each channel inserted, and for each
// channel deleted at index (the rows from there on redrawn).
const S kRowAdded{"30:0:0", "29:0:0"};
// A run of deletes repeats the same index here, because the next row moves up into the slot just
// emptied.
S RowRemoved(int index)
{
    return {"31:0:0", "29:0:0", "18:0:" + std::to_string(index)};
}
// Joins the parts in the order given, so an expected list can read as one group per channel
// followed by a closing redraw.
S Then(std::initializer_list<S> parts)
{
    S out;
    for (const S& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace

// ---- clipboard ----

TEST_F(EditTest, ClipboardPastesOnlyItsOwnKindAndAtMostWhatItHolds)
{
    Banks({8});
    // With nothing copied yet, even kind 0 cannot be pasted.
    EXPECT_FALSE(clipboard.CanPaste(0));
    // Copies three records starting at slot 1, which carry labels 2, 3 and 4.
    clipboard.Copy(&image, Kind(), 1, 3);
    EXPECT_TRUE(clipboard.CanPaste(Kind()));
    EXPECT_FALSE(clipboard.CanPaste(LK_Scan));
    clipboard.Paste(&image, LK_Scan, 0, 3);  // wrong kind: nothing
    EXPECT_EQ(Labels(0, 7), (V{1, 2, 3, 4, 5, 6, 7, 8}));
    // Only two rows are asked for at slot 5, so only the first two held records land: labels 2 and
    // 3 go to slots 5 and 6.
    clipboard.Paste(&image, Kind(), 5, 2);
    EXPECT_EQ(Labels(0, 7), (V{1, 2, 3, 4, 5, 2, 3, 8}));
    clipboard.Clear();
    EXPECT_FALSE(clipboard.CanPaste(Kind()));
}

TEST_F(EditTest, PastedChannelKeepsTheSlotsSwitchesAndCarriesItsMarksUnlessKeepAll)
{
    Banks({4, 4});
    image.SetByte(addr::kPriorityChannelA, 1);  // channel 1 is priority A
    SetBankCorvalink(image, 1, 1);               // bank 1 (channels 4-7) has the switch on
    clipboard.Copy(&image, Kind(), 1, 1);

    // The record comes from bank 0, whose switch is off, yet the switch of bank 1 stays on because
    // it belongs to the slot it lands in.
    clipboard.Paste(&image, Kind(), 5, 1);  // the mark travels with the channel
    EXPECT_EQ(image.GetByte(addr::kPriorityChannelA), 5);
    EXPECT_EQ(GetBankCorvalink(image, 1), 1) << "the landing slot's bank switch stays";

    // Puts the mark back on slot 1, so the keep-all paste can show that the mark does not move.
    image.SetByte(addr::kPriorityChannelA, 1);
    clipboard.PasteKeepAll(&image, Kind(), 6, 1);  // the slot keeps everything it had
    EXPECT_EQ(image.GetByte(addr::kPriorityChannelA), 1);
    // keepAll reads false again once the keep-all paste returns.
    EXPECT_FALSE(clipboard.keepAll);
    EXPECT_EQ(clipboard.Record(0).attributes & datCh::kAttrPrioA, datCh::kAttrPrioA)
        << "pasting never changes what the clipboard holds";
}

// ---- commands: image before, command, image after, events, prompts ----

struct EditCase {
    const char* name;
    // Command code given to Run; all cases sharing a name prefix use the same code, for example 82
    // for every Paste case.
    int code;
    int index;
    int runFirst;  // -1: the row alone
    int runLast;
    // Box answers, queued in order before the command runs. A case whose command shows a box with
    // none queued still records the prompt.
    std::vector<MsgResult> answers;
    V after;  // labels of channels 0-7 (bank 0 is 0-5, bank 1 is 6-7)
    S events;
    S prompts;
    const char* said;  // the status message asked for (see EditTest::Said)
};

class EditCommandTable : public EditTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCommandTable, ChangesTheImageSendsEventsAndAsks)
{
    const EditCase& c = GetParam();
    Banks({6, 2});
    // Rows 0-1 were copied earlier.
    clipboard.Copy(&image, Kind(), 0, 2);
    for (MsgResult a : c.answers) {
        boxes.Answer(a);
    }
    // The sheet shows list rows 0-5 of bank 0; the index and the run come from the case.
    Run(c.code, c.index, 0, 5, 0, c.runFirst, c.runLast);
    EXPECT_EQ(Labels(0, 7), c.after);
    EXPECT_EQ(TakeEvents(), c.events);
    EXPECT_EQ(Prompts(), c.prompts);
    EXPECT_EQ(Said(), c.said);
}

// Worked against labels 1-8 with {1, 2} on the clipboard. DeleteRun removes rows 2 and 3 (labels 3
// and 4), reports both at index 2 and leaves slots 6-7 zero. ClearNeverReachesTheNextBank asks for
// 5-6 but clears only 5, the last row of bank 0. PasteCutAtTheBankEnd lands one record at 5 and
// redraws only that row. MoveRunUp lifts labels 3 and 4 one place, so label 2 drops below them.
// InsertRun opens two empty rows at 1.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditCommandTable,
    ::testing::Values(
        EditCase{"PasteOverUsedAsks", 82, 3, -1, -1, {MsgResult::Ok}, {1, 2, 3, 1, 2, 6, 7, 8}, {kRedrawAll},
                 {"Conv_Overwrite"}, "S_Paste"},
        EditCase{"PasteCancelled", 82, 3, -1, -1, {MsgResult::Cancel}, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {"Conv_Overwrite"},
                 "-"},
        EditCase{"PasteCutAtTheBankEnd", 82, 5, -1, -1, {}, {1, 2, 3, 4, 5, 1, 7, 8}, {RedrawIndex(5)},
                 {"Conv_Overwrite"}, "S_Paste"},
        EditCase{"PasteOutsideTheBankRefused", 82, 6, -1, -1, {}, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, "-"},
        EditCase{"MoveRunUp", 83, 3, 2, 3, {}, {1, 3, 4, 2, 5, 6, 7, 8}, {}, {}, ""},
        EditCase{"MoveUpAtTheFirstRowRefused", 83, 0, -1, -1, {}, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, "-"},
        EditCase{"MoveDown", 84, 1, -1, -1, {}, {1, 3, 2, 4, 5, 6, 7, 8}, {}, {}, ""},
        EditCase{"MoveDownPastTheBankRefused", 84, 5, -1, -1, {}, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, "-"},
        EditCase{"ClearRun", 85, 1, 1, 2, {MsgResult::Ok}, {1, 0, 0, 4, 5, 6, 7, 8},
                 {RedrawIndex(1), RedrawIndex(2)}, {"Conv_Clear"}, "S_Clear"},
        EditCase{"ClearCancelled", 85, 1, -1, -1, {MsgResult::Cancel}, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {"Conv_Clear"},
                 "-"},
        EditCase{"ClearNeverReachesTheNextBank", 85, 5, 5, 6, {MsgResult::Ok}, {1, 2, 3, 4, 5, 0, 7, 8},
                 {RedrawIndex(5)}, {"Conv_Clear"}, "S_Clear"},
        EditCase{"DeleteRun", 86, 2, 2, 3, {MsgResult::Ok}, {1, 2, 5, 6, 7, 8, 0, 0},
                 Then({RowRemoved(2), RowRemoved(2), {kRedrawAll}}), {"Conv_Delete"}, "S_Delete"},
        EditCase{"DeleteCancelled", 86, 2, -1, -1, {MsgResult::Cancel}, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {"Conv_Delete"},
                 "-"},
        EditCase{"InsertRun", 87, 1, 1, 2, {}, {1, 0, 0, 2, 3, 4, 5, 6}, Then({kRowAdded, kRowAdded}), {},
                 "S_Insert"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, CopyMarksTheRunAndCutsItToTheAllowedRows)
{
    Banks({6, 2});
    // Run 4-7 is cut to 4-5 because the sheet's rows end at 5, so the clipboard holds two records
    // and the selection range marks 4-5.
    Run(81, 4, 0, 5, 0, 4, 7);
    EXPECT_EQ(clipboard.First(), 4);
    EXPECT_EQ(clipboard.Count(), 2);
    EXPECT_EQ(capsule.multiSelection & cmcCellCapsule::kSelectRange, cmcCellCapsule::kSelectRange);
    EXPECT_EQ(capsule.rangeFirst, 4);
    EXPECT_EQ(capsule.rangeLast, 5);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Said(), "S_Copy");
    // Index 6 lies past the sheet's last row, which is 5. The earlier copy stays, and the status
    // reads "-" as it does for the other refused commands.
    Run(81, 6, 0, 5);  // a row outside the bank copies nothing
    EXPECT_EQ(clipboard.Count(), 2);
    EXPECT_EQ(Said(), "-");
}

TEST_F(EditTest, PasteOfFourAtTheSecondLastRowPastesTwoIntoUnusedRowsWithoutAsking)
{
    Banks({6});
    SetLabel(4, 0);
    SetLabel(5, 0);
    clipboard.Copy(&image, Kind(), 0, 4);
    // Four held records are pasted at slot 4 of a six-row bank. Only slots 4 and 5 take a record,
    // and both were unused, so no overwrite box is shown; slot 6 lies outside the bank and stays
    // 0.
    Run(82, 4, 0, 5);
    EXPECT_EQ(Labels(0, 6), (V{1, 2, 3, 4, 1, 2, 0}));
    EXPECT_TRUE(boxes.History().empty());
    EXPECT_EQ(capsule.rangeFirst, 4);
    EXPECT_EQ(capsule.rangeLast, 5);
}

TEST_F(EditTest, MoveAsksTheSheetToFollowTheRun)
{
    Banks({6});
    // Run 1-2 (labels 2 and 3) moves down one and label 4 rises to slot 1. The cursor is sent to
    // row 3, which is the current row 2 plus the step, and the range follows to 2-3.
    Run(84, 2, 0, 5, 0, 1, 2);
    EXPECT_EQ(Labels(0, 3), (V{1, 4, 2, 3}));
    EXPECT_EQ(capsule.redirect.flag, 1);
    EXPECT_EQ(capsule.redirect.index, 3);
    EXPECT_EQ(capsule.redirect.cellId, CL_Mch_FreqR);
    EXPECT_EQ(capsule.rangeFirst, 2);
    EXPECT_EQ(capsule.rangeLast, 3);
    // Moving 2-3 back up restores the order and sends the cursor to row 1.
    Run(83, 2, 0, 5, 0, 2, 3);
    EXPECT_EQ(Labels(0, 3), (V{1, 2, 3, 4}));
    EXPECT_EQ(capsule.redirect.index, 1);
}

TEST_F(EditTest, MoveKeepsScanListReferencesOnTheirChannels)
{
    Banks({8});
    SetScanList(0, [](datCh& l) {
        l.prio1Ch = 6;
        l.prio2Ch = 5;
        l.txCh = 4;
    });
    // Before the move, prio1 names slot 6 and prio2 names slot 5. After the swap each still names
    // the same channel, now in the other slot, and txCh 4 is untouched.
    Run(84, 5, 0, 7);  // 5 and 6 swap places
    datCh list = ScanList(0);
    EXPECT_EQ(list.prio1Ch, 5);
    EXPECT_EQ(list.prio2Ch, 6);
    EXPECT_EQ(list.txCh, 4);
    EXPECT_EQ(Label(5), 7);
    EXPECT_EQ(Label(6), 6);
}

TEST_F(EditTest, MovedPriorityChannelTakesItsMarkAlong)
{
    Banks({6});
    image.SetByte(addr::kPriorityChannelA, 2);
    // Slot 2 moves down to 3, and the mark follows it.
    Run(84, 2, 0, 5);
    EXPECT_EQ(image.GetByte(addr::kPriorityChannelA), 3);
}

TEST_F(EditTest, DeleteOfAPriorityChannelIsRefusedExceptOnModelType3)
{
    for (int model : {0, 3}) {
        SCOPED_TRACE(model);
        // Each pass refills the image from zero and sets the packed end words again, so the second
        // model starts from the same layout as the first.
        env.modelType = model;
        image.Fill(0);
        image.SetWord(addr::kPackedChannelEnd, 1000);
        image.SetWord(addr::kPackedEnd, 20000);
        Banks({6});
        image.SetByte(addr::kPriorityChannelA, 3);
        // 200 names none of the six channels, so of the two marks only A, on slot 3, falls inside
        // the run 2-3.
        image.SetByte(addr::kPriorityChannelB, 200);
        boxes.ClearHistory();
        TakeEvents();
        Run(86, 2, 0, 5, 0, 2, 3);
        // On model 0 the confirmation box is answered and the refusal box follows it. The sheet is
        // still redrawn, but no row is removed.
        if (model == 0) {
            EXPECT_EQ(Labels(0, 5), (V{1, 2, 3, 4, 5, 6}));
            EXPECT_EQ(Prompts(), (S{"Conv_Delete", "ChErr_DelPrio"}));
            EXPECT_EQ(TakeEvents(), (S{kRedrawAll}));
            EXPECT_EQ(Said(), "-") << "the refusal is no delete";
        } else {
            EXPECT_EQ(Labels(0, 5), (V{1, 2, 5, 6, 0, 0}));
            EXPECT_EQ(BankSize(image, 0), 4);
            EXPECT_EQ(Said(), "S_Delete");
            EXPECT_TRUE(outcome.saidAfterCursorMove);
        }
        // With either model the cursor is sent to row 2, the first row of the run.
        EXPECT_EQ(capsule.redirect.index, 2);
    }
}

TEST_F(EditTest, DeletingAnEMarkedChannelSwitchesTheMarkOffAndRaisesTheDeletingFlag)
{
    Banks({6});
    // Both priority marks point past the bank, so the delete is not refused on their account.
    image.SetByte(addr::kPriorityChannelA, 100);
    image.SetByte(addr::kPriorityChannelB, 100);
    image.SetByte(addr::kEMarkChannel, 2);
    image.SetByte(addr::kEMarkSwitch.address, addr::kEMarkSwitch.Mask());
    Run(86, 2, 0, 5);
    EXPECT_EQ(image.GetByte(addr::kEMarkSwitch.address) & addr::kEMarkSwitch.Mask(), 0);
    // deletingSeen is set while the delete runs, and edit.deleting is back to false when it
    // returns.
    EXPECT_TRUE(deletingSeen);
    EXPECT_FALSE(edit.deleting);
}

TEST_F(EditTest, UnusedRunIsDeletedWithoutAsking)
{
    Banks({6});
    image.SetByte(addr::kPriorityChannelA, 100);
    image.SetByte(addr::kPriorityChannelB, 100);
    SetLabel(4, 0);
    // Slot 4's label is 0, so no confirmation box is needed and bank 0 shrinks from 6 rows to 5.
    Run(86, 4, 0, 5);
    EXPECT_TRUE(boxes.History().empty());
    EXPECT_EQ(BankSize(image, 0), 5);
}

TEST_F(EditTest, DeleteInAnEmptyBankNeverMakesItsSizeNegative)
{
    Banks({4, 0, 2});
    image.SetByte(addr::kPriorityChannelA, 100);
    image.SetByte(addr::kPriorityChannelB, 100);
    // Bank 1 is empty: its sheet shows one new-channel row at list index 4,
    // which is bank 2's first channel.
    const BankInfo bank1 = BankInfoOf(image, 1);
    // For the empty bank, first + count - 1 is first - 1, so the sheet range is empty, and the
    // delete at row 4 must leave bank 2's channel in place.
    Run(86, 4, bank1.first, bank1.first + bank1.count - 1, 1);
    EXPECT_EQ(BankSize(image, 1), 0);
    EXPECT_EQ(BankSize(image, 2), 2);
    EXPECT_EQ(Labels(4, 5), (V{5, 6}));
    // The frame's delete refuses too.
    EXPECT_FALSE(RemoveBankChannel(image, templateImage, 0, 1, 4));
    EXPECT_EQ(BankSize(image, 1), 0);
}

TEST_F(EditTest, InsertRepacksAfterEachChannelAndStopsWhenTheBanksAreFull)
{
    Banks({6, 120});
    // Banks of 6 and 120 hold 126 channels. Of the three rows asked for at 2-4, only two fit the
    // 128 total, each followed by a repack, and the overflow box stops the third.
    Run(87, 2, 0, 5, 0, 2, 4);
    EXPECT_EQ(TotalChannels(image), 128);
    EXPECT_EQ(repacks, 2);
    EXPECT_EQ(Prompts(), (S{"ChErr_Overflow"}));
    EXPECT_EQ(TakeEvents(), Then({kRowAdded, kRowAdded})) << "two rows, not three";
    EXPECT_EQ(Said(), "S_Insert") << "two channels went in";
    EXPECT_EQ(BankSize(image, 0), 8);
    EXPECT_EQ(Label(127), 126) << "the last channel of the banks is still there";
    // The selection still covers the whole run 2-4 that was asked for, though only two rows went
    // in.
    EXPECT_EQ(capsule.rangeFirst, 2);
    EXPECT_EQ(capsule.rangeLast, 4);
}

// A channel whose layout does not fit is taken back before any bank sheet
// hears of it; an insert command stops there and keeps the channels opened
// before it.
TEST_F(EditTest, AChannelWhoseLayoutDoesNotFitIsTakenBack)
{
    Banks({6, 2});
    layoutFits = false;
    const cmcEeprom before = image;
    // Opening a row at slot 6 with layoutFits false leaves the image byte for byte as it was.
    EXPECT_FALSE(OpenChannelRow(edit, CT_Mch, 0, 6));
    EXPECT_TRUE(image.Equals(before));
    EXPECT_TRUE(TakeEvents().empty());

    layoutFits = true;
    // Three rows go in while layouts fit, so bank 0 grows to nine rows.
    Run(87, 2, 0, 5, 0, 2, 4);
    ASSERT_EQ(BankSize(image, 0), 9);
    TakeEvents();
    const cmcEeprom three = image;
    repacks = 0;
    layoutFits = false;
    // The sheet range is now 0-8, matching the grown bank.
    Run(87, 2, 0, 8, 0, 2, 4);
    EXPECT_EQ(repacks, 1) << "the command stops at the first channel that does not fit";
    EXPECT_TRUE(image.Equals(three));
    EXPECT_TRUE(TakeEvents().empty()) << "no bank sheet grows a row";
    EXPECT_EQ(Said(), "-") << "no channel went in";
}

TEST_F(EditTest, InsertWithoutRoomInTheRadioShowsOverflow)
{
    Banks({6});
    // With the packed channel end word at this value, the insert is refused before any repack and
    // slot 6 stays 0.
    image.SetWord(addr::kPackedChannelEnd, 7550);
    Run(87, 2, 0, 5);
    EXPECT_EQ(Prompts(), (S{"ChErr_Overflow"}));
    EXPECT_EQ(Labels(0, 6), (V{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(repacks, 0);
    EXPECT_EQ(Said(), "-") << "no channel went in";
}

TEST_F(EditTest, OpeningTheRowAfterAFullSetOfBanksIsRefused)
{
    // 128 channels, many of them unused: the count of channels in use would
    // let a new one in and push the last channel out.
    Banks({64, 64});
    for (int i = 10; i < 100; ++i) {
        SetLabel(i, 0);
    }
    // Slot 128 lies past the last of the 128 slots.
    EXPECT_FALSE(OpenChannelRow(edit, CT_Mch, 1, 128));
    EXPECT_EQ(Label(127), 128);
    EXPECT_EQ(Prompts(), (S{"ChErr_Overflow"}));
    // The frame call applies the same rule and reports NoRoom at bank 1, index 64, and bank 1
    // keeps its 64 channels.
    EXPECT_EQ(InsertBankChannel(image, templateImage, 0, CT_Mch, 1, 64), BankInsert::NoRoom);
    EXPECT_EQ(Label(127), 128);
    EXPECT_EQ(BankSize(image, 1), 64);
    EXPECT_TRUE(TakeEvents().empty()) << "no bank sheet grows a row";
    EXPECT_EQ(repacks, 0);
}

TEST_F(EditTest, AnInsertWithNoBankOrNoSlotOpensNothingAndSaysNothing)
{
    Banks({6});
    const cmcEeprom before = image;
    // Each pair holds a bank or an index out of range, and both the frame call and the row opener
    // must refuse it and leave the image as it was.
    for (auto [bank, index] : {std::pair{8, 2}, std::pair{-1, 2}, std::pair{0, 128}, std::pair{0, -1}}) {
        SCOPED_TRACE(std::to_string(bank) + " " + std::to_string(index));
        EXPECT_EQ(InsertBankChannel(image, templateImage, 0, CT_Mch, bank, index), BankInsert::Refused);
        EXPECT_FALSE(OpenChannelRow(edit, CT_Mch, bank, index));
        EXPECT_TRUE(image.Equals(before));
    }
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(boxes.History().empty());
    EXPECT_EQ(repacks, 0);
}

TEST_F(EditTest, CommandsOnKindsThatAreNotEditableDoNothing)
{
    // A scan list record takes the place of a channel record, and the clear, delete and insert
    // codes are each run on it.
    datCh list(&image);
    list.Read(LK_Scan, 2);
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    for (int code : {85, 86, 87}) {
        capsule.editEvent = code;
        ChannelEditCommand(edit, capsule, list, 0, 10, 0);
    }
    // Advancing the host lets anything the commands posted arrive before the checks.
    host.Advance(20);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(boxes.History().empty());
}

TEST_F(EditTest, CancelLeavesEveryByteAndSendsNothing)
{
    Banks({6, 2});
    SetScanList(0, [](datCh& l) { l.txCh = 3; l.txMode = 5; });
    clipboard.Copy(&image, Kind(), 0, 3);
    // One Cancel is queued per command, which is why the box history ends at three.
    for (int code : {82, 85, 86}) {
        SCOPED_TRACE(code);
        const cmcEeprom before = image;
        boxes.Answer(MsgResult::Cancel);
        Run(code, 2, 0, 5, 0, 2, 4);
        EXPECT_TRUE(image.Equals(before));
        EXPECT_TRUE(TakeEvents().empty());
        EXPECT_EQ(repacks, 0);
        EXPECT_EQ(Said(), "-");
    }
    EXPECT_EQ(boxes.History().size(), 3u);
}

TEST_F(EditTest, AliasListIsClearedButNeverInsertedIntoOrDeletedFrom)
{
    // The frame's insert and delete act on the channel list whatever sheet
    // sent them, so on another list they would change channels.
    Banks({6});
    datCh alias(&image);
    alias.Read(LK_MdcAlias, 1);
    alias.id = 77;
    alias.Write(LK_MdcAlias, 1);
    ASSERT_EQ(alias.Read(LK_MdcAlias, 1).id, 77);
    const cmcEeprom before = image;
    // Delete and insert on the alias list must leave the whole image untouched.
    for (int code : {86, 87}) {
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        capsule.editEvent = code;
        alias.Read(LK_MdcAlias, 1);
        ChannelEditCommand(edit, capsule, alias, 0, 4, 0);
    }
    host.Advance(20);
    EXPECT_TRUE(image.Equals(before));
    EXPECT_TRUE(TakeEvents().empty());
    capsule.editEvent = 85;
    // Clear is the one command the alias list allows, and it leaves the channel labels as they
    // were.
    ChannelEditCommand(edit, capsule, alias, 0, 4, 0);
    EXPECT_EQ(alias.id, 0) << "cleared from the template";
    EXPECT_EQ(Labels(0, 5), (V{1, 2, 3, 4, 5, 6}));
}

// The status line after a command: its message when it was done (posted when
// it follows the cursor move the command asked for), otherwise empty, so that
// a refused or taken-back command never reads as done.
TEST_F(EditTest, TheReportSaysWhatWasDoneAndNothingElse)
{
    struct Case {
        ChannelEditOutcome outcome;
        S heard;
    };
    // The outcome fields used here are done, message and whether it was said after a cursor move.
    // The message is heard without its GI_AppMess_ prefix, and the posted form gains a trailing q.
    // A null message, a not-done outcome and a default outcome all give "4:".
    const Case cases[] = {
        {{true, "GI_AppMess_S_Paste", false}, {"4:S_Paste"}},
        {{true, "GI_AppMess_S_Delete", true}, {"4:S_Deleteq"}},
        {{true, nullptr, false}, {"4:"}},
        {{false, "GI_AppMess_S_Delete", true}, {"4:"}},
        {{}, {"4:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard.front());
        ReportChannelEdit(edit, c.outcome);
        host.Advance(20);
        EXPECT_EQ(TakeEvents(), c.heard);
    }
}
