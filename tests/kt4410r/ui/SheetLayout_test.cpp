/*
 * Checks how a sheet is built from its text layout: a style line, a basic cell and cell rows whose
 * braces carry growth letters, selectability and cell identities, with colon lines acting as
 * directives. Each test puts overlay strings in a cmcGTex store, wraps it in a cmcCellMarkup and a
 * cuiSheetEnv, builds a TestSheet and reads back grid sizes, cell identities, flags and cursor
 * placement. Build must run before any cell is read. Layout errors show up as fatal messages,
 * which EXPECT_FATAL expects, while builds that must succeed run under a FatalThrows guard. The
 * helpers for link splitting, group scanning and the row table are checked on their own.
 */
#include "SheetFixture.h"
#include "testsupport/FatalThrows.h"
#include "ui/LayoutText.h"

#include <gtest/gtest.h>

namespace {

using Layout = SheetFixture;

// A row of three cells: a label, a selectable frequency cell, a selectable
// narrow cell of channel @ch0.
const char* kChannelRow = "{(%CT_Mch.CL_Mch_No[@ch0])}No|{S(%CT_Mch.CL_Mch_FreqR[@ch0])}|{S(%CT_Mch.CL_Mch_Nar[@ch0])(@ch0++)}";

TEST(SheetLink, SplitsStyleNameAndParameters)
{
    // A link splits into a bracketed style, a name up to the first comma and the rest as
    // parameters. An unclosed bracket stays in the name. A bracket pair inside the name is lifted
    // out, so "x[S]y" gives style S and name xy. Brackets after the comma stay in the parameters.
    struct Case {
        const char* link;
        cuiSheetLinkParts parts;
    } cases[] = {
        {"Common_Setting", {"", "Common_Setting", ""}},
        {"[St_Common]A,b,c", {"St_Common", "A", "b,c"}},
        {"[St_ChBank]Sh_Bank,Bank 1", {"St_ChBank", "Sh_Bank", "Bank 1"}},
        {"Name,", {"", "Name", ""}},
        {"[Open only", {"", "[Open only", ""}},
        {"x[S]y,p[q]", {"S", "xy", "p[q]"}},
        {"", {"", "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitSheetLink(c.link), c.parts) << c.link;
    }
}

TEST(LayoutText, GroupsEndAtTheirFirstClosingBracket)
{
    std::vector<std::string> groups;
    // A group runs from an opening parenthesis to the first closing one, so "(B(c))" yields "B(c"
    // and its last ")" is dropped. Text outside groups and the unclosed "(open" yield nothing.
    layouttext::ForEachGroup("x(A=1) (B(c)) (open", [&](std::string_view g) { groups.emplace_back(g); });
    EXPECT_EQ(groups, (std::vector<std::string>{"A=1", "B(c"}));
}

TEST(RowTable, GrowsByHalfAgainAndKeepsEntries)
{
    clsSheeRowAtr rows;
    // Append sets the line of entry 0 with select off, so its flags are 0. At(9) then grows the
    // table without adding to Count.
    rows.Append(4, false);
    rows.At(9).line = 7;
    // Reaching index 9 allocates the index plus half of it plus one, 9 + 4 + 1 = 14 slots. The new
    // slots that were never written default to kSelectOn.
    EXPECT_EQ(rows.Capacity(), 9 + 9 / 2 + 1);
    EXPECT_EQ(rows.At(0).line, 4);
    EXPECT_EQ(rows.At(0).flags, 0);
    EXPECT_EQ(rows.At(5).flags, clsSheeRowAtr::kSelectOn);
    EXPECT_EQ(rows.Count(), 1);
}

TEST_F(Layout, StyleOptionsAndTheirDefaults)
{
    struct Case {
        const char* style;
        std::string title;
        int fixedCols;
        int fixedRows;
        int multi;
        bool printable;
        int ratio;
    } cases[] = {
        {"", "", 0, 0, 0, true, 100},
        {"(TitleString=Bank A)(FixedCols=1)(FixedRows=5)", "Bank A", 1, 2, 0, true, 100},
        {"(TitleString=)(NoPrint)(PrintFontRatio=80)", "", 0, 0, 0, false, 80},
        {"(NoPrinter)(MultiSelect=Line)", "", 0, 0, 2, true, 100},
        {"(MultiSelect=Cell)(FixedRows=x)", "", 0, 0, 1, true, 100},
        {"(MultiSelect=Row)", "", 0, 0, 0, true, 100},
        {"(MultiSelect)", "", 0, 0, 0, true, 100},
        {"(Unknown=3)(FixedCols=9)", "", 2, 0, 0, true, 100},
    };
    // FixedRows=5 and FixedCols=9 come back as 2 because the three-by-three grid keeps at least
    // one scrolling row and column, and a non-numeric FixedRows stays 0. MultiSelect maps Cell to
    // 1, Line to 2 and anything else to 0. Only the exact NoPrint option clears printing, and
    // PrintFontRatio defaults to 100.
    for (const auto& c : cases) {
        cmcGTex store;
        store.UseStrings(OverlayLines({{"T_Style", {c.style}},
                                       {"T_BasicCell", {""}},
                                       {"T_Cells", {"A|{S}B|C", "D|E|F", "G|H|I", "#"}}}));
        cmcCellMarkup m(names, store);
        cuiSheetEnv e{store, m, handler.AsHandler(), nullptr, {}, 100, {}};
        // The prefix "T" makes the sheet read the T_Style, T_BasicCell and T_Cells strings from
        // the store, and "#" closes the rows.
        TestSheet sheet(e, nullptr, 0, 0, "T");
        sheet.Build();
        EXPECT_EQ(sheet.TitleString(), c.title) << c.style;
        EXPECT_EQ(sheet.Grid().FixedCols(), c.fixedCols) << c.style;
        EXPECT_EQ(sheet.Grid().FixedRows(), c.fixedRows) << c.style;
        EXPECT_EQ(sheet.MultiSelectKind(), c.multi) << c.style;
        EXPECT_EQ(sheet.IsPrintable(), c.printable) << c.style;
        EXPECT_EQ(sheet.PrintFontRatio(), c.ratio) << c.style;
    }
}

TEST_F(Layout, TitleColourAndFontComeFromTheMarkUpNames)
{
    UseLayout("(TitleColor=clNavy)(TitleFont=,Sans,clWhite,-20,,fsBold,)", {"{S}A"});
    auto sheet = Built();
    ASSERT_TRUE(sheet->TitleColour());
    // clNavy resolves to 0x800000, and the comma fields of TitleFont fill the face, height and
    // style.
    EXPECT_EQ(*sheet->TitleColour(), 0x800000u);
    ASSERT_NE(sheet->TitleFont(), nullptr);
    EXPECT_EQ(sheet->TitleFont()->face, "Sans");
    EXPECT_EQ(sheet->TitleFont()->height, -20);
    EXPECT_EQ(sheet->TitleFont()->style, cmcFont::fsBold);
}

TEST_F(Layout, CellsTakeTheirRowsCountersAndTheBasicCell)
{
    // The third argument is the basic cell. Its clBtnFace colour (0x8000000F) and its CT_Mch
    // category (2) reach the cells built from the rows.
    UseLayout("", {"Head|{W}Frequency", kChannelRow, kChannelRow}, "{(Color=clBtnFace)(%CT_Mch.)}");
    auto sheet = Built();
    ASSERT_EQ(sheet->ColCount(), 3);
    ASSERT_EQ(sheet->RowCount(), 3);
    EXPECT_EQ(sheet->BasicCell().colour, 0x8000000Fu);
    // Row 0 inherits the basic cell's category; its short row leaves the
    // third cell empty.
    EXPECT_EQ(sheet->CellAt(0, 0).category, 2);
    EXPECT_EQ(sheet->CellAt(0, 0).colour, 0x8000000Fu);
    EXPECT_EQ(sheet->CellAt(2, 0).cellId, cmcCellObj::kNoCell);
    EXPECT_EQ(sheet->CellAt(2, 0).stateFlags, 0);
    // The counter steps once per row line.
    EXPECT_EQ(sheet->CellAt(1, 1).GetIdentity(), (cmcCellIdentity{2, 109, 0}));
    EXPECT_EQ(sheet->CellAt(2, 2).GetIdentity(), (cmcCellIdentity{2, 112, 1}));
    // Row 0 and column 0 hold no S cell, so selection starts at column 1, row 1.
    EXPECT_EQ(sheet->FirstSelectableCol(), 1);
    EXPECT_EQ(sheet->FirstSelectableRow(), 1);
    // The cursor starts on the first selectable cell near the top left.
    EXPECT_EQ(sheet->CursorCol(), 1);
    EXPECT_EQ(sheet->CursorRow(), 1);
    EXPECT_TRUE(sheet->enabled);
}

TEST_F(Layout, GrowthLettersSizeColumnsAndRowsFromTheCaption)
{
    UseLayout("", {"{W}Wide text|{H}Two\\nlines|{WH}AB|plain"});
    auto sheet = Built();
    const auto& g = sheet->Grid();
    // "Wide text" has 9 characters at 7 pixels each plus an 8-pixel margin, and {WH}AB gives 2 * 7
    // + 8. Columns without W keep the default width of 1. H sizes row 0 to two text lines of 14
    // pixels plus 2.
    EXPECT_EQ(g.ColWidth(0), 9 * 7 + 8);
    EXPECT_EQ(g.ColWidth(1), 1);
    EXPECT_EQ(g.ColWidth(2), 2 * 7 + 8);
    EXPECT_EQ(g.ColWidth(3), 1);
    EXPECT_EQ(g.RowHeight(0), 2 * 14 + 2);
}

TEST_F(Layout, PrintingScalesTheGrowthAndTheDefaultSizes)
{
    UseLayout("", {"{W}AB|x"});
    auto sheet = MakeSheet();
    sheet->SetPrintResolution(600);
    sheet->Build();
    // At resolution 600 the scale is 5. The expected width keeps the caption's 14 pixels and
    // multiplies the 8-pixel margin by 5 to give 40. The default width and height of 1 become 5.
    EXPECT_EQ(sheet->PrintScale(), 5);
    EXPECT_EQ(sheet->Grid().ColWidth(0), 14 + 40);
    EXPECT_EQ(sheet->Grid().ColWidth(1), 5);
    EXPECT_EQ(sheet->Grid().RowHeight(0), 5);
}

// modelType is the model that the Only_ directives are tested against. captions lists the expected
// column-0 text of each built row, in order.
struct DirectiveCase {
    const char* name;
    int modelType;
    std::vector<std::string> lines;
    std::vector<std::string> captions;  // column 0 of each row
};

class Directives : public SheetFixture, public ::testing::WithParamInterface<DirectiveCase> {};

TEST_P(Directives, DecideWhichLinesBecomeRows)
{
    const auto& c = GetParam();
    modelType = c.modelType;
    UseLayout("", c.lines);
    auto sheet = Built();
    std::vector<std::string> captions;
    for (int r = 0; r < sheet->RowCount(); ++r) {
        captions.push_back(sheet->CellAt(0, r).Caption());
    }
    EXPECT_EQ(captions, c.captions);
}

// Only_DPmr446 n drops the next n lines on model 1 but not on model 3, whatever those lines hold,
// a LoopTo included. Only_notDPmr446 does the reverse. A count past the end stops at the last
// line, and a missing count skips nothing. Only_EEDIT always skips and Only_notEEDIT never does.
// LoopFrom n repeats its block n times; a count below one counts once, and a missing count starts
// no block.
INSTANTIATE_TEST_SUITE_P(
    Layout, Directives,
    ::testing::Values(
        DirectiveCase{"DigitalOnlySkipsTwoWhateverTheyHold", 1, {"{S}a", ":(Only_DPmr446 2)", ":(LoopTo)", "b", "c"}, {"a", "c"}},
        DirectiveCase{"DigitalOnlyKeptOnDigitalModel", 3, {"{S}a", ":(Only_DPmr446 2)", "b", "c"}, {"a", "b", "c"}},
        DirectiveCase{"NotDigitalSkipsOnDigitalModel", 3, {"{S}a", ":(Only_notDPmr446 1)", "b", "c"}, {"a", "c"}},
        DirectiveCase{"SkipStopsAtTheEndLine", 1, {"{S}a", ":(Only_DPmr446 5)", "b"}, {"a"}},
        DirectiveCase{"CountlessOnlySkipsNothing", 1, {"{S}a", ":(Only_DPmr446)", "b"}, {"a", "b"}},
        DirectiveCase{"EepromEditNeverOn", 0, {"{S}a", ":(Only_EEDIT 1)", "b", ":(Only_notEEDIT 1)", "c"}, {"a", "c"}},
        DirectiveCase{"LoopRepeatsTheBlock", 0, {"{S}h", ":(LoopFrom 3)", "x", "y", ":(LoopTo)", "z"},
                      {"h", "x", "y", "x", "y", "x", "y", "z"}},
        DirectiveCase{"LoopBelowOneCountsOnce", 0, {"{S}h", ":(LoopFrom 0)", "x", ":(LoopTo)"}, {"h", "x"}},
        DirectiveCase{"CountlessLoopStartsNoBlock", 0, {"{S}h", ":(LoopFrom)", "x", ":(LoopTo)"}, {"h", "x"}},
        // A second block right after the first repeats only its own rows.
        DirectiveCase{"BackToBackBlocks", 0, {"{S}h", ":(LoopFrom 2)", "x", ":(LoopTo)", ":(LoopFrom 2)", "y", ":(LoopTo)"},
                      {"h", "x", "x", "y", "y"}},
        // The repeats are the block's own rows, not the lines that follow the
        // LoopFrom line: directive and skipped lines inside never become rows.
        DirectiveCase{"LoopRepeatsItsOwnRowsPastDirectivesAndSkips", 0,
                      {"{S}h", ":(LoopFrom 2)", ":(Only_DPmr446 1)", "skipped", ":(SelectOFF)", "x", "y", ":(LoopTo)"},
                      {"h", "x", "y", "x", "y"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, ARepeatedSingleRowCopiesTheRowAboveWithTheNextIndex)
{
    // The single row is repeated three times, with its index stepped from 4 to 6. Each copy keeps
    // the H height of 16 pixels, which is one text line of 14 plus 2.
    UseLayout("", {":(LoopFrom 3)", "{SH(%CT_Mch.CL_Mch_FreqR[4])}F", ":(LoopTo)"});
    auto sheet = Built();
    ASSERT_EQ(sheet->RowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(sheet->CellAt(0, r).GetIdentity(), (cmcCellIdentity{2, 109, 4 + r}));
        EXPECT_EQ(sheet->Grid().RowHeight(r), 16);
    }
}

TEST_F(Layout, SelectOffRowsStayOutOfTheMultiSelection)
{
    UseLayout("(MultiSelect=Cell)", {"{S}a", ":(SelectOFF)", "{S}b", ":(LoopFrom 2)", "{S}c", ":(LoopTo)", ":(SelectON)", "{S}d"});
    auto sheet = Built();
    std::vector<int> multi;
    for (int r = 0; r < sheet->RowCount(); ++r) {
        multi.push_back(sheet->CellSlot(0, r).flags & clsSheetCellId::kMulti);
    }
    // The rows are a, b, c, c and d. SelectOFF keeps b and both repeats of c out of the
    // multi-selection, and SelectON restores it for d.
    EXPECT_EQ(multi, (std::vector<int>{1, 0, 0, 0, 1}));
}

TEST_F(Layout, WithoutMultiSelectNoSlotTakesPart)
{
    UseLayout("", {"{S}a", "{S}b"});
    auto sheet = Built();
    EXPECT_EQ(sheet->CellSlot(0, 1).flags & clsSheetCellId::kMulti, 0);
}

TEST_F(Layout, ASheetWithoutSelectableCellsIsDisabled)
{
    UseLayout("", {"a|b", "c"});
    auto sheet = Built();
    EXPECT_FALSE(sheet->enabled);
}

TEST_F(Layout, EmptyLayoutsAndCellsOutsideTheGridAreFatal)
{
    // A layout whose only line is a directive yields no rows, which Build reports as a fatal
    // assign error.
    UseLayout("", {":(SelectON)"});
    auto sheet = MakeSheet();
    EXPECT_FATAL(sheet->Build(), "Illegal Cell assign");

    cmcGTex other;
    other.UseStrings(OverlayLines({{"T_Style", {""}}, {"T_BasicCell", {""}}, {"T_Cells", {"{S}a", "#"}}}));
    cmcCellMarkup m(names, other);
    cuiSheetEnv e{other, m, handler.AsHandler(), nullptr, {}, 100, {}};
    TestSheet built(e, nullptr, 0, 0, "T");
    // CellAt on an unbuilt sheet is fatal. After Build, column 1 of the one-column grid and row -1
    // are out of range.
    EXPECT_FATAL(built.CellAt(0, 0), "Illegal Cell selection");
    built.Build();
    EXPECT_FATAL(built.CellAt(1, 0), "Illegal Cell selection");
    EXPECT_FATAL(built.CellAt(0, -1), "Illegal Cell selection");
}

// A loop count no sheet could hold is a layout error, not a request for
// gigabytes of cells, also when the block has no rows to repeat (the rows of
// a block may all be skipped on one model, so a sensible count over an empty
// block is no error).
TEST_F(Layout, LoopsBeyondAnySheetAreLayoutErrors)
{
    const std::vector<std::string> twoRows{"{S}a|b|c", "{S}d"};
    struct Case {
        const char* loop;
        std::vector<std::string> block;
        int rows;  // of the sheet, its first row included; 0: a layout error
    };
    // 1000 repeats of the two rows give 1 + 2 * 1000 = 2001 rows, while 20000 repeats are refused.
    // A count of 10001 is refused even over an empty block. A count of 3 over an empty block, or
    // over a block whose only row Only_EEDIT skips, leaves just the first row.
    for (const Case& c : {Case{":(LoopFrom 100000000)", twoRows, 0}, Case{":(LoopFrom 2147483647)", twoRows, 0},
                          Case{":(LoopFrom 20000)", twoRows, 0}, Case{":(LoopFrom 1000)", twoRows, 2001},
                          Case{":(LoopFrom 2147483647)", {}, 0}, Case{":(LoopFrom 10001)", {}, 0},
                          Case{":(LoopFrom 3)", {}, 1}, Case{":(LoopFrom 3)", {":(Only_EEDIT 1)", "{S}x"}, 1},
                          Case{":(LoopFrom 3)", {"{S}x"}, 4}}) {
        SCOPED_TRACE(std::string(c.loop) + " over " + std::to_string(c.block.size()) + " lines");
        std::vector<std::string> lines{"{S}z", c.loop};
        lines.insert(lines.end(), c.block.begin(), c.block.end());
        lines.insert(lines.end(), {":(LoopTo)", "#"});
        cmcGTex layout;
        layout.UseStrings(OverlayLines({{"T_Style", {""}}, {"T_BasicCell", {""}}, {"T_Cells", lines}}));
        cmcCellMarkup m(names, layout);
        cuiSheetEnv e{layout, m, handler.AsHandler(), nullptr, {}, 100, {}};
        TestSheet sheet(e, nullptr, 0, 0, "T");
        if (c.rows == 0) {
            EXPECT_FATAL(sheet.Build(), "Illegal Cell assign");
        } else {
            testsupport::FatalThrows guard;
            sheet.Build();
            EXPECT_EQ(sheet.RowCount(), c.rows);
        }
    }
}

// A cell index no layout gives comes from a damaged file: the layout error,
// never an index counted on past the end of int in the rows a loop repeats.
TEST_F(Layout, CellIndexesOutsideTheLayoutsRangeAreLayoutErrors)
{
    struct Case {
        const char* index;
        int last;  // the repeated row's index; -1: a layout error
    };
    // Indexes 0 to 65535 are accepted, and the repeated row takes the next one, so 65535 repeats
    // as 65536. 65536, negative values and the int extremes are fatal before any stepping.
    for (const Case& c : {Case{"2147483647", -1}, Case{"65536", -1}, Case{"-1", -1}, Case{"-2147483648", -1},
                          Case{"65535", 65536}, Case{"0", 1}}) {
        SCOPED_TRACE(c.index);
        const std::vector<std::string> lines{":(LoopFrom 2)", std::string("{S(%CL_EeDebugWin_0[") + c.index + "])}00",
                                             ":(LoopTo)", "#"};
        cmcGTex layout;
        layout.UseStrings(OverlayLines({{"T_Style", {""}}, {"T_BasicCell", {""}}, {"T_Cells", lines}}));
        cmcCellMarkup m(names, layout);
        cuiSheetEnv e{layout, m, handler.AsHandler(), nullptr, {}, 100, {}};
        TestSheet sheet(e, nullptr, 0, 0, "T");
        if (c.last < 0) {
            EXPECT_FATAL(sheet.Build(), "Illegal cell index.");
        } else {
            testsupport::FatalThrows guard;
            sheet.Build();
            ASSERT_EQ(sheet.RowCount(), 2);
            EXPECT_EQ(sheet.CellAt(0, 1).index, c.last);
        }
    }
}

TEST_F(Layout, PreselectAndRememberedPositionPlaceTheCursor)
{
    UseLayout("", {kChannelRow, kChannelRow, kChannelRow});
    // Preselecting item 112 at index 1 puts the cursor on the CL_Mch_Nar cell of row 1, which is
    // column 2.
    auto pre = Built(nullptr, 112, 1);
    EXPECT_EQ(std::make_pair(pre->CursorCol(), pre->CursorRow()), std::make_pair(2, 1));

    auto remembered = MakeSheet(nullptr, 112, 1);
    // A remembered position inside the grid overrides the preselection.
    remembered->SetPosition(1, 2, 0, 0);
    remembered->Build();
    EXPECT_EQ(std::make_pair(remembered->CursorCol(), remembered->CursorRow()), std::make_pair(1, 2));

    // A remembered cursor outside the grid is forgotten: the preselection wins.
    auto outside = MakeSheet(nullptr, 109, 2);
    // Column 7 is past the three columns, so the preselected item 109 at index 2 decides: column
    // 1, row 2.
    outside->SetPosition(7, 1, 0, 0);
    outside->Build();
    EXPECT_EQ(std::make_pair(outside->CursorCol(), outside->CursorRow()), std::make_pair(1, 2));
}

TEST_F(Layout, FontSizeAndPercentageGoIntoTheBasicCellFont)
{
    UseLayout("(PrintFontRatio=50)", {"{S}a"}, "{(Font=,,,-20,,,)}");
    auto sized = MakeSheet();
    // SetFontSize replaces the basic cell's -20 height with 12.
    sized->SetFontSize(12);
    sized->Build();
    ASSERT_TRUE(sized->BasicCell().font);
    EXPECT_EQ(sized->BasicCell().font->height, 12);

    auto printed = MakeSheet();
    printed->SetPrintResolution(240);
    printed->Build();
    // With PrintFontRatio at 50, the printed height is half of -20, which is -10.
    EXPECT_EQ(printed->BasicCell().font->height, -10);
}

}  // namespace

namespace {

TEST_F(Layout, MissingStyleAndBasicCellReadAsEmptyOrTheFallback)
{
    // Only L_Cells is given. The missing L_Style and L_BasicCell read as empty, so no cell is
    // selectable and the sheet is disabled.
    UseOverlay({{"L_Cells", {"{(%.Flex0[0])}One", "{(%.Flex0[1])}Two", "#"}}});
    TestSheet plain(env, nullptr, 0, 0, "L");
    plain.Build();
    EXPECT_EQ(plain.RowCount(), 2);
    EXPECT_FALSE(plain.IsSelectable(0, 0));
    EXPECT_FALSE(plain.enabled);

    TestSheet list(env, nullptr, 1, 1, "L");
    // The fallback basic cell stands in for the missing one and makes the cells selectable and
    // wide. "One" has 3 characters, so the column is 3 * 7 + 8 = 29.
    list.SetFallbackBasicCell("{<-SWH}");
    list.Build();
    EXPECT_TRUE(list.IsSelectable(0, 1));
    EXPECT_EQ(std::make_pair(list.CursorCol(), list.CursorRow()), std::make_pair(0, 1));
    EXPECT_EQ(list.Grid().ColWidth(0), 3 * 7 + 8);

    // The rows themselves must be there.
    TestSheet none(env, nullptr, 0, 0, "Missing");
    // No Missing_Cells string exists, which the store reports as a fatal GTEX error.
    EXPECT_FATAL(none.Build(), "GTEX Error !\nThe index 'Missing_Cells' was not found.");
}

}  // namespace
