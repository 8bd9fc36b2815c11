// The maker settings: squelch and decoder timing, polarities, power and mute
// timers, the reference frequencies, battery thresholds and their display
// ranges. They answer only while the maker mode is on.
#include "core/cmcEeprom.h"
#include "core/cmcEvMan.h"
#include "model/ConvEnv.h"
#include "model/ImageBits.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "model/SettingCellKit.h"

#include <cstdio>
#include <string>

using namespace cellkit;

namespace {

// One volt is 255 / 10 steps of a threshold byte.
constexpr double kVoltsPerStep = 10.0 / 255.0;
// 251 steps, about 9.84 V, the fixed top of each battery set's normal range.
constexpr double kNormalTop = 251 * kVoltsPerStep;

// Byte 11 holds five of these settings and byte 12 four, so moving one entry's place must keep it
// clear of its neighbours in the same byte.
constexpr ListPlace kLists[] = {
    {CL_Maker_SqlDelay_Op, "GI_Sheet_Sel_Misc_OnOff_I", {11, 7}},
    {CL_Maker_Dtcs_TxPolar, "GI_Sheet_Sel_Maker_DtcsPolar", {11, 6}},
    {CL_Maker_Dtcs_RxPolar, "GI_Sheet_Sel_Maker_DtcsPolar", {11, 5}},
    {CL_Maker_Pll_Type, "GI_Sheet_Sel_Maker_PllType", {11, 0, 2}},
    {CL_Maker_SetModeAccess, "GI_Sheet_Sel_Misc_Enable", {11, 3}},
    {CL_Maker_Digital_TxPolar, "GI_Sheet_Sel_Maker_DtcsPolar", {12, 4}},
    {CL_Maker_Digital_RxPolar, "GI_Sheet_Sel_Maker_DtcsPolar", {12, 3}},
    {CL_Maker_Stone_2tone, "GI_Sheet_Sel_Maker_StoneDec", {12, 1}},
    {CL_Maker_Stone_5tone, "GI_Sheet_Sel_Maker_StoneDec", {12, 0}},
};

constexpr TimerPlace kTimers[] = {
    {CL_Maker_SqlDelay_ResetTimer, 26, 1000}, {CL_Maker_Sql_SigDetTimer, 24, 1000},
    {CL_Maker_Sql_NoiseDetTimer, 25, 1000},   {CL_Maker_CtcssDec_Delay, 58, 1000},
    {CL_Maker_PwrOffTimer, 37, 100},          {CL_Maker_PwrOffTimer2, 40, 100},
    {CL_Maker_ON_Timer1, 38, 100},            {CL_Maker_ON_Timer2, 39, 100},
    {CL_Maker_ON_Timer3, 41, 100},            {CL_Maker_Pll_TxFastTimer, 27, 1000},
    {CL_Maker_Pll_RxFastTimer, 28, 1000},     {CL_Maker_MuteTimer_Tx, 29, 1000},
    {CL_Maker_MuteTimer_Rx, 30, 1000},        {CL_Maker_Digital_Let, 42, 1000},
    {CL_Maker_Digital_Tack, 43, 1000},
};

struct NumberPlace {
    int cellId;
    int address;
};

// Whole bytes edited over the full range 0 to 255.
constexpr NumberPlace kNumbers[] = {
    {CL_Maker_CtcssDec_Attack, 32},  {CL_Maker_CtcssDec_Release, 33},  {CL_Maker_CtcssDec_PS, 34},
    {CL_Maker_CtcssDec_Attack2, 56}, {CL_Maker_CtcssDec_Release2, 57},
};

// A signed 32-bit big-endian frequency in millionths, edited in steps.
indCellTable::Handler LongFrequency(int address, double lo, double hi)
{
    // The four bytes are read big-endian and treated as signed. Example: bytes 00 98 96 80 read as
    // 10000000, which is 10 in millionths, and FF FF FF FF reads as -1. The value is written back
    // in the same byte order, and only when the converter reports a change outside rendering.
    return [address, lo, hi](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        uint8_t bytes[4];
        image.ReadBlock(address, bytes, 4);
        const uint32_t raw = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
        int value = static_cast<int32_t>(raw);
        if (FixedPointConv(r.c, value, FixedPointArgs{6, 4, lo, hi, 25000, false, false}) == 0 || r.Rendering()) {
            return;
        }
        const auto stored = static_cast<uint32_t>(value);
        const uint8_t out[4] = {static_cast<uint8_t>(stored >> 24), static_cast<uint8_t>(stored >> 16),
                                static_cast<uint8_t>(stored >> 8), static_cast<uint8_t>(stored)};
        image.WriteBlock(address, out, 4);
    };
}

// A battery threshold between bounds that its neighbours set. When the
// neighbours leave no room (a damaged image) the threshold is only shown.
using Bounds = void (*)(const cmcEeprom& image, int& lo, int& hi);

// Limits start at 0 to 255 and are then narrowed by the neighbour callback. When lo ends above hi,
// the raw byte is shown as a number and no edit is possible.
indCellTable::Handler Threshold(int address, Bounds bounds)
{
    return [address, bounds](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        int lo = 0;
        int hi = 255;
        bounds(image, lo, hi);
        int value = image.GetByte(address);
        if (lo > hi) {
            r.SetOutput(std::to_string(value));
            return;
        }
        IntConvArgs args;
        args.lo = lo;
        args.hi = hi;
        if (IntConv(r.c, value, args) != 0 && !r.Rendering()) {
            image.SetByte(address, static_cast<uint8_t>(value));
            // The threshold bytes are read by the neighbouring threshold cells and by the
            // voltage-range cells, which are all computed from this byte.
            r.flags |= indCellRequest::kFlagEverything;
        }
    };
}

int B(const cmcEeprom& image, int address)
{
    return image.GetByte(address);
}

// Each set keeps its thresholds descending with a minimum gap: 7 steps between Low1 and Low2 in
// the normal and dry sets, 25 in the low set, and 1 before Low3. Example: with byte 49 at 100,
// Normal_Low1 may run from 107 to 245. With byte 48 at 120 and byte 50 at 60, Normal_Low2 may run
// from 61 to 113.
void RegisterThresholds(indCellTable& t)
{
    t.AddHandler(CL_Maker_Liion_Normal_Low1, MakerOnly(Threshold(48, [](const cmcEeprom& i, int& lo, int& hi) {
                     lo = B(i, 49) + 7;
                     hi = 245;
                 })));
    t.AddHandler(CL_Maker_Liion_Normal_Low2, MakerOnly(Threshold(49, [](const cmcEeprom& i, int& lo, int& hi) {
                     lo = B(i, 50) + 1;
                     hi = B(i, 48) - 7;
                 })));
    t.AddHandler(CL_Maker_Liion_Normal_Low3, MakerOnly(Threshold(50, [](const cmcEeprom& i, int& lo, int& hi) {
                     lo = 0;
                     hi = B(i, 49) - 1;
                 })));
    t.AddHandler(CL_Maker_Liion_Low_Low1, MakerOnly(Threshold(51, [](const cmcEeprom& i, int& lo, int& hi) {
                     lo = B(i, 52) + 25;
                     hi = 241;
                 })));
    t.AddHandler(CL_Maker_Liion_Low_Low2, MakerOnly(Threshold(52, [](const cmcEeprom& i, int& lo, int& hi) {
                     lo = B(i, 53) + 1;
                     hi = B(i, 51) - 25;
                 })));
    t.AddHandler(CL_Maker_Liion_Low_Low3, MakerOnly(Threshold(53, [](const cmcEeprom& i, int& lo, int& hi) {
                     lo = 0;
                     hi = B(i, 52) - 1;
                 })));
    t.AddHandler(CL_Maker_Liion_Dry_Low1, MakerOnly(Threshold(54, [](const cmcEeprom& i, int& lo, int& hi) {
                     lo = B(i, 55) + 7;
                     hi = 245;
                 })));
    t.AddHandler(CL_Maker_Liion_Dry_Low2, MakerOnly(Threshold(55, [](const cmcEeprom& i, int& lo, int& hi) {
                     lo = 0;
                     hi = B(i, 54) - 7;
                 })));
}

// The voltage range a battery level stands for: from the byte at top (plus
// topOffset steps; the fixed top of the normal range when top is negative)
// down to the byte at bottom (plus one step; 0 V when bottom is negative).
indCellTable::Handler VoltageRange(int top, int topOffset, int bottom, int bottomOffset = 1)
{
    // A negative top or bottom picks the fixed top or 0 V instead of reading a byte. Example: for
    // VoltageRange(48, 4, 49) with byte 48 at 200 and byte 49 at 180, the cell shows "[8.00V] -
    // [7.10V]", from 204 and 181 steps.
    return MakerOnly([top, topOffset, bottom, bottomOffset](indCellRequest& r) {
        const cmcEeprom& image = r.Image();
        const double high = top < 0 ? kNormalTop : (image.GetByte(top) + topOffset) * kVoltsPerStep;
        const double low = bottom < 0 ? 0.0 : (image.GetByte(bottom) + bottomOffset) * kVoltsPerStep;
        char text[48];
        std::snprintf(text, sizeof text, "[%3.2fV] - [%3.2fV]", high, low);
        r.SetOutput(text);
    });
}

void RegisterVoltageRanges(indCellTable& t)
{
    // Each set chains its ranges. The first runs from the fixed top down to the first threshold,
    // each middle range from one threshold plus its offset to the next threshold plus one step,
    // and the last down to 0 V. The dry set has three ranges; the others have four.
    t.AddHandler(CL_Maker_Liion_Normal_DispNormal, VoltageRange(-1, 0, 48));
    t.AddHandler(CL_Maker_Liion_Normal_DispLow1, VoltageRange(48, 4, 49));
    t.AddHandler(CL_Maker_Liion_Normal_DispLow2, VoltageRange(49, 5, 50));
    t.AddHandler(CL_Maker_Liion_Normal_DispLow3, VoltageRange(50, 0, -1));
    t.AddHandler(CL_Maker_Liion_Low_DispNormal, VoltageRange(-1, 0, 51));
    t.AddHandler(CL_Maker_Liion_Low_DispLow1, VoltageRange(51, 7, 52));
    t.AddHandler(CL_Maker_Liion_Low_DispLow2, VoltageRange(52, 23, 53));
    t.AddHandler(CL_Maker_Liion_Low_DispLow3, VoltageRange(53, 0, -1));
    t.AddHandler(CL_Maker_Liion_Dry_DispNormal, VoltageRange(-1, 0, 54));
    t.AddHandler(CL_Maker_Liion_Dry_DispLow1, VoltageRange(54, 5, 55));
    t.AddHandler(CL_Maker_Liion_Dry_DispLow2, VoltageRange(55, 5, -1));
}

}  // namespace

void RegisterMakerCells(indCellTable& t)
{
    for (const ListPlace& p : kLists) {
        // Every maker cell is wrapped in MakerOnly, including the table entries here.
        t.AddHandler(p.cellId, MakerOnly(PlaceRecipe(p)));
    }
    for (const TimerPlace& p : kTimers) {
        t.AddHandler(p.cellId, MakerOnly(PlaceRecipe(p)));
    }
    for (const NumberPlace& p : kNumbers) {
        t.AddHandler(p.cellId, MakerOnly(NumberCell(WholeByte(p.address), 0, 255)));
    }
    // Decode codes 12-23 are kept as 1-12.
    t.AddHandler(CL_Maker_Dtcs_Decode, MakerOnly(NumberCell(WholeByte(35), Range(1, 12, 11))));
    t.AddHandler(CL_Maker_IfFreq, MakerOnly(LongFrequency(16, -99.975, 99.975)));
    t.AddHandler(CL_Maker_Pll_Reference, MakerOnly(LongFrequency(20, 0, 99.975)));
    // The extended mode comes and goes with this switch: the sheets are rebuilt.
    t.AddHandler(CL_Maker_ExtModeAccess, MakerOnly([](indCellRequest& r) {
                     cmcEeprom& image = r.Image();
                     int value = GetBit(image, addr::kEaccUnit) ? 1 : 0;
                     if (ListConv(r.Conv(), r.c, value, "GI_Sheet_Sel_Misc_Enable", Flex0) == 0 || r.Rendering()) {
                         return;
                     }
                     // The bit is stored before the event is sent, so anything rebuilt on
                     // EV_ImageChanged sees the new setting. Nothing is sent when no event manager
                     // is set.
                     SetBit(image, addr::kEaccUnit, value != 0);
                     if (cmcEvMan* bus = r.Conv().events) {
                         bus->Send(EV_ImageChanged, nullptr, 0);
                     }
                 }));
    RegisterThresholds(t);
    RegisterVoltageRanges(t);
}
