/*
 * Tests the conversion routines that turn a stored field into shown text and typed text, key
 * presses or list choices back into the field. Each test builds a capsule with a ConvTest helper
 * (Typed, Render, KeyPress or Choice), passes it to one converter with a byte array, an int or the
 * fixture's image, and then checks the field, the capsule's output or resultCode, or the editor
 * windows the fixture records. Segment-text tests also load segment geometry into a Segchar, so
 * that painting can be counted through a painter that only tallies triangles.
 */
#include "model/CodeConverters.h"
#include "model/TextConverters.h"

#include "ConvFixture.h"
#include "SegGeometryFixture.h"
#include "model/SegPainter.h"
#include "model/Segchar.h"

namespace {

using TextConv_ = ConvTest;
constexpr int kEnter = 13, kBlank = 32;

// Copies the characters of a string view into a byte vector, to compare against fields and editor
// bytes.
std::vector<uint8_t> Bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

TEST_F(TextConv_, TypedTextFillsPadsAndBlanksUnprintables)
{
    // The field is pre-filled with 'x' so the test can tell that the converter writes all eight
    // bytes, not only the typed ones.
    std::array<uint8_t, 8> field{};
    field.fill('x');
    auto c = Typed("AB\tC");
    // A typed value returns 1. The tab is stored as a blank and the rest of the field is padded
    // with spaces.
    EXPECT_EQ(TextConv(c, field), 1);
    EXPECT_EQ(std::vector<uint8_t>(field.begin(), field.end()), Bytes("AB C    "));
    EXPECT_EQ(c.output, "AB C");
    // Ten typed characters into an eight-byte field keep only the first eight.
    auto longer = Typed("0123456789");
    TextConv(longer, field);
    EXPECT_EQ(std::vector<uint8_t>(field.begin(), field.end()), Bytes("01234567"));
    // A render shows what is stored, control bytes and all, and keeps it.
    field = {'A', 0x01, ' ', ' ', ' ', ' ', ' ', ' '};
    auto r = Render();
    EXPECT_EQ(TextConv(r, field), 0);
    EXPECT_EQ(field[1], 0x01);
    EXPECT_EQ(r.output, std::string("A\x01"));
    // Pressing the blank key in a plain text cell asks for the editor instead of typing a
    // character.
    auto enter = KeyPress(kBlank);
    TextConv(enter, field);
    EXPECT_EQ(enter.resultCode, cmcCellCapsule::kOpenEditor);
}

// Counts the triangles a segment text draws.
class CountingPainter : public SegPainter {
public:
    uint32_t FontColour() const override { return 0; }
    uint32_t BrushColour() const override { return 0; }
    uint32_t PenColour() const override { return 0; }
    void SetBrushColour(uint32_t) override {}
    void SetPenColour(uint32_t) override {}
    void FillPolygon(const std::array<SegPoint, 3>&) override { ++triangles; }
    int triangles = 0;
};

// Loads the segment geometry lines under the text key the Segchar reads, and hands the glyph set
// to the converter environment; the unique_ptr keeps the glyphs alive for the whole test.
class SegTextConvTest : public ConvTest {
protected:
    SegTextConvTest()
    {
        texts.entries["GI_PCG_Seg_Data"] = kSegGeometryLines;
        glyphs = std::make_unique<Segchar>(texts);
        env.glyphs = glyphs.get();
    }
    std::unique_ptr<Segchar> glyphs;
};

TEST_F(SegTextConvTest, EditedTextIsStoredPaddedAndShownInEditableForm)
{
    std::array<uint8_t, 8> field{};
    // The trailing '.' folds into the character before it: 'A' (0x41) becomes 0xC1, with bit 7
    // set. "%41" stores the byte 0x41, and "%%" stores a single '%'.
    auto c = Typed("A.%41%%");
    EXPECT_EQ(SegTextConv(env, c, field, false), 1);
    EXPECT_EQ(std::vector<uint8_t>(field.begin(), field.end()),
              (std::vector<uint8_t>{0xC1, 0x41, 0x25, ' ', ' ', ' ', ' ', ' '}));
    // The output is the editable form of what was stored: 0xC1 shows as "A.", 0x41 as a plain 'A',
    // and '%' is escaped again as "%%".
    EXPECT_EQ(c.output, "A.A%%");
    std::array<uint8_t, 4> zeroField{};
    zeroField.fill(0xEE);
    auto z = Choice(1, 0, "HI");
    // With the last argument true the field is padded with zeros instead of spaces, so the 0xEE
    // bytes after "HI" are cleared.
    EXPECT_EQ(SegTextConv(env, z, zeroField, true), 1);
    EXPECT_EQ(std::vector<uint8_t>(zeroField.begin(), zeroField.end()), (std::vector<uint8_t>{'H', 'I', 0, 0}));
}

TEST_F(SegTextConvTest, PaintingDrawsAndLeavesTheOutputEmpty)
{
    std::array<uint8_t, 4> field = {'1', 16, ' ', ' '};
    image.SetByte(40558, 0x20);  // user character 16: the top bar
    CountingPainter painter;
    const platform::Rect rect{0, 0, 160, 20};
    cmcCellCapsule c;
    c.canvas = &painter;
    c.cellRect = &rect;
    // The stale output checks that painting clears the text rather than leaving it behind.
    c.output = "stale";
    EXPECT_EQ(SegTextConv(env, c, field, false), 0);
    EXPECT_EQ(c.output, "");
    EXPECT_EQ(painter.triangles, 2 * 2 + 2);  // "1" is two bars, the user character one
}

TEST_F(SegTextConvTest, KeysOpenTheEditorWithTheTextOrTheKey)
{
    std::array<uint8_t, 4> field = {'A', 'B', ' ', ' '};
    auto enter = KeyPress(kEnter);
    SegTextConv(env, enter, field, false);
    auto dot = KeyPress('.');
    SegTextConv(env, dot, field, false);
    auto blank = KeyPress(kBlank);
    SegTextConv(env, blank, field, false);
    // Each of the three keys opens one editor window, recorded in order.
    ASSERT_EQ(windows.opened.size(), 3u);
    EXPECT_EQ(windows.opened[0].bytes, Bytes("AB"));
    EXPECT_EQ(windows.opened[0].cell, 4);
    EXPECT_EQ(windows.opened[0].row, 32);  // the 16 user characters
    // The dot key opens the editor on a blank with the dot bit set (0x20 | 0x80), and the blank
    // key on a single blank.
    EXPECT_EQ(windows.opened[1].bytes, (std::vector<uint8_t>{0xA0}));
    EXPECT_EQ(windows.opened[2].bytes, Bytes(" "));
    EXPECT_EQ(enter.resultCode, cmcCellCapsule::kDropDownOpened);
}

TEST_F(SegTextConvTest, CharacterPatternFromTheEditorAndDrawing)
{
    std::array<uint8_t, 2> pattern = {0x12, 0x34};
    auto enter = KeyPress(kEnter);
    SegCharConv(env, enter, pattern);
    ASSERT_EQ(windows.opened.size(), 1u);
    // The editor opens on the two pattern bytes read high byte first, 0x12 and 0x34 giving 0x1234.
    EXPECT_EQ(windows.opened[0].row, 0x1234);
    // The editor returns the pattern as a decimal string: 15128 is 0x3B18, stored high byte first.
    auto back = Choice(1, 0, "15128");
    EXPECT_EQ(SegCharConv(env, back, pattern), 1);
    EXPECT_EQ(pattern, (std::array<uint8_t, 2>{0x3B, 0x18}));
    // A choice that is not a number clears the pattern to zero.
    auto junk = Choice(1, 0, "A");
    SegCharConv(env, junk, pattern);
    EXPECT_EQ(pattern, (std::array<uint8_t, 2>{0, 0}));
    pattern = {0x40, 0x00};  // the decimal point alone
    CountingPainter painter;
    const platform::Rect rect{0, 0, 20, 20};
    cmcCellCapsule paint;
    paint.canvas = &painter;
    paint.cellRect = &rect;
    SegCharConv(env, paint, pattern);
    EXPECT_EQ(painter.triangles, 2);
}

TEST_F(ConvTest, HexDigitsAndDigitAndNibbles)
{
    int v = 0x0A3F;
    auto r = Render();
    HexDigitsConv(r, v, 4, true);
    EXPECT_EQ(r.output, "0A3F");
    struct Case {
        const char* typed;
        bool hex;
        int after;
    };
    // Typed digits fill four nibbles from the left. Without hex, "1a2b" stops at 'a' and keeps
    // 0x12. "123456" keeps only its first four digits, and an empty entry stores 0.
    const Case cases[] = {{"12", false, 0x0012}, {"1a2b", true, 0x1A2B}, {"1a2b", false, 0x0012},
                          {"123456", false, 0x1234}, {"", true, 0}};
    for (const auto& tc : cases) {
        // The value starts at 0x7777 so that each case must overwrite it.
        int x = 0x7777;
        auto c = Typed(tc.typed);
        EXPECT_EQ(HexDigitsConv(c, x, 4, tc.hex), 1);
        EXPECT_EQ(x, tc.after) << tc.typed;
    }
    int d = 3;
    auto f = Typed("f");
    // The call still returns 1, but with its third argument false the digit F is refused and the
    // old value 3 stays.
    EXPECT_EQ(HexDigitConv(f, d, false), 1);
    EXPECT_EQ(d, 3);  // F is not allowed here
    auto e = Typed("e");
    HexDigitConv(e, d, false);
    EXPECT_EQ(d, 14);
    EXPECT_EQ(e.output, "E");
    // 16 does not fit in one hex digit, so the render shows nothing.
    int bad = 16;
    auto r2 = Render();
    HexDigitConv(r2, bad, true);
    EXPECT_EQ(r2.output, "");
    auto fKey = KeyPress('F');
    HexDigitConv(fKey, d, false);
    EXPECT_EQ(fKey.resultCode, cmcCellCapsule::kNothingFurther);

    std::array<uint8_t, 3> nibbles = {1, 2, 3};
    // A single typed digit is placed in the last nibble and the others are cleared: {1,2,3}
    // becomes {0,0,9}, shown as "009".
    auto n = Typed("9");
    HexNibblesConv(n, nibbles, false);
    EXPECT_EQ(nibbles, (std::array<uint8_t, 3>{0, 0, 9}));
    EXPECT_EQ(n.output, "009");
    auto aKey = KeyPress('a');
    HexNibblesConv(aKey, nibbles, false);
    EXPECT_EQ(aKey.resultCode, cmcCellCapsule::kNothingFurther);
}

class KeyFunctionTest : public ConvTest {
protected:
    KeyFunctionTest()
    {
        // Gives each list a single text line whose entries carry their Flex list and code, closed
        // by "#": key codes for Flex0, and the choices for the scrambler port and for low or high.
        texts.entries["GI_Sheet_Sel_Keys_Conv_Lmr_Cells"] = {
            "{(%Flex0[32])}None|{(%Flex0[48])}Option A|{(%Flex0[54])}Option D", "{(%Flex0[73])}Scrambler|{(%Flex0[65])}Monitor",
            "#"};
        texts.entries["GI_Sheet_Sel_KDisp_ScrmOpt_Port_Cells"] = {"{(%FlexScrmPort[0])}1|{(%FlexScrmPort[1])}2", "#"};
        texts.entries["GI_Sheet_Sel_KDisp_KeyOpt_HL_Cells"] = {"{(%FlexKeyOpt[0])}L|{(%FlexKeyOpt[1])}H", "#"};
    }
    // Renders one key code into the output text, so tests can compare what a key shows.
    std::string Shown(uint8_t code)
    {
        auto r = Render();
        KeyFunctionConv(env, r, code, false);
        return r.output;
    }
};

TEST_F(KeyFunctionTest, TextsWithOptions)
{
    image.SetByte(40450, 0x20);  // option 11 high
    EXPECT_EQ(Shown('0'), "Option A /H");
    EXPECT_EQ(Shown('6'), "Option D /L");
    EXPECT_EQ(Shown('A'), "Monitor");
    image.SetByte(40491, 0x01);  // scrambler port 1: option 12
    EXPECT_EQ(Shown('I'), "Scrambler OPT2 /L");
    image.SetByte(40450, 0x40);
    EXPECT_EQ(Shown('I'), "Scrambler OPT2 /H");
}

TEST_F(KeyFunctionTest, ChoosingACodeThenItsOptions)
{
    uint8_t code = ' ';
    // Picking key '1' stores the code and at once opens the low/high option list for it.
    auto pick = Choice(Flex0, '1');
    EXPECT_EQ(KeyFunctionConv(env, pick, code, false), 1);
    EXPECT_EQ(code, '1');
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].list, "GI_Sheet_Sel_KDisp_KeyOpt_HL");
    auto high = Choice(FlexKeyOpt, 1);
    int resultFlags = 0;
    // Choosing high sets bit 6 of byte 40450. The bit is reported in the extra result-flags
    // out-parameter, not in the capsule's own flags.
    EXPECT_EQ(KeyFunctionConv(env, high, code, false, &resultFlags), 1);
    EXPECT_EQ(image.GetByte(40450), 0x40);
    EXPECT_EQ(resultFlags & 0x20, 0x20) << "every key sharing the bit is redrawn";
    EXPECT_EQ(high.flags & 0x20, 0);

    // Key '6' has an option without a bit: choosing high changes nothing.
    code = '6';
    auto high6 = Choice(FlexKeyOpt, 1);
    KeyFunctionConv(env, high6, code, false);
    EXPECT_EQ(image.GetByte(40450), 0x40);
    EXPECT_EQ(high6.output, "Option D /L");

    // The scrambler key asks for the port first, then the bit of its option.
    auto scr = Choice(Flex0, 'I');
    // The scrambler code is picked while code still holds '6'.
    KeyFunctionConv(env, scr, code, false);
    EXPECT_EQ(windows.opened.back().list, "GI_Sheet_Sel_KDisp_ScrmOpt_Port");
    auto port = Choice(FlexScrmPort, 2);
    // Choosing the port returns 0, writes 2 into the low two bits of byte 40491, and then opens
    // the low/high list.
    EXPECT_EQ(KeyFunctionConv(env, port, code, false), 0);
    EXPECT_EQ(image.GetByte(40491) & 3, 2);
    EXPECT_EQ(windows.opened.back().list, "GI_Sheet_Sel_KDisp_KeyOpt_HL");
    auto h = Choice(FlexKeyOpt, 1);
    KeyFunctionConv(env, h, code, false);
    EXPECT_EQ(image.GetByte(40450), 0xC0);  // option 13 is bit 7
    EXPECT_EQ(KeyListName(3, false), "GI_Sheet_Sel_Keys_Conv_DPmr446Ana");
    EXPECT_EQ(KeyListName(7, true), "GI_Sheet_Sel_Keys_Conv_Lmr_Ext_Emer");
}

TEST_F(ConvTest, AbcCodeNumbersAndOff)
{
    int v = 5;
    struct Case {
        const char* typed;
        int after;
    };
    // "Off" matches regardless of case and stores 0. "33" is held at 32, the largest code.
    for (const Case& tc : {Case{"Off", 0}, Case{"33", 32}, Case{"12", 12}, Case{"oF", 0}}) {
        auto c = Typed(tc.typed);
        EXPECT_EQ(AbcCodeConv(env, c, v, "GI_Sheet_Sel_Test"), 1);
        EXPECT_EQ(v, tc.after) << tc.typed;
    }
    auto negative = Typed("-12");
    EXPECT_EQ(AbcCodeConv(env, negative, v, "GI_Sheet_Sel_Test"), 0);
    EXPECT_EQ(v, 0) << "a code has no sign: the value stays";
    auto r = Render();
    AbcCodeConv(env, r, v, "GI_Sheet_Sel_Test");
    EXPECT_EQ(r.output, "Off");
    v = 17;
    auto n = Render();
    AbcCodeConv(env, n, v, "GI_Sheet_Sel_Test");
    EXPECT_EQ(n.output, "17");
}

TEST_F(ConvTest, DtmfDigitsAndLength)
{
    std::array<uint8_t, 12> digits{};
    digits.fill(0xFF);
    uint8_t length = 0;
    // Digits are packed two per byte, with '*' as E and '#' as F; 'a' is taken as A and '-' is
    // dropped. This leaves seven digits, the odd last one filling only the high nibble (0x90), and
    // every byte after them is cleared.
    auto c = Typed("12*#aD-9");
    EXPECT_EQ(DtmfCodeConv(c, digits, length), 1);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(digits[0], 0x12);
    EXPECT_EQ(digits[1], 0xEF);
    EXPECT_EQ(digits[2], 0xAD);
    EXPECT_EQ(digits[3], 0x90);
    EXPECT_EQ(digits[11], 0x00);
    EXPECT_EQ(c.output, "12*#AD9");
    // Twelve bytes hold at most 24 digits, so 30 typed fives are cut to 24.
    auto longer = Typed(std::string(30, '5'));
    DtmfCodeConv(longer, digits, length);
    EXPECT_EQ(length, 24);
}

TEST_F(ConvTest, FiveToneGroupRepeatAndEnd)
{
    image.SetByte(40441, 0x0E);  // the repeat digit is E
    std::array<uint8_t, 4> code{};
    uint8_t mask = 0xFF;
    auto c = Typed("1+2*3");
    EXPECT_EQ(FiveToneCodeConv(env, c, code, mask, false), 1);
    // The expected nibbles read 1,0,2,E,3 and then F to the end, with E coming from the repeat
    // digit set just above.
    EXPECT_EQ(code, (std::array<uint8_t, 4>{0x10, 0x2E, 0x3F, 0xFF}));
    EXPECT_EQ(mask, 0x40);
    EXPECT_EQ(c.output, "1+2*3");
    // Transmit codes take no group digit.
    auto tx = Typed("1+2g");
    FiveToneCodeConv(env, tx, code, mask, true);
    EXPECT_EQ(code, (std::array<uint8_t, 4>{0x12, 0xEF, 0xFF, 0xFF}));
    EXPECT_EQ(mask, 0x00);
    // Four bytes hold eight digits, so the last two typed digits are dropped from both the code
    // and the output.
    auto full = Typed("0123456789");
    FiveToneCodeConv(env, full, code, mask, false);
    EXPECT_EQ(code, (std::array<uint8_t, 4>{0x01, 0x23, 0x45, 0x67}));
    EXPECT_EQ(full.output, "01234567");
}

TEST_F(ConvTest, BankLabels)
{
    const uint8_t name[8] = {'B', 'A', 'S', 0xC5, 0x01, ' ', ' ', ' '};
    image.WriteBlock(40718 + 8, name, 8);
    // Bank labels are eight bytes each, numbered from 1. The dotted 0xC5 shows as "E." and the
    // byte 0x01 as '*'. A bank left at zero shows all stars.
    EXPECT_EQ(BankLabelText(image, 1), "2: BASE.*   ");
    EXPECT_EQ(BankLabelText(image, 9), "10: ********");
}

}  // namespace
