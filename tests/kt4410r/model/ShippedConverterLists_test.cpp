// The choice lists and tables the converters read, as shipped.
#include "ConvFixture.h"
#include "SegGeometryFixture.h"
#include "core/cmcGTex.h"
#include "model/ChannelConverters.h"
#include "model/CodeConverters.h"
#include "model/FrequencyText.h"
#include "model/Segchar.h"
#include "model/ToneText.h"
#include "model/datCh.h"

#include <cmath>
#include <string>

namespace {

class ShippedLists : public ::testing::Test {
protected:
    // A failed open is reported here, but the tests still run, and their failures then follow from
    // it.
    ShippedLists() { EXPECT_TRUE(store.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL")); }

    const cmcFCache::ChoiceList& List(std::string_view name, int cell) { return lists.List(name, cell); }
    std::vector<std::string> Items(std::string_view key) { return SplitItems(EntryLines(env, key)); }

    cmcGTex store;
    ModelCellNames names;
    // Members are built in declaration order, so markup and lists each receive objects that are
    // already built.
    cmcCellMarkup markup{names, store};
    cmcFCache lists{markup, store};
    RecordingWindows windows;
    cmcEeprom image;
    ConvEnv env{store, lists, markup, windows, nullptr, &image, 0, nullptr};
};

TEST_F(ShippedLists, GlyphGeometryIsTheFifteenSegmentCell)
{
    std::vector<std::string> lines;
    // Reads numbered lines until the first one that starts with '#', then swaps that closing line
    // for "#End" before comparing. The closing line's exact text is therefore not checked.
    for (int n = 0;; ++n) {
        lines.push_back(store.GetLine("GI_PCG_Seg_Data", n));
        if (lines.back().starts_with('#')) {
            break;
        }
    }
    lines.pop_back();
    lines.push_back("#End");
    EXPECT_EQ(lines, kSegGeometryLines);
    const Segchar glyphs(store);
    EXPECT_EQ(glyphs.segmentCount, 15);
}

TEST_F(ShippedLists, ToneListsAndTheirItemsStayAligned)
{
    const auto ctcss = Items("GI_AppItem_Ctcss");
    ASSERT_EQ(ctcss.size(), 53u);
    EXPECT_EQ(ctcss[52], "Off");
    // Both tone lists must give rows 0 to 52, each with a value equal to its row and text equal to
    // the matching CTCSS item, so row 52 is "Off". With FlexDtcs they shrink to one row.
    for (const char* list : {"GI_Sheet_Sel_Mch_CTone", "GI_Sheet_Sel_Mch_CTone_ExUser"}) {
        const auto& rows = List(list, Flex0);
        ASSERT_EQ(rows.byValue.size(), 53u) << list;
        for (int row = 0; row <= 52; ++row) {
            EXPECT_EQ(rows.byValue[size_t(row)].value, row);
            EXPECT_EQ(rows.byValue[size_t(row)].text, ctcss[size_t(row)]) << list << " row " << row;
        }
        EXPECT_EQ(List(list, FlexDtcs).byValue.size(), 1u) << list;
    }
    const auto dtcs = Items("GI_AppItem_Dtcs");
    const auto& dtcsRows = List("GI_Sheet_Sel_Mch_Dtcs", Flex1);
    ASSERT_EQ(dtcsRows.byValue.size(), dtcs.size());
    std::set<int> codes;
    // Each DTCS item must parse, name a code no other item has, and appear inside the row text at
    // the same position.
    for (size_t row = 0; row < dtcs.size(); ++row) {
        const auto code = ReadDtcs(dtcs[row]);
        ASSERT_TRUE(code.has_value()) << dtcs[row];
        EXPECT_TRUE(codes.insert(code->code).second) << dtcs[row];
        EXPECT_NE(dtcsRows.byValue[row].text.find(dtcs[row]), std::string::npos) << row;
    }
    EXPECT_EQ(List("GI_Sheet_Sel_Mch_DtcsInv", Flex2).byValue.size(), 2u);
}

TEST_F(ShippedLists, TypedTonesEndToEnd)
{
    datCh ch(&image);
    image.Resize(kWorkingImageSize);
    ch.Read(1, 0);
    cmcCellCapsule typed;
    typed.mode = cmcCellCapsule::kTyped;
    typed.input = "67";
    EXPECT_EQ(ToneConv(env, typed, ch, false), 1);
    EXPECT_EQ(typed.output, "67.0");
    typed.input = "off";
    // A lowercase "off" is refused with result 0, so typed text must match an item exactly. "Off"
    // then turns the receive tone off.
    EXPECT_EQ(ToneConv(env, typed, ch, false), 0);  // the items are matched as written
    typed.input = "Off";
    EXPECT_EQ(ToneConv(env, typed, ch, false), 1);
    EXPECT_FALSE(ch.rxTone.on);
    EXPECT_EQ(typed.output, "Off");
    // A DTCS code typed with a capital suffix is shown with a lowercase "i".
    typed.input = "754I";
    ToneConv(env, typed, ch, false);
    EXPECT_EQ(typed.output, "754i");
}

TEST_F(ShippedLists, KeyListsNameEveryOptionCode)
{
    // For types 0 to 3, normal and emergency, each list has at least five rows and shows "(none)"
    // for a blank code. Types 0 to 2 must also name '0' to '9', ':', ';' and 'I', and the
    // emergency lists 'E'. "error" is the text for an unknown code.
    for (int type = 0; type <= 3; ++type) {
        for (bool emergency : {false, true}) {
            const std::string_view name = KeyListName(type, emergency);
            const auto& rows = List(name, Flex0);
            EXPECT_GE(rows.byValue.size(), 5u) << name;
            EXPECT_EQ(lists.Text(name, Flex0, ' '), "(none)") << name;
            if (type != 3) {
                for (char code : std::string("0123456789:;I")) {
                    EXPECT_NE(lists.Text(name, Flex0, code), "error") << name << " " << code;
                }
            }
            if (emergency) {
                EXPECT_NE(lists.Text(name, Flex0, 'E'), "error") << name;
            }
        }
    }
    EXPECT_EQ(List("GI_Sheet_Sel_KDisp_ScrmOpt_Port", FlexScrmPort).byValue.size(), 3u);
    EXPECT_EQ(List("GI_Sheet_Sel_KDisp_KeyOpt_HL", FlexKeyOpt).byValue.size(), 2u);
    EXPECT_EQ(List("GI_Sheet_Sel_UserSetEnable", Flex0).byValue.size(), 2u);
}

TEST_F(ShippedLists, FixedFrequenciesSitOnTheRasterAndScanListsOfferAFixedChannel)
{
    // The digital PMR446 radio's channels: eight analogue ones 12.5 kHz apart
    // below 446.1 MHz, then sixteen digital ones 6.25 kHz apart.
    const auto& rows = List("GI_Sheet_Sel_Mch_Freq", Flex0);
    ASSERT_EQ(rows.byValue.size(), 24u);
    long long previous = 0;
    for (size_t i = 0; i < rows.byValue.size(); ++i) {
        const auto& row = rows.byValue[i];
        // The row's text, read as the cell reads a typed frequency, lands
        // on exactly that frequency.
        const long long hz = std::llround(std::stod(row.text) * 1e6);
        EXPECT_EQ(SnapFrequency(ReadTypedFrequency(row.text), false), hz) << row.text;
        EXPECT_EQ(row.value, static_cast<int>(i));
        // Rows 0 to 7 lie below 446.1 MHz, and rows 8 onward lie at or above it.
        EXPECT_EQ(hz < 446100000, i < 8) << row.text;
        // Spacing is checked only inside each band; the gap from row 7 to row 8 is not.
        if (i > 0 && i != 8) {
            EXPECT_EQ(hz - previous, i < 8 ? 12500 : 6250) << row.text;
        }
        previous = hz;
    }
    EXPECT_EQ(List("GI_Sheet_Sel_Mch_Freq", FlexAdjCh).byValue.size(), 1u);
    for (const char* list : {"GI_Sheet_Sel_ScanPrio1CH", "GI_Sheet_Sel_ScanPrio2CH", "GI_Sheet_Sel_ScanTXCH"}) {
        // Each of the three scan lists must have text for value 5.
        EXPECT_NE(lists.Text(list, Flex0, 5), "error") << list;
    }
    EXPECT_EQ(List("GI_Sheet_Sel_ScanZoneSel", FlexZoneSel).byValue.size(), 8u);
    // The channel list repeats one row per channel of the chosen bank.
    const std::vector<std::string> channelList = {store.GetLine("GI_Sheet_Sel_ScanCHSel_Cells", 1),
                                                  store.GetLine("GI_Sheet_Sel_ScanCHSel_Cells", 2),
                                                  store.GetLine("GI_Sheet_Sel_ScanCHSel_Cells", 3)};
    EXPECT_EQ(channelList[0], ":(LoopFrom)");
    EXPECT_NE(channelList[1].find("{S<WH(%FlexCHSel[@ch0])}|"), std::string::npos) << channelList[1];
    EXPECT_EQ(channelList[2], ":(LoopTo)");
}

}  // namespace
