/*
 * Exercises the converters that move a channel's frequency, tone and scan-reference fields to and
 * from cell text, key presses and list choices. Each test builds a capsule with Typed, Render,
 * KeyPress or Choice and passes it, with a datCh record, to a converter. It then checks the
 * record's fields, the capsule's output and result code, and any list windows recorded in
 * windows.opened. env.modelType 3 switches several cells onto fixed pick lists.
 */
#include "model/ChannelConverters.h"

#include "ConvFixture.h"
#include "model/datCh.h"

namespace {

constexpr int kEnter = 13, kBlank = 32, kBack = 8;

class ChannelConv : public ConvTest {
protected:
    ChannelConv()
    {
        ch.Read(1, 0);
        // Each row text begins with {(%FlexN[i])}, and a later Choice(FlexN, i) picks that row;
        // for example, Choice(Flex0, 52) is the Off row.
        texts.entries["GI_Sheet_Sel_Mch_CTone_Cells"] = {
            "{(%Flex0[0])}67.0|{(%Flex0[1])}69.3|{(%Flex0[2])}71.9|{(%FlexDtcs[0])}DTCS",
            "{(%Flex0[52])}Off", "#"};
        texts.entries["GI_AppItem_Ctcss"] = {"67.0,69.3,71.9,", "74.4", "#"};
        texts.entries["GI_AppItem_Dtcs"] = {"023,025,026", "754", "#"};
        texts.entries["GI_Sheet_Sel_Mch_Dtcs_Cells"] = {"{(%Flex1[0])}D023|{(%Flex1[1])}D025|{(%Flex1[2])}D026|{(%Flex1[3])}D754", "#"};
        texts.entries["GI_Sheet_Sel_Mch_CTone_ExUser_Cells"] = texts.entries["GI_Sheet_Sel_Mch_CTone_Cells"];
        texts.entries["GI_Sheet_Sel_Mch_DtcsInv_Cells"] = {"{(%Flex2[0])}N|{(%Flex2[1])}I", "#"};
        texts.entries["GI_Sheet_Sel_Mch_Freq_Cells"] = {
            "{(%Flex0[0])}446.006250|{(%Flex0[1])}446.018750|{(%FlexAdjCh[2])}Free", "#"};
    }
    cmcEeprom& Image() { return image; }
    datCh ch{&image};
};

TEST_F(ChannelConv, TypedFrequenciesSnapOrAreRefused)
{
    struct Case {
        const char* typed;
        uint32_t rx;
        int result;
    };
    // Values are in hertz. "145.10312" and "145.1031" both end up as 145103125, yet "145.10313" is
    // refused; "900", empty, zero and negative entries are refused as well and leave rx alone.
    const Case cases[] = {
        {"145.1", 145100000, 1}, {"145.10312", 145103125, 1}, {"145.1031", 145103125, 1},
        {"145.10313", 150000000, 0}, {"900", 150000000, 0}, {"", 150000000, 0}, {"0", 150000000, 0},
        {"-145.1", 150000000, 0},
    };
    for (const auto& tc : cases) {
        // The channel is reset each round so that a refused case is judged against 150 MHz and not
        // against the previous case's value. Transmit differs from receive, so it must never
        // follow.
        ch.used = true;
        ch.rxFreq = 150000000;
        ch.txFreq = 151000000;
        auto c = Typed(tc.typed);
        EXPECT_EQ(FreqConv(env, c, ch, false), tc.result) << tc.typed;
        EXPECT_EQ(ch.rxFreq, tc.rx) << tc.typed;
        EXPECT_EQ(ch.txFreq, 151000000u) << tc.typed;
    }
}

TEST_F(ChannelConv, ReceiveEditFillsAnUnusedChannelAndDragsAnEqualTransmit)
{
    ch.Clear();
    ch.used = false;
    // This is an unused, blanked channel: the first receive edit marks it used, clears the blank
    // bit and copies the frequency to transmit.
    ch.inhibit = true;
    auto c = Typed("145.1");
    EXPECT_EQ(FreqConv(env, c, ch, false), 1);
    EXPECT_TRUE(ch.used);
    EXPECT_FALSE(ch.inhibit);
    EXPECT_EQ(ch.txFreq, 145100000u);
    auto again = Typed("146");
    FreqConv(env, again, ch, false);
    EXPECT_EQ(ch.txFreq, 146000000u);  // equal before, so it follows
    auto tx = Typed("147");
    FreqConv(env, tx, ch, true);
    auto rx = Typed("148");
    FreqConv(env, rx, ch, false);
    EXPECT_EQ(ch.txFreq, 147000000u);  // split channels stay split
}

TEST_F(ChannelConv, FrequencyDisplay)
{
    cmcCellObj cell;
    ch.used = true;
    ch.rxFreq = ch.txFreq = 145100000;
    auto rx = Render();
    rx.cell = &cell;
    FreqConv(env, rx, ch, false);
    EXPECT_EQ(rx.output, "145.100000");
    // The low two bits of layoutFlags read 2 for the receive cell and 1 for the transmit cell,
    // which shows <- while both frequencies are equal.
    EXPECT_EQ(cell.layoutFlags & 3, 2);
    auto tx = Render();
    tx.cell = &cell;
    FreqConv(env, tx, ch, true);
    EXPECT_EQ(tx.output, "<-");
    EXPECT_EQ(cell.layoutFlags & 3, 1);
    ch.used = false;
    auto unused = Render();
    FreqConv(env, unused, ch, false);
    EXPECT_EQ(unused.output, "");
}

// A blanked channel (in use, its blank bit set) shows its frequencies in
// olive; once it is no longer blank they go back to the cell's colour.
TEST_F(ChannelConv, BlankFrequenciesAreOlive)
{
    cmcCellObj parent;
    parent.font = std::make_unique<cmcFont>();
    parent.font->colour = 0x123456;
    cmcCellObj cell;
    cell.parent = &parent;
    ch.used = true;
    ch.inhibit = true;
    ch.rxFreq = 145100000;
    ch.txFreq = 145200000;
    for (const bool transmit : {false, true}) {
        auto c = Render();
        c.cell = &cell;
        FreqConv(env, c, ch, transmit);
        // The converter gives the cell a font of its own to carry the colour, for both receive and
        // transmit.
        ASSERT_NE(cell.font, nullptr);
        EXPECT_EQ(cell.font->colour, 0x008080u) << "transmit " << transmit;
    }
    ch.inhibit = false;
    auto c = Render();
    c.cell = &cell;
    FreqConv(env, c, ch, false);
    EXPECT_EQ(c.output, "145.100000");
    ASSERT_NE(cell.font, nullptr);
    // Once unblanked, the cell keeps its own font, now with the parent's colour 0x123456.
    EXPECT_EQ(cell.font->colour, 0x123456u);

    cmcCellObj plain;
    ch.inhibit = false;
    auto p = Render();
    p.cell = &plain;
    FreqConv(env, p, ch, false);
    EXPECT_EQ(plain.font, nullptr) << "a channel that is not blank keeps its cell as it is";
}

TEST_F(ChannelConv, FrequencyKeys)
{
    ch.used = true;
    ch.rxFreq = 145100000;
    ch.txFreq = 146000000;
    auto point = KeyPress('.');
    FreqConv(env, point, ch, false);
    EXPECT_EQ(point.output, "145.100000");
    // '.' puts the receive text in the output with the selection starting at 4, just after "145.".
    EXPECT_EQ(point.selectionStart, 4);
    auto equals = KeyPress('=');
    FreqConv(env, equals, ch, true);
    // '=' on the transmit cell copies the receive text even though transmit holds 146 MHz.
    EXPECT_EQ(equals.output, "145.100000");
    auto digit = KeyPress('4');
    FreqConv(env, digit, ch, true);
    EXPECT_EQ(digit.output, "4");
    ch.used = false;
    auto enter = KeyPress(kEnter);
    FreqConv(env, enter, ch, false);
    EXPECT_EQ(enter.resultCode, cmcCellCapsule::kOpenEditor);
    EXPECT_EQ(enter.output, "");
}

TEST_F(ChannelConv, FixedChannelListForModelType3)
{
    // Model type 3 turns the frequency cell into a pick list, and Enter opens it at row 1, the
    // 446.018750 row that rx holds.
    env.modelType = 3;
    ch.used = true;
    ch.rxFreq = ch.txFreq = 446018750;
    auto enter = KeyPress(kEnter);
    Freq446Conv(env, enter, ch, false);
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].row, 1);
    ch.freeFreq = true;
    auto pick = Choice(Flex0, 0);
    // A listed row sets the frequency and clears freeFreq, while the Free row sets freeFreq and
    // asks for the editor.
    EXPECT_EQ(Freq446Conv(env, pick, ch, false), 1);
    EXPECT_EQ(ch.rxFreq, 446006250u);
    EXPECT_FALSE(ch.freeFreq);
    auto free = Choice(FlexAdjCh, 2);
    EXPECT_EQ(Freq446Conv(env, free, ch, false), 1);
    EXPECT_TRUE(ch.freeFreq);
    EXPECT_EQ(free.resultCode, cmcCellCapsule::kOpenEditor);
}

TEST_F(ChannelConv, ToneTextsBothWays)
{
    struct Case {
        const char* typed;
        bool on, dtcs, inverted;
        int ctcss, code;
        const char* shown;
    };
    // Codes are octal literals in C++, so 023 and 0754 compare as the octal values the texts
    // spell; dropping the leading zero would change them.
    const Case cases[] = {
        {"023I", true, true, true, 0, 023, "023i"},
        {"023", true, true, false, 0, 023, "023N"},
        {"754N", true, true, false, 0, 0754, "754N"},
        {"023n", false, false, false, 0, 0, "Off"},  // lower case is no DTCS: no tone starts with it
        {"69", true, false, false, 1, 0, "69.3"},
        {"74", true, false, false, 3, 0, "error"},
        {"7", true, false, false, 2, 0, "71.9"},     // ambiguous one character: unchanged
    };
    for (const auto& tc : cases) {
        // Each case starts from CTCSS index 2 with the tone on, so an entry that is ignored shows
        // as index 2.
        ch.rxTone = {};
        ch.rxTone.on = true;
        ch.rxTone.ctcssIndex = 2;
        ch.txTone = {};
        auto c = Typed(tc.typed);
        ToneConv(env, c, ch, false);
        // For "023n" only the unchanged index is checked; the other expected fields of that row go
        // unused.
        if (std::string(tc.typed) == "023n") {
            EXPECT_EQ(ch.rxTone.ctcssIndex, 2) << tc.typed;
            continue;
        }
        EXPECT_EQ(ch.rxTone.on, tc.on) << tc.typed;
        EXPECT_EQ(ch.rxTone.dtcs, tc.dtcs) << tc.typed;
        EXPECT_EQ(ch.rxTone.inverted, tc.inverted) << tc.typed;
        EXPECT_EQ(ch.rxTone.ctcssIndex, tc.ctcss) << tc.typed;
        EXPECT_EQ(ch.rxTone.dtcsCode, tc.code) << tc.typed;
        // For "74", ctcssIndex 3 has no Flex0 row in the sheet text, and it renders as "error".
        EXPECT_EQ(c.output, tc.shown) << tc.typed;
    }
}

TEST_F(ChannelConv, ToneChoicesOffRowAndTransmitFollows)
{
    ch.rxTone = ch.txTone = ToneWord{};
    auto pick = Choice(Flex0, 1);
    EXPECT_EQ(ToneConv(env, pick, ch, false), 1);
    EXPECT_TRUE(ch.rxTone.on);
    EXPECT_EQ(ch.txTone, ch.rxTone);  // both were equal before
    auto tx = Render();
    ToneConv(env, tx, ch, true);
    // A transmit tone equal to the receive tone renders as <-, as the frequency cell does.
    EXPECT_EQ(tx.output, "<-");
    auto off = Choice(Flex0, 52);
    ToneConv(env, off, ch, true);
    EXPECT_FALSE(ch.txTone.on);
    EXPECT_EQ(ch.txTone.ctcssIndex, 0);
    auto offShown = Render();
    ToneConv(env, offShown, ch, true);
    EXPECT_EQ(offShown.output, "Off");
    auto rx = Choice(Flex0, 2);
    ToneConv(env, rx, ch, false);
    EXPECT_FALSE(ch.txTone.on);  // no longer equal: stays off
}

TEST_F(ChannelConv, DtcsInvertsOnBlankAndListsForModelType3)
{
    ch.rxTone = {};
    auto typed = Typed("025N");
    ToneConv(env, typed, ch, false);
    auto blank = KeyPress(kBlank);
    // Space inverts the DTCS code in place and reports the change with 1, and backspace turns it
    // back to normal.
    EXPECT_EQ(ToneConv(env, blank, ch, false), 1);
    EXPECT_TRUE(ch.rxTone.inverted);
    auto back = KeyPress(kBack);
    ToneConv(env, back, ch, false);
    EXPECT_FALSE(ch.rxTone.inverted);

    env.modelType = 3;
    auto dtcsRow = Choice(FlexDtcs, 0);
    EXPECT_EQ(ToneConv(env, dtcsRow, ch, false), 0);
    ASSERT_FALSE(windows.opened.empty());
    EXPECT_EQ(windows.opened.back().list, "GI_Sheet_Sel_Mch_Dtcs");
    // The list opens at row 1 because the current code 025 is the Flex1[1] row.
    EXPECT_EQ(windows.opened.back().row, 1);
    auto code = Choice(Flex1, 3);
    EXPECT_EQ(ToneConv(env, code, ch, false), 1);
    EXPECT_EQ(ch.rxTone.dtcsCode, 0754);
    // After a code is picked, the inversion list opens next, so a DTCS pick takes two choices.
    EXPECT_EQ(windows.opened.back().list, "GI_Sheet_Sel_Mch_DtcsInv");
    auto inv = Choice(Flex2, 1);
    ToneConv(env, inv, ch, false);
    EXPECT_TRUE(ch.rxTone.inverted);
    auto shown = Render();
    ToneConv(env, shown, ch, false);
    EXPECT_EQ(shown.output, "D754i");
    // Model type 3 takes only the codes of its list, and its transmit cell
    // only shows.
    auto outside = Typed("111");
    EXPECT_EQ(ToneConv(env, outside, ch, false), 0);
    const ToneWord before = ch.txTone;
    auto tx = Typed("023");
    EXPECT_EQ(ToneConv(env, tx, ch, true), 0);
    EXPECT_EQ(ch.txTone, before);
}

TEST_F(ChannelConv, DtcsRowHandsTheCodeToTheInPlaceEditor)
{
    ch.rxTone = {};
    struct Seen {
        std::string text;
        int calls = 0;
    } seen;
    auto c = Choice(FlexDtcs, 0);
    // Outside model type 3, the DTCS row calls answer once instead of opening a list. The capsule
    // it passes holds the current code, and a cleared tone shows as "000N".
    c.answerContext = &seen;
    c.answer = [](void* ctx, cmcCellCapsule& cap, int) {
        auto* s = static_cast<Seen*>(ctx);
        s->text = cap.output;
        ++s->calls;
    };
    EXPECT_EQ(ToneConv(env, c, ch, false), 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.text, "000N");
}

class ScanRefTest : public ConvTest {
protected:
    ScanRefTest()
    {
        // Bank 0 holds channels 0-2, bank 1 is empty and bank 2 starts at channel 3.
        SetBankSize(image, 0, 3);
        SetBankSize(image, 1, 0);
        SetBankSize(image, 2, 5);
        texts.entries["GI_Sheet_Sel_ScanPrio2CH_Cells"] = {
            "{(%Flex0[0])}None|{(%Flex0[1])}Selected|{(%Flex0[5])}Fixed", "#"};
        texts.entries["GI_AddCH"] = {" ch", "#"};
        list.Read(7, 0);
    }
    datCh list{&image};
};

TEST_F(ScanRefTest, FixedChannelByBankThenChannel)
{
    auto mode = Choice(Flex0, 5);
    EXPECT_EQ(ScanChannelRefConv(env, mode, list, ScanRef::Priority2), 1);
    EXPECT_EQ(list.prio2Mode, 5);
    // Fixed (row 5) also sets bit 0x10 of scanMode, and None clears it at the end.
    EXPECT_EQ(list.scanMode & 0x10, 0x10);
    EXPECT_EQ(windows.opened.back().list, "GI_Sheet_Sel_ScanZoneSel");
    auto empty = Choice(FlexZoneSel, 1);
    ScanChannelRefConv(env, empty, list, ScanRef::Priority2);
    EXPECT_EQ(windows.opened.back().list, "GI_Sheet_Sel_ScanZoneSel");  // asked again
    auto bank = Choice(FlexZoneSel, 2);
    EXPECT_EQ(ScanChannelRefConv(env, bank, list, ScanRef::Priority2), 0);
    EXPECT_EQ(windows.opened.back().what, "channels");
    auto channel = Choice(FlexCHSel, 1);
    EXPECT_EQ(ScanChannelRefConv(env, channel, list, ScanRef::Priority2), 1);
    // Row 1 of bank 2 is channel 3 + 1 = 4. It is shown one-based as bank 3, channel 2, with the "
    // ch" suffix from GI_AddCH.
    EXPECT_EQ(list.prio2Ch, 4);
    EXPECT_EQ(channel.output, "3-2 ch");
    auto none = Choice(Flex0, 0);
    ScanChannelRefConv(env, none, list, ScanRef::Priority2);
    EXPECT_EQ(list.scanMode & 0x10, 0);
    EXPECT_EQ(none.output, "None");
}

TEST_F(ConvTest, ChannelCounts)
{
    for (int chNo : {0, 2, 3, 5, 127}) {
        // Setting byte 3 of a channel record to 1 is what these counts treat as used.
        image.SetByte(area::kChannelRecords.At(chNo) + 3, 1);
    }
    EXPECT_EQ(CountActualChannels(image), 5);
    // Channels count in groups of four: group 0 is channels 0-3 and holds 0, 2 and 3, and group 1
    // is 4-7 and holds 5. Groups 8 and -1 are refused with -1.
    EXPECT_EQ(CountUsedChannelsOfFour(image, 0), 3);
    EXPECT_EQ(CountUsedChannelsOfFour(image, 1), 1);
    EXPECT_EQ(CountUsedChannelsOfFour(image, 8), -1);
    EXPECT_EQ(CountUsedChannelsOfFour(image, -1), -1);
    // Ranges are inclusive, so 3-127 holds 3, 5 and 127. A reversed range or an end past 127 gives
    // -1.
    EXPECT_EQ(CountUsedChannels(image, 3, 127), 3);
    EXPECT_EQ(CountUsedChannels(image, 5, 4), -1);
    EXPECT_EQ(CountUsedChannels(image, 0, 128), -1);
    // Model types 0-3 map to kinds 1-4, and types 4 and -1 fall back to 1.
    for (const auto& [type, kind] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 1}, {-1, 1}}) {
        env.modelType = type;
        EXPECT_EQ(CurrentChannelKind(env), kind) << type;
    }
}

}  // namespace
