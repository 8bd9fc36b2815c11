/*
 * Checks the cell markup of layout lines: cmcCellObj::Parse reads one cell, an optional brace
 * group of attributes followed by caption text up to an unescaped bar, and returns the rest of the
 * line. The markup resolves category and cell names, colours and included cell models through fake
 * name and text tables. A parse may read and change a shared counter array, so consecutive parses
 * across one row see each other's counter updates, and a cell parsed under a parent starts from
 * the parent's values. Fatal errors become exceptions, so malformed lines are matched by their
 * messages; the last tests pass a cell over the event bus and check the name tables.
 */
#include "CellMarkupFakes.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcEvMan.h"
#include "testsupport/FatalThrows.h"
#include "testsupport/ManualTimerHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

class CellMarkupTest : public ::testing::Test {
protected:
    // Parses the first cell of line into cell; returns the rest.
    std::string Parse(std::string_view line, const cmcCellObj* parent = nullptr)
    {
        // The final false asks for a full parse; true only splits the cell off, as
        // CellsInheritFromTheirParent shows.
        return std::string(cell.Parse(markup, line, parent, &counters, false));
    }

    FakeCellNames names;
    FakeTexts texts;
    cmcCellMarkup markup{names, texts};
    // Shared by every parse in a test; value-initialisation starts each counter at 0.
    cmcCellCounters counters{};
    cmcCellObj cell;
};

struct CellCase {
    const char* line;
    const char* rest;
    int category;
    int cellId;
    int index;
    const char* caption;
    int layout;
    int state;
    uint32_t colour;
    std::optional<std::string> link;
};

// The colour a cell has when its markup sets none.
constexpr uint32_t kWin = clWindow;

}  // namespace

TEST_F(CellMarkupTest, LinesGiveTheirCells)
{
    // Unless a (%...) group names them, category and cell id stay at 23 and 975 and the index at
    // 0. An unknown colour name is skipped rather than clearing an earlier one, so the last known
    // name wins, while a misspelt group name or an escaped attribute changes nothing.
    const CellCase cases[] = {
        {"{^(Color=clBtnFace)}Name|rest", "rest", 23, 975, 0, "Name", 0x01, 0, 0x8000000F, {}},
        {"A\\|B|C", "C", 23, 975, 0, "A|B", 0, 0, kWin, {}},
        {"A line without a bar", "", 23, 975, 0, "A line without a bar", 0, 0, kWin, {}},
        {"one|two|three", "two|three", 23, 975, 0, "one", 0, 0, kWin, {}},
        {"{(%CT_Null.CL_Misc_QuarterPillar)}", "", 0, 105, 0, "", 0, 0, kWin, {}},
        {"{(%.[5])}", "", 23, 975, 5, "", 0, 0, kWin, {}},
        {"{(%CL_Mch_No[12])}", "", 23, 106, 12, "", 0, 0, kWin, {}},
        {"{(%CT_Mch.CL_Mch_Nar[@ch2]:Wide\\: 25\\\\k)}", "", 2, 112, 7, "", 0, 0, kWin, "Wide: 25k"},
        {"{(%CL_Mch_No:a.b[1])}", "", 23, 106, 0, "", 0, 0, kWin, "a.b[1]"},
        {"{>_WHB+ST}", "", 23, 975, 0, "", 0x02 | 0x08 | 0x10 | 0x20 | 0x80 | 0x40, 0x03, kWin, {}},
        {"{<-}x", "", 23, 975, 0, "x", 0x04, 0, kWin, {}},
        {"{S!S T!W}", "", 23, 975, 0, "", 0, 0x02, kWin, {}},
        {"{\\S\\(Color=clRed)}", "", 23, 975, 0, "", 0, 0, kWin, {}},
        {"{(Flag0=1)(Flag3=1)(Flag5=1)(Flag5=0)(Flag6=1)(Flag1=2)}", "", 23, 975, 0, "", 0, 0x04 | 0x20, kWin, {}},
        {"{(Color=clNope)(Color=clRed)(Color=clNope)}", "", 23, 975, 0, "", 0, 0, 0x0000FF, {}},
        {"{(Colour=clRed)(Bogus)Q}", "", 23, 975, 0, "", 0, 0, kWin, {}},
        {"Ab{S}cd{^}ef", "", 23, 975, 0, "Abcdef", 0x01, 0x01, kWin, {}},
        {" \t \\n\\N\\_\\x\\\\y  ", "", 23, 975, 0, "\n\n x\\y", 0, 0, kWin, {}},
        {"{(@ch2++)}\\(@ch2)", "", 23, 975, 0, "8", 0, 0, kWin, {}},
        {"\\( @ch2 + 3 )th", "", 23, 975, 0, "10th", 0, 0, kWin, {}},
        {"{(@ch1=1234567)}\\(@ch1+1)", "", 23, 975, 0, "123456", 0, 0, kWin, {}},
        {"{(@ch0 = -4)}\\(@ch0)|", "", 23, 975, 0, "-4", 0, 0, kWin, {}},
        {"\xE9\x9B\xBB\xE6\xB3\xA2|\xE2\x80\x94", "\xE2\x80\x94", 23, 975, 0, "\xE9\x9B\xBB\xE6\xB3\xA2", 0, 0, kWin, {}},
    };
    for (const auto& c : cases) {
        counters = {};
        // The counter cases rely on ch2 holding 7: "++" makes it 8, "\( @ch2 + 3 )" prints 10 and
        // "[@ch2]" gives index 7.
        counters[2] = 7;
        EXPECT_EQ(Parse(c.line), c.rest) << c.line;
        EXPECT_EQ(cell.category, c.category) << c.line;
        EXPECT_EQ(cell.cellId, c.cellId) << c.line;
        EXPECT_EQ(cell.index, c.index) << c.line;
        EXPECT_EQ(cell.Caption(), c.caption) << c.line;
        EXPECT_EQ(cell.layoutFlags, c.layout) << c.line;
        EXPECT_EQ(cell.stateFlags, c.state) << c.line;
        EXPECT_EQ(cell.colour, c.colour) << c.line;
        EXPECT_EQ(cell.linkText, c.link) << c.line;
        // The cell keeps no pointer to the counter array after Parse returns.
        EXPECT_EQ(cell.counters, nullptr) << c.line;
        // Each case starts from a fresh cell: a parent-less parse keeps the
        // category and index of the cell's last parse.
        cell = cmcCellObj();
    }
}

TEST_F(CellMarkupTest, ImageIndexPopupAndCountersAcrossARow)
{
    // ch3 is set to 4 in the first cell, raised and shown as 5 in the second, and used as the
    // index in the third, so counter changes carry from cell to cell along the row.
    std::string_view line = "{(ImageIndex=12)(PopupMenu=PM_Ch)(@ch3=4)}a|{(@ch3++)}\\(@ch3)|{(%.[@ch3])}";
    std::string_view rest = cell.Parse(markup, line, nullptr, &counters, false);
    EXPECT_EQ(cell.imageIndex, 12);
    EXPECT_EQ(cell.PopupMenuName(), "PM_Ch");
    rest = cell.Parse(markup, rest, nullptr, &counters, false);
    EXPECT_EQ(cell.Caption(), "5");
    // Without a parent the image index is not carried into the next cell; a cell without
    // ImageIndex has -1.
    EXPECT_EQ(cell.imageIndex, -1);
    rest = cell.Parse(markup, rest, nullptr, &counters, false);
    EXPECT_EQ(cell.index, 5);
    EXPECT_EQ(counters[3], 5);
    EXPECT_TRUE(rest.empty());
}

TEST_F(CellMarkupTest, CellsInheritFromTheirParent)
{
    cmcCellObj parent;
    Parse("{^S(Color=clBtnFace)(%CT_Mch.CL_Mch_No[3]:link)(PopupMenu=PM)(ImageIndex=2)(Font=,Mono,,-13,,,)}Head",
          nullptr);
    // parent takes a copy of the parsed cell, including a font of its own.
    parent = cell;
    ASSERT_NE(parent.font, nullptr);

    cmcCellObj child;
    // The child's identity, link, colour and image come from the parent, while its layout is only
    // the 0x02 its own > gives, not the parent's 0x01 as well.
    child.Parse(markup, "{!S>}", &parent, &counters, false);
    EXPECT_EQ(child.GetIdentity(), (cmcCellIdentity{2, 106, 3}));
    EXPECT_EQ(child.Caption(), "Head");  // an empty text part keeps the inherited caption
    EXPECT_EQ(child.linkText, "link");
    EXPECT_EQ(child.colour, 0x8000000Fu);
    EXPECT_EQ(child.imageIndex, 2);
    EXPECT_EQ(child.layoutFlags, 0x02);
    EXPECT_EQ(child.stateFlags, 0);  // {!S} clears the parent's selectable bit
    EXPECT_EQ(child.font, nullptr);  // the parent's font is not the child's own
    EXPECT_TRUE(child.popupMenuName.empty());
    EXPECT_EQ(child.PopupMenuName(), "PM");  // but its popup menu is found up the chain

    // A new own font starts from the parent's face and height only.
    parent.font->colour = 0x0000FF;
    parent.font->style = cmcFont::fsBold;
    child.Parse(markup, "{(Font=,,,,,,fpFixed)}", &parent, &counters, false);
    ASSERT_NE(child.font, nullptr);
    EXPECT_EQ(child.font->face, "Mono");
    EXPECT_EQ(child.font->height, -13);
    EXPECT_EQ(child.font->colour, clWindowText);
    EXPECT_EQ(child.font->style, 0);
    EXPECT_EQ(child.font->pitch, cmcFont::fpFixed);

    // Split only: the cell text is skipped, the inherited values stand.
    const std::string_view rest = child.Parse(markup, "{<}Other|next", &parent, &counters, true);
    EXPECT_EQ(rest, "next");
    EXPECT_EQ(child.Caption(), "Head");
    // Even the brace group is skipped: < would give 0x04, as in LinesGiveTheirCells, yet the
    // parent's 0x01 stands.
    EXPECT_EQ(child.layoutFlags, 0x01);
    // The child's own font from the previous full parse is dropped.
    EXPECT_EQ(child.font, nullptr);
}

TEST_F(CellMarkupTest, FontDescriptions)
{
    struct FontCase {
        const char* attributes;
        cmcFont expected;
    };
    // The Font= fields run charset, face, colour, height, size, style, pitch; the expected cmcFont
    // has no size field, since a size shows up as a height.
    auto font = [](int charset, const char* face, uint32_t colour, int height, uint8_t style, int pitch) {
        return cmcFont{charset, face, colour, height, style, pitch};
    };
    // With nothing set a font has charset 1, colour clWindowText and height -11; size 12 gives
    // -16. A %-height scales the earlier height and keeps its sign without reaching 0 (12 at 150%
    // is 18, -17 is -25, at 0% they become 1 and -1). A style field adds up its known names, and
    // one holding no known name keeps the earlier style; lower-case names are not recognised and
    // an extra field is ignored.
    const FontCase cases[] = {
        {"(Font=DEFAULT_CHARSET,,clWindowText,-17,,,)", font(1, "", clWindowText, -17, 0, 0)},
        {"(Font=SYMBOL_CHARSET,Mono,clRed,-20,,fsItalic,fpFixed)(Font=,,clWhite,,,fsBold,)",
         font(2, "Mono", 0xFFFFFF, -20, cmcFont::fsBold, cmcFont::fpFixed)},
        {"(Font= \tSHIFTJIS_CHARSET  , Sans Serif ,clRed  ,12)(Font=,,,%150)", font(128, "Sans Serif", 0xFF, 18, 0, 0)},
        {"(Font=,,,12)(Font=,,,%0)", font(1, "", clWindowText, 1, 0, 0)},
        {"(Font=,,,-17)(Font=,,,%150)", font(1, "", clWindowText, -25, 0, 0)},
        {"(Font=,,,-17)(Font=,,,%0)", font(1, "", clWindowText, -1, 0, 0)},
        {"(Font=,,,,12)", font(1, "", clWindowText, -16, 0, 0)},
        {"(Font=,,,,%200)", font(1, "", clWindowText, -21, 0, 0)},  // 8 points doubled
        {"(Font=,,,0,0)", font(1, "", clWindowText, -11, 0, 0)},
        {"(Font=,,,,,fsItalic + fsUnderline+fsBogus)", font(1, "", clWindowText, -11, 6, 0)},
        {"(Font=,,,,,fsBold)(Font=,,,,,fsBogus)", font(1, "", clWindowText, -11, cmcFont::fsBold, 0)},
        {"(Font=shiftjis_charset,,clnone,,,,fpVariable,extra)", font(1, "", clWindowText, -11, 0, 1)},
        {"(Font)(Fontish)", font(1, "", clWindowText, -11, 0, 0)},
    };
    for (const auto& c : cases) {
        Parse(std::string("{") + c.attributes + "}");
        if (std::string_view(c.attributes) == "(Font)(Fontish)") {
            EXPECT_EQ(cell.font, nullptr);  // a group without "=" gives no font
            continue;
        }
        ASSERT_NE(cell.font, nullptr) << c.attributes;
        EXPECT_EQ(*cell.font, c.expected) << c.attributes << " height " << cell.font->height;
    }
}

// Sizes and heights no screen or printer could show are mistakes in the
// layout: they end the program with a clear message, never overflow.
TEST_F(CellMarkupTest, FontMeasuresBeyondAnyScreenAreLayoutErrors)
{
    for (const char* line : {"{(Font=,,,,-2147483648)}", "{(Font=,,,,2147483647)}", "{(Font=,,,-2147483648)}",
                             "{(Font=,,,99999)}", "{(Font=,,,,5000)}", "{(Font=,,,,-9)(Font=,,,,%2000000000)}",
                             "{(Font=,,,-9)(Font=,,,%2000000000)}"}) {
        SCOPED_TRACE(line);
        EXPECT_FATAL(Parse(line), "Illegal font size.");
    }
    // The largest that still make sense are kept.
    testsupport::FatalThrows guard;
    Parse("{(Font=,,,,1000)}");
    ASSERT_NE(cell.font, nullptr);
    EXPECT_EQ(cell.font->Size(), 1000);
    Parse("{(Font=,,,-1000)}");
    EXPECT_EQ(cell.font->height, -1000);
}

// An index below 0 or past what any layout counts to comes from a damaged
// file, whether written out or taken from a counter.
TEST_F(CellMarkupTest, CellIndexesOutsideTheLayoutsRangeAreLayoutErrors)
{
    for (const char* line : {"{(%CL_Mch_No[2147483647])}", "{(%CL_Mch_No[65536])}", "{(%CL_Mch_No[-1])}",
                             "{(%.[-2147483648])}", "{(%CL_Mch_No[99999999999])}",
                             "{(@ch1=2147483647)(%CL_Mch_No[@ch1])}", "{(@ch1=-5)(%CL_Mch_No[@ch1])}"}) {
        SCOPED_TRACE(line);
        EXPECT_FATAL(Parse(line), "Illegal cell index.");
    }
    testsupport::FatalThrows guard;
    Parse("{(%CL_Mch_No[65535])}");
    // 65535 is the largest index kept, equal to kMaxCellIndex; 65536 is fatal.
    EXPECT_EQ(cell.index, cmcCellMarkup::kMaxCellIndex);
    // An index taken from a counter goes through the same check: 0 passes, while -5 and 2147483647
    // are fatal.
    Parse("{(@ch1=0)(%CL_Mch_No[@ch1])}");
    EXPECT_EQ(cell.index, 0);
}

TEST_F(CellMarkupTest, IncludesReadCellModels)
{
    // ($Name) parses the text entry CellModel_Name in place, and models may include others. The
    // line's !S comes after the include and clears the S set by CellModel_Head, so the state keeps
    // only what Flag2=1 gives; each include costs one text lookup.
    texts.entries["CellModel_Head"] = {"^S(Color=clBtnFace)($Rule)"};
    texts.entries["CellModel_Rule"] = {"B(Flag2=1)"};
    Parse("{W($Head)!S}x");
    EXPECT_EQ(cell.layoutFlags, 0x01 | 0x10 | 0x80);
    EXPECT_EQ(cell.stateFlags, 0x10);
    EXPECT_EQ(cell.colour, 0x8000000Fu);
    EXPECT_EQ(texts.lookups, 2);
}

TEST_F(CellMarkupTest, MalformedLinesEndTheProgram)
{
    // This model includes itself, so reaching it is fatal.
    texts.entries["CellModel_Loop"] = {"S($Loop)"};
    struct FatalCase {
        const char* line;
        const char* message;
    };
    const FatalCase cases[] = {
        {"{(@ch)}", "Ch No. Error"},
        {"{(@ch12++)}", "Ch No. Error"},
        {"{(@cx1++)}", "Ch No. Error"},
        {"{(@)}", "Ch No. Error"},
        {"{(%.[@chx])}", "Ch No. Error"},
        {"\\(ch1)", "Ch No. Error"},
        {"{(%CT_Bogus.CL_Null)}", "Cannot use the specified category.\n'CT_Bogus'"},
        {"{(%CL_Bogus[2])}", "Cannot use the specified cell.\n'CL_Bogus'"},
        {"{($Missing)}", "GTEX Error !\nThe index 'CellModel_Missing' was not found."},
        {"{($Loop)}", "Cannot include the cell model.\n'CellModel_Loop'"},
    };
    for (const auto& c : cases) {
        EXPECT_FATAL(Parse(c.line), c.message);
        // Even a parse that ends in a fatal error leaves no counter array in the cell.
        EXPECT_EQ(cell.counters, nullptr) << c.line;
    }
    // Odd but well-formed: a counter escape without its ")", an empty cell name.
    {
        testsupport::FatalThrows guard;
        counters[1] = 9;
        // A counter escape left open still prints the counter's value, 9.
        EXPECT_NO_THROW(Parse("\\(@ch1"));
        EXPECT_EQ(cell.Caption(), "9");
        EXPECT_NO_THROW(Parse("{(%CT_Mch.)}"));
        // An empty cell name after the category keeps the default cell 975 under the named
        // category 2.
        EXPECT_EQ(cell.GetIdentity(), (cmcCellIdentity{2, 975, 0}));
    }
    // Without counters every counter reference is bad.
    EXPECT_FATAL(cell.Parse(markup, "\\(@ch1)", nullptr, nullptr, false), "Ch No. Error");
    EXPECT_FATAL(cell.Parse(markup, "{(@ch1++)}", nullptr, nullptr, false), "Ch No. Error");
}

TEST(cmcCellObj, CopiesAreDeepAndTravelAsPopupCellAnswers)
{
    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost host(clock);
    cmcEvMan bus;

    struct Sheet {
        cmcEvMan* bus;
        cmcCellObj current;
        // Answers only EV_AskPopupCell, handing the bus the sheet's current cell.
        static void Hear(void* user, const cmcEvMsg& m)
        {
            auto* s = static_cast<Sheet*>(user);
            if (m.code == EV_AskPopupCell) {
                s->bus->AnswerItem(s->current);
            }
        }
    };
    auto sheet = std::make_unique<Sheet>(Sheet{&bus, {}});
    sheet->current.SetCaption("Channel 1");
    sheet->current.linkText = "ch";
    sheet->current.popupMenuName = "PM_Ch";
    sheet->current.font = std::make_unique<cmcFont>(cmcFont{128, "Mono", 0xFF, -15, cmcFont::fsBold, 2});
    sheet->current.index = 4;
    bus.Listen(Sheet::Hear, sheet.get());

    // Ask returns the answer the listener gave during the call.
    const cmcEvAns* answer = bus.Ask(EV_AskPopupCell, nullptr, 0);
    bus.Unlisten(Sheet::Hear, sheet.get());
    const cmcFont original = *sheet->current.font;
    sheet.reset();  // the sheet and its cell are gone; the answer is a copy of its own

    ASSERT_NE(answer, nullptr);
    const auto* copy = answer->Item<cmcCellObj>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Caption(), "Channel 1");
    EXPECT_EQ(copy->linkText, "ch");
    EXPECT_EQ(copy->PopupMenuName(), "PM_Ch");
    EXPECT_EQ(copy->index, 4);
    ASSERT_NE(copy->font, nullptr);
    // The font still equals the original after the sheet is destroyed, so the answer's copy owns a
    // font of its own.
    EXPECT_EQ(*copy->font, original);
}

TEST(CellMarkupTables, CountsUniquenessAndSpellings)
{
    auto unique = [](std::span<const cmcNamedValue> table) {
        std::set<std::string> names;
        for (const auto& e : table) {
            names.insert(e.name);
        }
        return names.size();
    };
    // Each table's size equals its count of distinct names, so no name appears twice, and every
    // listed name looks up its own value.
    EXPECT_EQ(ColourNames().size(), 38u);
    EXPECT_EQ(unique(ColourNames()), 38u);
    EXPECT_EQ(CharsetNames().size(), 19u);
    EXPECT_EQ(unique(CharsetNames()), 19u);
    for (const auto& e : ColourNames()) {
        EXPECT_EQ(ColourByName(e.name), e.value) << e.name;
    }
    EXPECT_EQ(ColourByName("clRed"), 0x0000FFu);
    // Lookups match names exactly as listed, misspelling included, and are case-sensitive.
    EXPECT_EQ(ColourByName("clHightlightText"), 0x8000000Eu);
    EXPECT_EQ(ColourByName("clHighlightText"), std::nullopt);
    EXPECT_EQ(ColourByName("clred"), std::nullopt);
    EXPECT_EQ(CharsetByName("OEM_CHARSET"), 255u);
    EXPECT_EQ(PitchByName("fpFixed"), 2u);
    EXPECT_EQ(PitchByName("fpVariable"), 1u);
}
