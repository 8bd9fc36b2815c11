/*
 * Exercises the list-backed cell converters against list entries held in the fixture's text
 * source. Each test builds a capsule for one kind of input (a render, a key press, a drop-down
 * choice or typed text) and passes it with a value held by reference. It then checks the returned
 * count, the value afterwards and what the capsule carries back: its output text, its result code
 * or the drop-down windows recorded in windows.opened. In these tests a converter returns 1 where
 * it took the input and 0 where it only showed it or refused it.
 */
#include "model/ListConverters.h"

#include "ConvFixture.h"
#include "core/cmcEvMan.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/VirtualClock.h"

#include <algorithm>

namespace {

using ListConvTest = ConvTest;
// Enter, space and backspace as character codes; space steps forward through a list and backspace
// steps back.
constexpr int kEnter = 13, kBlank = 32, kBack = 8;
constexpr const char* kList = "GI_Sheet_Sel_Test";

TEST_F(ListConvTest, RendersTheRowTextAndErrorForUnknownValues)
{
    int v = 3;
    auto r = Render();
    EXPECT_EQ(ListConv(env, r, v, kList, Flex0), 0);
    EXPECT_EQ(r.output, "Three");
    // 9 has no row in the list, so the render shows the text "error" instead.
    v = 9;
    auto missing = Render();
    ListConv(env, missing, v, kList, Flex0);
    EXPECT_EQ(missing.output, "error");
}

TEST_F(ListConvTest, StepsInDisplayOrderWithWrap)
{
    // Display order runs down the columns: 0, 1, 2, 3, 4.
    struct Case {
        int from;
        int key;
        int to;
    };
    // Each case is start value, key and expected value. Space at the last item, 4, wraps to the
    // first, and backspace at the first wraps to the last. A value with no row, such as 9, steps
    // back to the last item.
    const Case cases[] = {{2, kBlank, 3}, {4, kBlank, 0}, {0, kBack, 4}, {9, kBack, 4}, {3, kBack, 2}};
    for (const auto& tc : cases) {
        int v = tc.from;
        auto k = KeyPress(tc.key);
        EXPECT_EQ(ListConv(env, k, v, kList, Flex0), 1) << tc.from;
        EXPECT_EQ(v, tc.to) << tc.from;
    }
}

TEST_F(ListConvTest, ChoiceCountsOnlyFromItsOwnDropDown)
{
    int v = 0;
    // Flex1 names another drop-down, so its choice is ignored: 0 is returned and the value kept.
    auto other = Choice(Flex1, 4);
    EXPECT_EQ(ListConv(env, other, v, kList, Flex0), 0);
    EXPECT_EQ(v, 0);
    auto own = Choice(Flex0, 4);
    EXPECT_EQ(ListConv(env, own, v, kList, Flex0), 1);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(own.output, "Four");
    // Enter and a double click both open the drop-down instead of changing the value; the first
    // opening is recorded with the list name and the current row, 4.
    auto enter = KeyPress(kEnter);
    ListConv(env, enter, v, kList, Flex0);
    EXPECT_EQ(enter.resultCode, cmcCellCapsule::kDropDownOpened);
    auto doubleClick = KeyPress(cmcCellCapsule::kDoubleClick);
    ListConv(env, doubleClick, v, kList, Flex0);
    EXPECT_EQ(doubleClick.resultCode, cmcCellCapsule::kDropDownOpened);
    // A function key (virtual-key code times 256) does nothing here.
    auto f2 = KeyPress(0x71 * 256);
    EXPECT_EQ(ListConv(env, f2, v, kList, Flex0), 0);
    EXPECT_EQ(f2.resultCode, cmcCellCapsule::kNothingFurther);
    // Only Enter and the double click opened windows; the F2 press added none.
    ASSERT_EQ(windows.opened.size(), 2u);
    EXPECT_EQ(windows.opened[0].list, kList);
    EXPECT_EQ(windows.opened[0].row, 4);
}

TEST_F(ListConvTest, AttributeMarksShowAndChoose)
{
    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost host{clock};
    cmcEvMan bus;
    std::vector<int> codes;
    // The listener stores each event code in codes, and the counts below are taken after
    // bus.OnTick.
    bus.Listen([](void* user, const cmcEvMsg& m) { static_cast<std::vector<int>*>(user)->push_back(m.code); }, &codes);
    env.events = &bus;
    struct Case {
        uint8_t before;
        int row;
        uint8_t after;
        const char* shown;
    };
    // Each case gives the byte before, the chosen row, the byte after and the text shown for it.
    // Row 3 turns 0x08 into 0x04 and row 4 turns 0x04 into 0x08. In both row 5 cases only bit 0x10
    // changes: 0x10 becomes 0x00 and 0x03 becomes 0x13.
    const Case cases[] = {
        {0x00, 1, 0x01, "A"},  {0x01, 2, 0x03, "AB"}, {0x08, 3, 0x04, "E"},
        {0x04, 4, 0x08, ""},   {0x10, 5, 0x00, ""},   {0x03, 5, 0x13, "AB"},
    };
    for (const auto& tc : cases) {
        uint8_t a = tc.before;
        auto c = Choice(Flex0, tc.row);
        EXPECT_EQ(AttributeMarksConv(env, c, a, kList), 1);
        EXPECT_EQ(a, tc.after) << tc.row;
        EXPECT_EQ(c.output, tc.shown) << tc.row;
    }
    uint8_t a = 0x05;
    // Row 0 is refused: 0 is returned and the byte keeps 0x05.
    auto none = Choice(Flex0, 0);
    EXPECT_EQ(AttributeMarksConv(env, none, a, kList), 0);
    EXPECT_EQ(a, 0x05);
    bus.OnTick();
    // The six accepted choices above give six of each refresh event, so the refused row-0 choice
    // raised none.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int(EV_RefreshBankImages)), 6);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int(EV_RefreshBankHeader)), 6);
}

// Holds a tones list of two lines with three cells each, rows 0 to 5. The "#" closes the entry, as
// the confirm box test shows by leaving it out of the joined text.
class ListTextTest : public ConvTest {
protected:
    ListTextTest()
    {
        texts.entries["GI_Sheet_Sel_Tones_Cells"] = {
            "{(%Flex0[0])}Off|{(%Flex0[1])}67.0|{(%Flex0[2])}71.9",
            "{(%Flex0[3])}100.0|{(%Flex0[4])}103.5|{(%Flex0[5])}Other",
            "#",
        };
    }
};

TEST_F(ListTextTest, TypedLookupByMatchKind)
{
    struct Case {
        const char* typed;
        ListMatch match;
        int row;  // -1: no match
    };
    // Number picks the row whose value lies nearest the typed one: 70 lies 1.9 from 71.9 and 3
    // from 67.0, so row 2, and 1000 lands on 103.5, the highest number. Text such as "off" or "OF"
    // matches the Off row whatever its case. Prefix matches the start of the item text after
    // trimming spaces and takes the first row in list order, so "10" picks 100.0 ahead of 103.5.
    // PrefixThenNumber tries the prefix first; "72", which starts no item, falls to the nearest
    // number.
    const Case cases[] = {
        {"70", ListMatch::Number, 2},     {"69.45", ListMatch::Number, 1},  {"off", ListMatch::Number, 0},
        {"OF", ListMatch::Number, 0},     {"ox", ListMatch::Number, -1},    {"1000", ListMatch::Number, 4},
        {"10", ListMatch::Prefix, 3},     {"Oth", ListMatch::Prefix, 5},    {"9", ListMatch::Prefix, -1},
        {" 103 ", ListMatch::Prefix, 4},  {"10", ListMatch::PrefixThenNumber, 3},
        {"72", ListMatch::PrefixThenNumber, 2}, {"7", ListMatch::PrefixThenNumber, -1},
        // No item is negative: a minus sign matches nothing rather than the lowest item.
        {"-67", ListMatch::Number, -1},   {"-72", ListMatch::PrefixThenNumber, -1},
    };
    for (const auto& tc : cases) {
        // 99 is not a row, so a value still at 99 shows that the typed text was refused.
        int v = 99;
        auto c = Typed(tc.typed);
        EXPECT_EQ(ListTextConv(env, c, v, "GI_Sheet_Sel_Tones", Flex0, tc.match), tc.row >= 0 ? 1 : 0) << tc.typed;
        EXPECT_EQ(v, tc.row >= 0 ? tc.row : 99) << tc.typed;
    }
}

TEST_F(ListTextTest, KeysEditOrFallBackToTheList)
{
    int v = 1;
    // Under Number a digit opens the editor but a letter does nothing; under Prefix a letter can
    // begin item text, so it opens the editor too.
    auto digit = KeyPress('7');
    ListTextConv(env, digit, v, "GI_Sheet_Sel_Tones", Flex0, ListMatch::Number);
    EXPECT_EQ(digit.resultCode, cmcCellCapsule::kOpenEditor);
    auto letter = KeyPress('x');
    ListTextConv(env, letter, v, "GI_Sheet_Sel_Tones", Flex0, ListMatch::Number);
    EXPECT_EQ(letter.resultCode, cmcCellCapsule::kNothingFurther);
    auto letterPrefix = KeyPress('x');
    ListTextConv(env, letterPrefix, v, "GI_Sheet_Sel_Tones", Flex0, ListMatch::Prefix);
    EXPECT_EQ(letterPrefix.resultCode, cmcCellCapsule::kOpenEditor);
    auto blank = KeyPress(kBlank);
    EXPECT_EQ(ListTextConv(env, blank, v, "GI_Sheet_Sel_Tones", Flex0, ListMatch::Prefix), 1);
    EXPECT_EQ(v, 4);  // display order down the columns: 0, 3, 1, 4, ...
}

class ListOrNumberTest : public ConvTest {
protected:
    ListOrNumberTest()
    {
        // Off and two fixed rows, then on its own last line the row that
        // stands for the numbers 10-99 of the second list.
        texts.entries["GI_Sheet_Sel_Range_Cells"] = {
            "{(%Flex0[0])}Off|{(%Flex0[1])}Always|{(%Flex0[2])}Never", "{(%Flex0[10])}Number...", "#"};
        texts.entries["GI_Sheet_Sel_RangeNum_Cells"] = {"{(%Flex1[10])}10", "{(%Flex1[20])}20", "{(%Flex1[99])}99", "#"};
        // Several cells on a line: only the first that grows counts per line.
        texts.entries["GI_Sheet_Sel_Grid_Cells"] = {
            "{(%Flex1[10])}10|{(%Flex1[20])}20", "{(%Flex1[50])}50|{(%Flex1[99])}99", "#"};
    }
    // Runs the converter with the fixed list as the first list and the numbers list as the second.
    int Run(cmcCellCapsule& c, int& v)
    {
        return ListOrNumberConv(env, c, v, "GI_Sheet_Sel_Range", "GI_Sheet_Sel_RangeNum");
    }
};

TEST_F(ListOrNumberTest, LimitsFromTheListsAndRendering)
{
    // In each of these four calls the result is the index of the first cell on the entry's last
    // line: 10 for Range, 99 for RangeNum and 50 for both Grid calls.
    EXPECT_EQ(FirstListIndex(env, "GI_Sheet_Sel_Range", Flex0), 10);
    EXPECT_EQ(LastListIndex(env, "GI_Sheet_Sel_RangeNum", Flex1), 99);
    EXPECT_EQ(FirstListIndex(env, "GI_Sheet_Sel_Grid", Flex1), 50);
    EXPECT_EQ(LastListIndex(env, "GI_Sheet_Sel_Grid", Flex1), 50);
    int v = 1;
    auto fixed = Render();
    // 1 is a row of the first list, so the render shows that row's text.
    Run(fixed, v);
    EXPECT_EQ(fixed.output, "Always");
}

TEST_F(ListOrNumberTest, TypedOffZeroAndLimitedNumbers)
{
    struct Case {
        const char* typed;
        int after;
        int result;
    };
    // The numbers run from 10 to 99.
    const Case cases[] = {{"Off", 0, 1}, {"0", 0, 1},  {"150", 99, 1}, {"42", 42, 1},
                          {"5", 10, 1},  {"", 7, 0},   {"x", 7, 0},  {"-42", 7, 0}};
    // Off or 0 stores 0. Numbers outside 10 to 99 are pulled to the nearer limit, 150 to 99 and 5
    // to 10. Empty, non-numeric or negative text returns 0 and leaves the value at 7.
    for (const auto& tc : cases) {
        int v = 7;
        auto c = Typed(tc.typed);
        EXPECT_EQ(Run(c, v), tc.result) << tc.typed;
        EXPECT_EQ(v, tc.after) << tc.typed;
    }
}

TEST_F(ListOrNumberTest, ChoicesOpenTheSecondListOrTakeTheRow)
{
    int v = 2;
    auto open = Choice(Flex0, 10);  // the row that stands for the numbers
    // Choosing that row opens the numbers list and returns 0, leaving the value as it was.
    EXPECT_EQ(Run(open, v), 0);
    EXPECT_EQ(open.resultCode, cmcCellCapsule::kDropDownOpened);
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].list, "GI_Sheet_Sel_RangeNum");
    auto fixed = Choice(Flex0, 2);
    // Choosing a fixed row returns 1 even when the value already equals that row.
    EXPECT_EQ(Run(fixed, v), 1);
    EXPECT_EQ(v, 2);
    // A choice from the second drop-down stores its index, 50, as the number, though the numbers
    // list itself holds only 10, 20 and 99.
    auto number = Choice(Flex1, 50);
    EXPECT_EQ(Run(number, v), 1);
    EXPECT_EQ(v, 50);
    EXPECT_EQ(number.output, "50");
}

TEST_F(ConvTest, BitFlagReadsAndWritesOnlyItsBit)
{
    // Bits count from the top of each byte: bit 9 is 0x40 of bytes[1] and bit 0 is 0x80 of
    // bytes[0].
    std::array<uint8_t, 2> bytes = {0x00, 0xFF};
    auto r = Render();
    BitFlagConv(env, r, bytes, 9);
    EXPECT_EQ(r.output, "Enable");
    auto off = Choice(Flex0, 0);
    // Row 0 clears the bit, so 0xFF loses 0x40 and becomes 0xBF; row 1 sets bit 0 of an empty
    // byte, giving 0x80.
    EXPECT_EQ(BitFlagConv(env, off, bytes, 9), 1);
    EXPECT_EQ(bytes[1], 0xBF);
    auto on = Choice(Flex0, 1);
    BitFlagConv(env, on, bytes, 0);
    EXPECT_EQ(bytes[0], 0x80);
    auto beyond = Choice(Flex0, 1);
    // Bit 16 lies past the two bytes, so the choice is refused and neither byte changes.
    EXPECT_EQ(BitFlagConv(env, beyond, bytes, 16), 0);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[1], 0xBF);
}

TEST_F(ConvTest, BitSetDisplayAndKeys)
{
    int all = 0x7FF;
    auto r = Render();
    // Elements are labelled 1 to 9, then 0, then Z, and the first element takes the highest bit.
    // With 11 elements, element 1 is 0x400 and Z is 0x001, so 0x401 shows only the two ends.
    BitSetConv(env, r, all, 1, 11, 0, "T");
    EXPECT_EQ(r.output, "1234567890Z\n");
    int ends = 0x401;
    auto e = Render();
    BitSetConv(env, e, ends, 1, 11, 0, "T");
    EXPECT_EQ(e.output, "1_________Z\n");
    // Eight or fewer elements start at bit 7.
    int small = 0x80;
    auto s = Render();
    BitSetConv(env, s, small, 1, 4, 0, "T");
    EXPECT_EQ(s.output, "1___\n");

    struct Case {
        int before;
        int key;
        int after;
    };
    // '1' toggles 0x400, '0' toggles element 10 at 0x002, and Z in either case toggles 0x001.
    // Space turns 0 into all eleven bits and turns 0x010 into 0. Backspace inverts the eleven
    // bits, so 0x0F0 becomes 0x7FF ^ 0x0F0 = 0x70F.
    const Case cases[] = {
        {0x000, '1', 0x400}, {0x400, '1', 0x000}, {0x000, '0', 0x002}, {0x000, 'z', 0x001},
        {0x000, 'Z', 0x001}, {0x000, kBlank, 0x7FF}, {0x010, kBlank, 0x000}, {0x0F0, kBack, 0x70F},
    };
    for (const auto& tc : cases) {
        int v = tc.before;
        auto k = KeyPress(tc.key);
        EXPECT_EQ(BitSetConv(env, k, v, 1, 11, 0, "T"), 1) << tc.key;
        EXPECT_EQ(v, tc.after) << tc.key;
    }
    int v = 0;
    auto outside = KeyPress('5');
    EXPECT_EQ(BitSetConv(env, outside, v, 6, 11, 0, "T"), 0);  // 5 is below lo
}

TEST_F(ConvTest, BitSetEditorOpensAndItsResultComesBackInTheInputText)
{
    int v = 0x155;
    // Enter opens a "bits" editor window given the current value as its row and the fourth
    // argument, 2, as its cell.
    auto enter = KeyPress(kEnter);
    BitSetConv(env, enter, v, 1, 10, 2, "GI_Heading");
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].what, "bits");
    EXPECT_EQ(windows.opened[0].row, 0x155);
    EXPECT_EQ(windows.opened[0].cell, 2);
    // The editor's answer arrives as a choice whose text is the new value in decimal: "682" is
    // stored as 682, while "12x" is refused and the value stays.
    auto back = Choice(1, 0, "682");
    EXPECT_EQ(BitSetConv(env, back, v, 1, 10, 2, "GI_Heading"), 1);
    EXPECT_EQ(v, 682);
    auto garbage = Choice(1, 0, "12x");
    EXPECT_EQ(BitSetConv(env, garbage, v, 1, 10, 2, "GI_Heading"), 0);
    EXPECT_EQ(v, 682);
}

}  // namespace

#include "testsupport/ScriptedMessageBox.h"

namespace {

TEST_F(ConvTest, ConfirmBoxShowsTheWholeEntryAndAnswersOkOrCancel)
{
    // The scripted box records each box shown and gives back the answer scripted for it.
    testsupport::ScriptedMessageBox boxes;
    texts.entries["GI_Sys_AppTitle"] = {"Title", "#"};
    texts.entries["GI_Ask_Test"] = {"Line one", "Line two", "#"};
    // With no answer scripted the call returns 1; after Cancel is scripted it returns 2.
    EXPECT_EQ(ConfirmBox(env, "GI_Ask_Test"), 1);
    boxes.Answer(platform::MsgResult::Cancel);
    EXPECT_EQ(ConfirmBox(env, "GI_Ask_Test"), 2);
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[0].caption, "Title");
    // The caption comes from the app title entry, and the text joins every line of the asked entry
    // with newlines, leaving out the closing "#".
    EXPECT_EQ(boxes.History()[0].text, "Line one\nLine two");
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Warning);
    EXPECT_EQ(boxes.History()[0].buttons, platform::MsgButtons::OkCancel);
}

}  // namespace
