/*
 * Runs every cell converter over random images in display mode and checks that rendering only
 * reads: the image, each value handed to a converter and each channel record must come out byte
 * for byte as they went in. The fixture fills every list and text entry the converters look up and
 * gives the environment a Segchar so painting can run. RenderAll picks a random channel, keeps
 * copies of its inputs, calls each converter through the render lambda and compares afterwards;
 * the test repeats this over forty random images.
 */
#include "ConvFixture.h"
#include "SegGeometryFixture.h"
#include "model/ChannelConverters.h"
#include "model/CodeConverters.h"
#include "model/ListConverters.h"
#include "model/NumberConverters.h"
#include "model/SegPainter.h"
#include "model/Segchar.h"
#include "model/TextConverters.h"
#include "model/datCh.h"

#include <functional>
#include <random>

namespace {

// Each call does nothing and reports black, so the painting branches run without a surface.
class NullPainter : public SegPainter {
public:
    uint32_t FontColour() const override { return 0; }
    uint32_t BrushColour() const override { return 0; }
    uint32_t PenColour() const override { return 0; }
    void SetBrushColour(uint32_t) override {}
    void SetPenColour(uint32_t) override {}
    void FillPolygon(const std::array<SegPoint, 3>&) override {}
};

// Every converter renders a random image's values, as text and painted; the
// image, the values and the record read from it must come out unchanged.
class RenderKeepsImage : public ConvTest {
protected:
    RenderKeepsImage()
    {
        // The same cells serve every list a converter may look up, so no lookup fails for lack of
        // text.
        const std::string row = "{(%Flex0[0])}A|{(%Flex0[1])}B|{(%Flex0[5])}F|{(%Flex0[48])}K";
        for (const char* list : {"GI_Sheet_Sel_Keys_Conv_Lmr", "GI_Sheet_Sel_Keys_Conv_Pmr", "GI_Sheet_Sel_Keys_Conv_QrosPmr",
                                 "GI_Sheet_Sel_Keys_Conv_DPmr446Ana", "GI_Sheet_Sel_Mch_CTone", "GI_Sheet_Sel_Mch_CTone_ExUser",
                                 "GI_Sheet_Sel_ScanPrio1CH", "GI_Sheet_Sel_ScanPrio2CH", "GI_Sheet_Sel_ScanTXCH",
                                 "GI_Sheet_Sel_Mch_Dtcs", "GI_Sheet_Sel_Mch_Freq", "GI_Sheet_Sel_Range", "GI_Sheet_Sel_RangeNum"}) {
            texts.entries[std::string(list) + "_Cells"] = {row, "{(%Flex1[10])}10|{(%Flex1[90])}90", "#"};
        }
        texts.entries["GI_AppItem_Dtcs"] = {"023,025", "#"};
        texts.entries["GI_AppInd_TimerOff"] = {"Off", "#"};
        texts.entries["GI_AddCH"] = {" ch", "#"};
        texts.entries["GI_PCG_Seg_Data"] = kSegGeometryLines;
        // glyphs owns the Segchar while env holds only its pointer, so glyphs must outlive every
        // render.
        glyphs = std::make_unique<Segchar>(texts);
        env.glyphs = glyphs.get();
    }

    // Renders with every converter; byte changes of the image, the values or
    // the records are failures.
    void RenderAll(std::mt19937& rng, bool paint)
    {
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Channels 0 to 127; base is that channel's record offset, and byte reads relative to it.
        const int chNo = pick(0, 127);
        const int base = area::kChannelRecords.At(chNo);
        const auto byte = [&](int offset) { return image.GetByte(base + offset); };
        // A full copy of the image, compared after each converter so the failing one is named.
        const cmcEeprom before = image;
        NullPainter painter;
        const platform::Rect rect{0, 0, 160, 20};
        cmcCellObj cell;
        // Each call gets a fresh capsule but shares one cell object.
        const auto render = [&](const char* name, const std::function<void(cmcCellCapsule&)>& conv) {
            cmcCellCapsule c;
            c.cell = &cell;
            // Without canvas and cellRect a converter takes its text path; with them, the painted
            // one.
            if (paint) {
                c.canvas = &painter;
                c.cellRect = &rect;
            }
            conv(c);
            EXPECT_TRUE(image.Equals(before)) << name;
        };
        const auto same = [](const char* name, auto a, auto b) { EXPECT_EQ(a, b) << name; };

        // Subtracting 128 spreads values over -128 to 127, beyond the converters' limits on both
        // sides, so one that clamped or corrected while merely rendering would change v and fail
        // the check below.
        int v = byte(0) - 128;
        const int v0 = v;
        render("Int", [&](auto& c) { IntConv(c, v, {.lo = 1, .hi = 100, .clampNow = true}); });
        render("FixedPoint", [&](auto& c) { FixedPointConv(c, v, {.storedDecimals = 2, .shownDecimals = 1, .min = -1, .max = 1}); });
        render("Decimal", [&](auto& c) { DecimalConv(c, v, 4, 0, 4095, false); });
        render("Timer", [&](auto& c) { TimerConv(env, c, v, {.unitsPerSecond = 10, .lo = 5, .hi = 9, .off = true}); });
        render("MinSec", [&](auto& c) { MinSecConv(c, v, 5, 600, 5); });
        render("HexDigits", [&](auto& c) { HexDigitsConv(c, v, 3, true); });
        render("HexDigit", [&](auto& c) { HexDigitConv(c, v, false); });
        render("List", [&](auto& c) { ListConv(env, c, v, "GI_Sheet_Sel_Range", Flex0); });
        render("ListText", [&](auto& c) { ListTextConv(env, c, v, "GI_Sheet_Sel_Range", Flex0, ListMatch::Number); });
        render("ListOrNumber", [&](auto& c) { ListOrNumberConv(env, c, v, "GI_Sheet_Sel_Range", "GI_Sheet_Sel_RangeNum"); });
        render("BitSet", [&](auto& c) { BitSetConv(env, c, v, 1, 11, 0, "T"); });
        render("AbcCode", [&](auto& c) { AbcCodeConv(env, c, v, "GI_Sheet_Sel_Range"); });
        same("int value", v, v0);

        // Record bytes are copied into each value so converters see real data; every copy has a
        // saved twin compared after all renders.
        std::array<uint8_t, 8> field;
        image.ReadBlock(base + 12, field.data(), 8);
        const auto field0 = field;
        uint8_t b = byte(20);
        const uint8_t b0 = b;
        std::array<uint8_t, 2> pattern = {byte(8), byte(9)};
        const auto pattern0 = pattern;
        std::array<uint8_t, 12> dtmf;
        image.ReadBlock(base, dtmf.data(), 12);
        const auto dtmf0 = dtmf;
        std::array<uint8_t, 4> code = {byte(0), byte(1), byte(2), byte(3)};
        const auto code0 = code;
        uint8_t mask = byte(4);
        const uint8_t mask0 = mask;
        render("Text", [&](auto& c) { TextConv(c, field); });
        render("SegText", [&](auto& c) { SegTextConv(env, c, field, false); });
        render("SegTextZero", [&](auto& c) { SegTextConv(env, c, field, true); });
        render("BitFlag", [&](auto& c) { BitFlagConv(env, c, field, pick(0, 70)); });
        // A view of the field's first three bytes, so the check on field also covers what
        // HexNibbles may write.
        render("HexNibbles", [&](auto& c) { HexNibblesConv(c, std::span(field).first(3), true); });
        render("ToneLength", [&](auto& c) { ToneLengthConv(c, b); });
        render("Attributes", [&](auto& c) { AttributeMarksConv(env, c, b, "GI_Sheet_Sel_Range"); });
        render("KeyFunction", [&](auto& c) { KeyFunctionConv(env, c, b, false); });
        render("SegChar", [&](auto& c) { SegCharConv(env, c, pattern); });
        render("Dtmf", [&](auto& c) { DtmfCodeConv(c, dtmf, b); });
        render("FiveTone", [&](auto& c) { FiveToneCodeConv(env, c, code, mask, false); });
        same("field", field, field0);
        same("byte", b, b0);
        same("pattern", pattern, pattern0);
        same("dtmf", dtmf, dtmf0);
        same("code", code, code0);
        same("mask", mask, mask0);

        // Read with the record layout of the current model type; the copy is compared after the
        // frequency and tone converters.
        datCh ch(&image);
        ch.Read(ChannelKindOf(env.modelType), chNo);
        const datCh ch0 = ch;
        render("FreqRx", [&](auto& c) { FreqConv(env, c, ch, false); });
        render("FreqTx", [&](auto& c) { FreqConv(env, c, ch, true); });
        render("Freq446", [&](auto& c) { Freq446Conv(env, c, ch, false); });
        render("ToneRx", [&](auto& c) { ToneConv(env, c, ch, false); });
        render("ToneTx", [&](auto& c) { ToneConv(env, c, ch, true); });
        EXPECT_TRUE(ch == ch0);
        datCh scan(&image);
        // A record read with kind 7 at a random index 0 to 10 feeds all three scan channel
        // references.
        scan.Read(7, pick(0, 10));
        const datCh scan0 = scan;
        for (ScanRef which : {ScanRef::Priority1, ScanRef::Priority2, ScanRef::Transmit}) {
            render("ScanRef", [&](auto& c) { ScanChannelRefConv(env, c, scan, which); });
        }
        EXPECT_TRUE(scan == scan0);
        // Bank numbers are drawn from -1 to 9; both calls must also leave the image as it was.
        BankLabelText(image, pick(-1, 9));
        CountUsedChannels(image, 0, 127);
        EXPECT_TRUE(image.Equals(before));
    }

    std::unique_ptr<Segchar> glyphs;
};

TEST_F(RenderKeepsImage, OverRandomImagesAndEveryModelType)
{
    // A fixed seed makes every run draw the same images and choices, so a failure repeats.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 40; ++round) {
        // Fresh random bytes over the whole image each round; the model type cycles 0 to 3 and odd
        // rounds paint.
        std::vector<uint8_t> bytes(static_cast<size_t>(image.Size()));
        for (auto& x : bytes) {
            x = static_cast<uint8_t>(byte(rng));
        }
        image.WriteBlock(0, bytes.data(), image.Size());
        env.modelType = round % 4;
        RenderAll(rng, round % 2 == 1);
    }
}

}  // namespace
