// Every cell of the signalling, key, display and set-mode groups that keeps its
// value in working-image bytes: a choice or a typed value must land in exactly
// the cell's own bits, whatever the bytes around them hold, and nowhere else.
// Also which cells of 0-445 answer at all.
#include "CellGroupFixture.h"
#include "model/CellVocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Bits of one image byte: after the request (byte & mask) == value.
struct Bits {
    int address;
    // mask selects the bits the cell owns, and value is given already shifted into place, so a
    // two-bit field under 0x30 holding 2 is written as 0x20.
    int mask;
    int value;
};

// One request and its expected bytes, built by Picked or Keyed.
struct ByteCase {
    int cellId;
    bool typed;        // typed text, else a choice of row `row`
    int row;
    const char* text;
    // Lists every byte the request may touch; any byte not listed must stay unchanged.
    std::vector<Bits> expected;
};

class CellImageBytes : public CellGroupTest {
protected:
    // Runs one case over the given background of its bytes; every byte of the
    // image but the cell's bits must stay as it was.
    void Check(const ByteCase& k, int background, int index = 0, int category = CT_Null)
    {
        // Presets only the cell's bits to the background, so the request has to both set and clear
        // bits. With background 0xFF, a choice of 0x20 under mask 0x30 has to clear 0x10; with
        // 0x00, it has to set 0x20.
        for (const Bits& b : k.expected) {
            SetByte(b.address, (Byte(b.address) & ~b.mask) | (background & b.mask));
        }
        // Only record cells need this; cells kept in fixed bytes go straight to the snapshot.
        if (category != CT_Null) {
            // The record in its stored form first: a store also writes the
            // bytes derived from other fields (name present, fillers).
            datCh record(&image);
            record.Read(RecordKindOf(category, env.modelType), index);
            record.Store();
        }
        // The snapshot is taken after the background and the store, so only the request's own
        // writes are compared.
        std::vector<uint8_t> before(static_cast<size_t>(image.Size()));
        image.ReadBlock(0, before.data(), image.Size());
        if (k.typed) {
            Typed(k.cellId, k.text, index, category);
        } else {
            Choose(k.cellId, k.row, index, category);
        }
        // Each listed byte gets two checks: the owned bits hold value, and the byte's other bits
        // equal the snapshot.
        std::set<int> owned;
        for (const Bits& b : k.expected) {
            owned.insert(b.address);
            EXPECT_EQ(Byte(b.address) & b.mask, b.value) << "byte " << b.address;
            EXPECT_EQ(Byte(b.address) & ~b.mask, before[static_cast<size_t>(b.address)] & ~b.mask)
                << "bits of byte " << b.address << " that belong to others";
        }
        // Then the whole image is scanned. Any unlisted byte that differs is reported with its old
        // and new value, so a write to a neighbouring field or to the wrong record fails here.
        for (int a = 0; a < image.Size(); ++a) {
            if (owned.count(a) == 0 && Byte(a) != before[static_cast<size_t>(a)]) {
                ADD_FAILURE() << "byte " << a << " changed from " << int(before[static_cast<size_t>(a)]) << " to "
                              << int(Byte(a));
            }
        }
    }
};

// A choice of drop-down row row; the text is left empty and unused.
ByteCase Picked(int cellId, int row, std::vector<Bits> expected)
{
    return {cellId, false, row, "", std::move(expected)};
}

// Typed text; row is 0 and only shows in the trace.
ByteCase Keyed(int cellId, const char* text, std::vector<Bits> expected)
{
    return {cellId, true, 0, text, std::move(expected)};
}

// A 16-bit big-endian word.
std::vector<Bits> WordAt(int address, int value)
{
    // High byte first: 1234 is 0x04D2, giving byte 4 at address and byte 210 at address + 1.
    return {{address, 0xFF, value >> 8}, {address + 1, 0xFF, value & 0xFF}};
}

// Every byte of a text field, blank-padded to its length.
std::vector<Bits> TextAt(int address, std::string text, size_t length)
{
    // Text shorter than length is padded with spaces and longer text is cut. So TextAt(41710,
    // "HELLO", 8) expects the five letters followed by three bytes of 0x20.
    text.resize(length, ' ');
    std::vector<Bits> bits;
    for (size_t i = 0; i < length; ++i) {
        bits.push_back({address + static_cast<int>(i), 0xFF, static_cast<uint8_t>(text[i])});
    }
    return bits;
}

std::vector<Bits> BitAt(int address, int bit)
{
    // The bit counts from 0 at the lowest. The choice is expected to set it, so it pairs with row
    // 1.
    return {{address, 1 << bit, 1 << bit}};
}

TEST_F(CellImageBytes, ChoicesAndTypedValuesLandInTheCellsOwnBits)
{
    SetByte(11, 0x10);  // the digital unit, for the digital timers
    // Typed numbers are expected in the units the bytes hold: 1.27 as 127, 2.5 as 25, 0.5 on
    // CL_Dig_Tim_Chk as the word 500, and -100 as 0x9C, its two's complement (256 - 100 = 156).
    // Times 1:30 and 2:00 become 3 and 4, steps of 30 seconds. Some choices write two bytes at
    // once. CL_KDisp_Tenkey_Select row 2 sets 40510 bit 3 and clears 40446 bit 4, and row 1 does
    // the opposite.
    const std::vector<ByteCase> cases = {
        // Qros address ranges, timing, configuration and preset values.
        Keyed(CL_Msk_AdrRange_Common, "1234", WordAt(41866, 1234)),
        Picked(CL_Msk_AdrRange_CountryCode, 9, {{41870, 0xFF, 9}}),
        Keyed(CL_Msk_AdrRange_Killer, "100", WordAt(41868, 100)),
        Keyed(CL_Msk_TimingErr_NA, "5", {{42198, 0xFF, 5}}),
        Keyed(CL_Msk_TimingErr_NM, "3", {{42199, 0xFF, 3}}),
        Keyed(CL_Msk_TimingErr_NR, "8", {{42200, 0xFF, 8}}),
        Keyed(CL_Msk_TimingErr_TAC, "1.27", {{42202, 0xFF, 127}}),
        Keyed(CL_Msk_TimingErr_BusyCheck, "200", {{42208, 0xFF, 200}}),
        Keyed(CL_Msk_TimingErr_LetAck, "0.5", {{42206, 0xFF, 50}}),
        Keyed(CL_Msk_TimingErr_LetCall, "2.55", {{42207, 0xFF, 255}}),
        Picked(CL_Msk_Cfg_Enc_PttCall, 1, BitAt(42233, 7)),
        Picked(CL_Msk_Cfg_Enc_PreEmphasis, 1, BitAt(42233, 6)),
        Keyed(CL_Msk_Cfg_Enc_SyncvWord, "ABCD", WordAt(42226, 0xABCD)),
        Picked(CL_Msk_Cfg_Enc_PttSideTone, 1, BitAt(42233, 2)),
        Keyed(CL_Msk_Cfg_Dec_BeepRepeatTimer, "45", {{42229, 0xFF, 45}}),
        Picked(CL_Msk_Cfg_Dec_MuteMskTone, 1, BitAt(42233, 5)),
        Picked(CL_Msk_Cfg_Dec_ANI_Disp, 2, {{42235, 0x30, 0x20}}),
        Keyed(CL_Msk_Cfg_Dec_ANI_Disp_Timer, "2.5", {{42228, 0xFF, 25}}),
        Keyed(CL_Msk_Cfg_Status_FixBaseId, "77", WordAt(42222, 77)),
        Picked(CL_Msk_Cfg_Status_Send_PrioA, 1, BitAt(40448, 6)),
        Picked(CL_Msk_Cfg_Status_Send_On, 1, BitAt(42234, 1)),
        Picked(CL_Msk_Cfg_Status_Send_Off, 1, BitAt(42234, 0)),
        Keyed(CL_Msk_Cfg_Gps_FixBaseId, "300", WordAt(42224, 300)),
        Picked(CL_Msk_Cfg_Gps_Send_Base, 1, BitAt(42234, 6)),
        Picked(CL_Msk_Cfg_Gps_Auto, 1, BitAt(42233, 4)),
        Keyed(CL_Msk_Cfg_Gps_TimeMarker, "1:30", {{42231, 0xFF, 3}}),
        Keyed(CL_Msk_Cfg_Gps_IntervalTimer, "2:00", {{42232, 0xFF, 4}}),
        Picked(CL_Msk_Cfg_Gps_Send_Logoff, 1, BitAt(42234, 4)),
        Picked(CL_Msk_Cfg_Gps_Send_Status, 1, BitAt(42234, 3)),
        Picked(CL_Msk_Cfg_Gps_Send_Sdm, 1, BitAt(42234, 5)),
        Picked(CL_Msk_Cfg_Gps_Send_Emer, 1, BitAt(42234, 7)),
        Picked(CL_Msk_Cfg_Gps_Send_ManDown, 1, BitAt(42234, 2)),
        Picked(CL_Msk_Cfg_Gps_Sentence, 3, {{42233, 0x03, 3}}),
        Picked(CL_Msk_Cfg_Etc_PttEnableAtConnect, 1, BitAt(42235, 7)),
        Keyed(CL_Msk_Presl_Own_Id, "12", WordAt(41726, 12)),
        Keyed(CL_Msk_Presl_Common, "4095", WordAt(41728, 4095)),
        Keyed(CL_Msk_Presl_Sync, "1F2E", WordAt(41730, 0x1F2E)),
        Picked(CL_Msk_Presl_Country, 5, {{41732, 0xFF, 5}}),
        Keyed(CL_Msk_Presl_Call_Let, "0.25", {{41733, 0xFF, 25}}),
        Picked(CL_Msk_Presl_Ptt_Side, 2, {{41734, 0x0C, 0x08}}),
        // Digital mode.
        Keyed(CL_Dig_ProgMes_Busy, "BUSY", TextAt(44130, "BUSY", 8)),
        Keyed(CL_Dig_ProgMes_Standby, "WAIT", TextAt(44130 + 72, "WAIT", 8)),
        Picked(CL_Dig_Tim_TxWait, 5, {{44122, 0x0F, 5}}),
        Keyed(CL_Dig_Tim_Chk, "0.5", WordAt(44110, 500)),
        Keyed(CL_Dig_Tim_Free, "1.275", WordAt(44112, 1275)),
        Keyed(CL_Dig_Tim_Tac, "0", WordAt(44114, 0)),
        Keyed(CL_Dig_Tim_Breakin, "1.2", {{44116, 0xFF, 12}}),
        Keyed(CL_Dig_Tim_Wakeup, "16", {{44119, 0xFF, 16}}),
        Keyed(CL_Dig_Tim_ND, "8", {{44120, 0xFF, 8}}),
        Keyed(CL_Dig_Tim_NR, "4", {{44121, 0xFF, 4}}),
        Keyed(CL_Dig_Tim_L0Level, "-100", {{44118, 0xFF, 0x9C}}),
        Keyed(CL_Dig_Tim_L0Level, "-115", {{44118, 0xFF, 0x8D}}),
        // Keys and display.
        Picked(CL_KDisp_Key_Conv_RightUp, 65, {{35456, 0xFF, 65}}),
        Picked(CL_KDisp_Key_Conv_P3, 65, {{35463, 0xFF, 65}}),
        Picked(CL_KDisp_Key_CvLk_RightUp, 80, {{35464, 0xFF, 80}}),
        Picked(CL_KDisp_Key_CvLk_P3, 80, {{35471, 0xFF, 80}}),
        Picked(CL_KDisp_Key_Dig_RightUp, 86, {{35472, 0xFF, 86}}),
        Picked(CL_KDisp_Key_Dig_P3, 86, {{35479, 0xFF, 86}}),
        Picked(CL_KDisp_Key_Conv_Opf1, 69, {{35480, 0xFF, 69}, {40521, 0x80, 0}}),
        Picked(CL_KDisp_Key_Conv_Opf1, 65, {{35480, 0xFF, 65}, {40521, 0x80, 0x80}}),
        Picked(CL_KDisp_Key_CvLk_Opf1, 69, {{35481, 0xFF, 69}, {40521, 0x40, 0}}),
        Picked(CL_KDisp_Key_CvLk_Opf1, 32, {{35481, 0xFF, 32}, {40521, 0x40, 0x40}}),
        Picked(CL_KDisp_Tenkey_Select, 2, {{40510, 0x08, 0x08}, {40446, 0x10, 0}}),
        Picked(CL_KDisp_Tenkey_Select, 1, {{40510, 0x08, 0}, {40446, 0x10, 0x10}}),
        Picked(CL_KDisp_HangAct_Moni, 1, BitAt(40451, 7)),
        Picked(CL_KDisp_HangAct_Scan, 1, BitAt(40451, 5)),
        Picked(CL_KDisp_HangAct_PrioA, 1, BitAt(40451, 6)),
        Keyed(CL_KDisp_OpeningText, "HELLO", TextAt(41710, "HELLO", 8)),
        Picked(CL_KDisp_OpeningBeep, 2, {{40444, 0xC0, 0x80}}),
        Picked(CL_KDisp_RotarySel, 6, {{40449, 0x18, 0x18}}),
        Picked(CL_KDisp_RotarySel, 2, {{40449, 0x18, 0x08}}),
        Keyed(CL_KDisp_ScrollTimer, "1.5", {{42230, 0xFF, 15}}),
        Picked(CL_KDisp_RfPoSel, 1, BitAt(40449, 2)),
        Picked(CL_KDisp_MrCode, 2, {{40445, 0x03, 2}}),
        Picked(CL_KDisp_PwrSW, 1, BitAt(40448, 4)),
        Picked(CL_KDisp_PrioA_SwOn, 1, BitAt(40447, 1)),
        Picked(CL_KDisp_PrioA_ClearDown, 1, BitAt(40448, 7)),
        // Set mode: titles, values and the user's enable bits.
        Keyed(CL_TSetM_Backlight, "LAMP", TextAt(44258, "LAMP", 4)),
        Keyed(CL_TSetM_Psave, "SAVE", TextAt(44354, "SAVE", 4)),
        Keyed(CL_TSetI_OFF, "OFF", TextAt(44386, "OFF", 3)),
        Keyed(CL_TSetI_Both, "BTH", TextAt(44450, "BTH", 3)),
        Picked(CL_SetM_Backlight, 2, {{318, 0x0F, 2}}),
        Picked(CL_SetM_BeepOn, 1, BitAt(304, 7)),
        Picked(CL_SetM_BeepLev, 100, {{304, 0x4F, 0x40}}),
        Picked(CL_SetM_BeepLev, 7, {{304, 0x4F, 0x07}}),
        Keyed(CL_SetM_SqlLev, "200", {{305, 0xFF, 200}}),
        Picked(CL_SetM_AFMinLev, 1, {{306, 0xFF, 1}}),
        Picked(CL_SetM_MicGain, 2, {{307, 0xFF, 2}}),
        Picked(CL_SetM_BATVDisp, 1, BitAt(319, 6)),
        Picked(CL_SetM_SigMoni, 1, BitAt(319, 2)),
        Picked(CL_SetM_Ringer, 1, {{308, 0xFF, 1}}),
        Picked(CL_SetM_Ringer2, 1, {{310, 0xFF, 1}}),
        Keyed(CL_SetM_RingerTimer, "16", {{309, 0xFF, 16}}),
        Picked(CL_SetM_RingerLev, 7, {{311, 0x0F, 7}}),
        Picked(CL_SetM_CodeDisp, 1, BitAt(318, 4)),
        Picked(CL_SetM_Psave, 3, {{319, 0x03, 3}}),
        Picked(CL_SetM_LoneWorker, 1, BitAt(319, 3)),
    };
    // Cases run back to back over the same image. Each Check takes its own snapshot, so a case's
    // writes do not disturb the next one.
    for (const ByteCase& k : cases) {
        // For a typed case the trace shows the text followed by the unused row 0.
        SCOPED_TRACE(testing::Message() << "cell " << k.cellId << " " << (k.typed ? k.text : "row ") << k.row);
        // 0x5A alternates bits (01011010), which covers a field that is only partly set
        // beforehand.
        for (const int background : {0x00, 0xFF, 0x5A}) {
            SCOPED_TRACE(background);
            Check(k, background);
        }
    }
}

// One bit each of the two-byte enable field, counted from the top bit of its
// first byte.
TEST_F(CellImageBytes, UserEnableBitsOfTheSetModeItems)
{
    const std::pair<int, int> enables[] = {
        {CL_USetM_Backlight, 0}, {CL_USetM_BeepOn, 1},      {CL_USetM_BeepLev, 5},     {CL_USetM_SqlLev, 2},
        {CL_USetM_MicGain, 3},   {CL_USetM_BATVDisp, 4},    {CL_USetM_BERDisp, 6},     {CL_USetM_SigMoni, 7},
        {CL_USetM_Ringer, 8},    {CL_USetM_Ringer2, 12},    {CL_USetM_RingerTimer, 9}, {CL_USetM_RingerLev, 13},
        {CL_USetM_CodeDisp, 10}, {CL_USetM_Psave, 11},      {CL_USetM_LoneWorker, 14},
    };
    for (const auto& [cellId, bit] : enables) {
        SCOPED_TRACE(cellId);
        // CL_USetM_Ringer2 has bit 12, so it lands in byte 40428 + 12 / 8 = 40429 under mask 0x80
        // >> 4 = 0x08.
        const int address = 40428 + bit / 8;
        const int mask = 0x80 >> (bit % 8);
        for (const int background : {0x00, 0xFF, 0x5A}) {
            // Row 1 must set the bit and row 0 must clear it, on each background, so a stuck or
            // inverted bit fails one of the two.
            Check(Picked(cellId, 1, {{address, mask, mask}}), background);
            Check(Picked(cellId, 0, {{address, mask, 0}}), background);
        }
    }
}

// The cells of a memory channel row: a choice lands in the channel's record
// (22 bytes at 32640 + 22 x ch) or its extension (12 bytes at 38876 + 12 x ch),
// in exactly the bits of the field, by the record layout of the model type.
struct ChannelCase {
    int modelType;
    int cellId;
    bool typed;
    int row;  // or the typed text's number
    // Passed to Choose as the id of the parent's cell; FlexMark for some cells, Flex0 for the
    // rest.
    int dropDown;
    std::vector<Bits> expected;  // offsets: 0-21 record, 100-111 extension
};

TEST_F(CellImageBytes, ChannelCellsLandInTheirRecordBits)
{
    // Channel 1, not 0, so a wrong record stride moves the write away from the expected bytes.
    constexpr int kCh = 1;
    constexpr int R = 0;    // record byte
    // Offsets of 100 and up name extension bytes; the loop turns both kinds into image addresses.
    constexpr int E = 100;  // extension byte
    // Like BitAt, but on a record-relative offset.
    const auto bit = [](int at, int b) { return std::vector<Bits>{{at, 1 << b, 1 << b}}; };
    // CL_Mch_Moni_Pmr writes three extension bytes for one choice. Row 15 sets 0x30 of E + 2, 0x08
    // of E + 1 and 0x40 of E + 0, while row 9 gives 0x20, clears 0x08 and keeps 0x40. Paired rows
    // also show that the stored value need not be the row: CL_Mch_AutoResetPmr row 2 stores 0x01
    // and row 1 stores 0x02 under mask 0x03.
    const std::vector<ChannelCase> cases = {
        {0, CL_Mch_Inh, false, 1, Flex0, bit(R + 0, 7)},
        {0, CL_Mch_TxInh, false, 1, Flex0, bit(R + 4, 7)},
        {0, CL_Mch_Nar, false, 1, Flex0, bit(R + 20, 6)},
        {0, CL_Mch_Sql_Tight, false, 1, Flex0, bit(E + 1, 2)},
        {0, CL_Mch_Compander, false, 1, Flex0, bit(E + 3, 4)},
        {0, CL_Mch_Tot, false, 1, Flex0, bit(E + 0, 4)},
        {0, CL_Mch_RfPo, false, 2, Flex0, {{E + 0, 0x03, 0x02}}},
        {0, CL_Mch_PwrSave, false, 1, Flex0, bit(E + 0, 7)},
        {0, CL_Mch_Lockout, false, 2, Flex0, {{E + 0, 0x0C, 0x08}}},
        {0, CL_Mch_Scan_Inc, false, 1, Flex0, bit(E + 1, 1)},
        {0, CL_Mch_Scan_List, false, 3, Flex0, {{R + 21, 0xFF, 3}}},
        {0, CL_Mch_Scan_ListSel, false, 1, Flex0, bit(E + 0, 5)},
        {0, CL_Mch_AutoChScan, false, 1, Flex0, bit(E + 3, 0)},
        {0, CL_Mch_AutoReset, false, 1, Flex0, bit(E + 2, 1)},
        {0, CL_Mch_SigType_Log_Lmr, false, 1, Flex0, {{E + 3, 0x80, 0x80}, {E + 4, 0x20, 0}}},
        {0, CL_Mch_SigType_Log_Lmr, false, 2, Flex0, {{E + 3, 0x80, 0}, {E + 4, 0x20, 0x20}}},
        {0, CL_Mch_SigType_Emg_Lmr, false, 1, Flex0, {{E + 4, 0xC0, 0x40}}},
        {0, CL_Mch_SigType_Emg_Lmr, false, 2, Flex0, {{E + 4, 0xC0, 0x80}}},
        {0, CL_Mch_SigType_Dec_Lmr, false, 2, Flex0, bit(E + 4, 4)},
        {0, CL_Mch_CH_Mute, false, 1, FlexMark, bit(E + 1, 0)},
        {0, CL_Mch_2Tone, false, 7, Flex0, {{E + 8, 0x7F, 7}}},
        {0, CL_Mch_Log, false, 5, Flex0, {{E + 1, 0xF0, 0x50}}},
        {0, CL_Mch_Log_Msk, false, 1, Flex0, bit(E + 3, 7)},
        {0, CL_Mch_Mdc_On, false, 1, Flex0, bit(E + 4, 5)},
        {0, CL_Mch_Mdc_System, false, 3, Flex0, {{E + 4, 0x0F, 3}}},
        {0, CL_Mch_Scrm_On, false, 3, Flex0, {{E + 3, 0x60, 0x60}}},
        {0, CL_Mch_Scrm_Code, true, 200, Flex0, {{E + 5, 0xFF, 200}}},
        {1, CL_Mch_Moni_Pmr, false, 15, FlexMark, {{E + 2, 0x30, 0x30}, {E + 1, 0x08, 0x08}, {E + 0, 0x40, 0x40}}},
        {1, CL_Mch_Moni_Pmr, false, 9, FlexMark, {{E + 2, 0x30, 0x20}, {E + 1, 0x08, 0}, {E + 0, 0x40, 0x40}}},
        {1, CL_Mch_Sel_Pmr, false, 2, FlexMark, {{E + 2, 0xC0, 0x80}}},
        {1, CL_Mch_Call_Pmr, false, 1, FlexMark, bit(E + 2, 3)},
        {1, CL_Mch_PTT_Pmr, false, 1, FlexMark, bit(E + 2, 2)},
        {1, CL_Mch_AutoResetPmr, false, 2, Flex0, {{E + 2, 0x03, 0x01}}},
        {1, CL_Mch_AutoResetPmr, false, 1, Flex0, {{E + 2, 0x03, 0x02}}},
        {1, CL_Mch_Form_Pmr, false, 5, Flex0, {{E + 6, 0x0F, 5}}},
        {1, CL_Mch_Pos_Pmr, false, 2, Flex0, {{E + 6, 0xC0, 0x80}}},
        {1, CL_Mch_Rpt_C_Pmr, false, 12, Flex0, {{E + 7, 0x7F, 12}}},
        {1, CL_Mch_Rpt_L_Pmr, false, 1, Flex0, bit(E + 7, 7)},
        {1, CL_Mch_Stn_C_Pmr, false, 12, Flex0, {{E + 8, 0x7F, 12}}},
        {1, CL_Mch_Stn_L_Pmr, false, 1, Flex0, bit(E + 8, 7)},
        {1, CL_Mch_Id_C_Pmr, false, 12, Flex0, {{E + 9, 0x7F, 12}}},
        {1, CL_Mch_Id_L_Pmr, false, 1, Flex0, bit(E + 9, 7)},
        {2, CL_Mch_Msk_Sig, false, 1, Flex0, bit(E + 3, 3)},
        {2, CL_Mch_Msk_SendStatus, false, 1, FlexMark, bit(E + 3, 1)},
        // Bits 0-2 of the signalling byte go back into a Qros channel's record only.
        {1, CL_Mch_Msk_Rpt, true, 5, Flex0, {{E + 7, 0x7F, 5}}},
        {1, CL_Mch_Msk_Stn, false, 9, Flex0, {{E + 8, 0x7F, 9}}},
        {1, CL_Mch_Lockout_Pmr, false, 1, Flex0, {{E + 0, 0x0C, 0x04}}},
        {1, CL_Mch_Scrm_Code_Pmr, true, 7, Flex0, {{E + 5, 0xFF, 7}}},
    };
    // Cases share the fixture image, so each one re-sets the model type, the banks and the bytes
    // below instead of starting from a clean image.
    for (const ChannelCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "model " << k.modelType << " cell " << k.cellId << " value " << k.row);
        env.modelType = k.modelType;
        Banks({3});
        askBank = 0;
        SetByte(40520, 0x04);  // channels carry a scan list
        std::vector<Bits> expected;
        for (const Bits& b : k.expected) {
            // For channel 1, E + 4 becomes 38876 + 12 + 4 = 38892 and R + 20 becomes 32640 + 22 +
            // 20 = 32682.
            const int at = b.address >= E ? 38876 + 12 * kCh + b.address - E : 32640 + 22 * kCh + b.address;
            expected.push_back({at, b.mask, b.value});
        }
        // Only the all-clear and all-set backgrounds here; both still force setting and clearing.
        for (const int background : {0x00, 0xFF}) {
            SCOPED_TRACE(background);
            for (const Bits& b : expected) {
                SetByte(b.address, (Byte(b.address) & ~b.mask) | (background & b.mask));
            }
            // The frequency keeps the channel in use whatever the background.
            SetLabel(kCh, 2);
            // The snapshot is taken after the background and the label, so neither counts as a
            // change made by the request.
            std::vector<uint8_t> before(static_cast<size_t>(image.Size()));
            image.ReadBlock(0, before.data(), image.Size());
            if (k.typed) {
                // A typed case sends row as decimal text, so CL_Mch_Scrm_Code types 200 and
                // expects byte 200 at E + 5.
                Typed(k.cellId, std::to_string(k.row), kCh, CT_Mch);
            } else {
                Choose(k.cellId, k.row, kCh, CT_Mch, k.dropDown);
            }
            std::set<int> owned;
            // The same two per-byte checks as in Check, on the translated addresses.
            for (const Bits& b : expected) {
                owned.insert(b.address);
                EXPECT_EQ(Byte(b.address) & b.mask, b.value) << "byte " << b.address;
                EXPECT_EQ(Byte(b.address) & ~b.mask, before[static_cast<size_t>(b.address)] & ~b.mask)
                    << "bits of byte " << b.address << " that belong to others";
            }
            // A whole-image scan as in Check, without the old and new values in the message.
            for (int a = 0; a < image.Size(); ++a) {
                if (owned.count(a) == 0 && Byte(a) != before[static_cast<size_t>(a)]) {
                    ADD_FAILURE() << "byte " << a << " changed";
                }
            }
        }
    }
}

// The record cells of the Qros identity groups, call list, status and short
// texts, and the digital status messages, each on a record other than the
// first so that a wrong stride shows.
struct RecordCase {
    int category;
    int index;
    // Run through Check with index and category, so the record is read and stored before the
    // snapshot.
    ByteCase request;
};

TEST_F(CellImageBytes, RecordCellsLandInTheirRecordsBytes)
{
    // Record strides follow from the offsets: identity groups take 16 bytes (index 2 at +32). Call
    // list texts take 10 bytes (index 3 at +30), with addresses in a separate 4-byte table (+12).
    // Qros status records take 12 bytes, with received and sent texts in separate tables, and
    // digital status records take 20 bytes (index 4 at +80). The call list address is typed as
    // hex, 1234 giving 0x1234, while the identity group address 1234 is decimal.
    // CL_Msk_CallList_Sel is inverted: row 1 clears 0x10 and row 0 sets it.
    const std::vector<RecordCase> cases = {
        {CT_MSK_IdGroup, 2, Keyed(CL_Msk_IdGroup_Adr, "1234", WordAt(41736 + 32, 1234))},
        {CT_MSK_IdGroup, 2, Keyed(CL_Msk_IdGroup_Text, "GROUP", TextAt(41736 + 32 + 2, "GROUP", 8))},
        {CT_MSK_IdGroup, 2, Picked(CL_Msk_IdGroup_Alert, 5, {{41736 + 32 + 12, 0x07, 5}})},
        {CT_MSK_IdGroup, 2, Picked(CL_Msk_IdGroup_SFunc, 1, BitAt(41736 + 32 + 12, 3))},
        {CT_MSK_IdGroup, 2, Picked(CL_Msk_IdGroup_Bell, 2, {{41736 + 32 + 13, 0x03, 2}})},
        {CT_MSK_CallList, 3, Keyed(CL_Msk_CallList_Adr, "1234", WordAt(35792 + 12, 0x1234))},
        {CT_MSK_CallList, 3, Keyed(CL_Msk_CallList_Text, "CALL", TextAt(41878 + 30, "CALL", 8))},
        {CT_MSK_CallList, 3, Picked(CL_Msk_CallList_Update, 1, BitAt(41878 + 30 + 8, 0))},
        {CT_MSK_CallList, 3, Picked(CL_Msk_CallList_Sel, 1, {{41878 + 30 + 9, 0x10, 0}})},
        {CT_MSK_CallList, 3, Picked(CL_Msk_CallList_Sel, 0, {{41878 + 30 + 9, 0x10, 0x10}})},
        {CT_MSK_Msg_Status, 2, Picked(CL_Msk_Msg_Status_Beep, 5, {{42526 + 24 + 8, 0x0F, 5}})},
        {CT_MSK_Msg_Status, 2, Picked(CL_Msk_Msg_Status_SFunc, 1, BitAt(42526 + 24 + 8, 6))},
        {CT_MSK_Msg_Status, 2, Picked(CL_Msk_Msg_Status_Auto, 1, BitAt(42526 + 24 + 8, 7))},
        {CT_MSK_Msg_Status, 2, Keyed(CL_Msk_Msg_Status_Text_Rx, "RX", TextAt(42526 + 24, "RX", 8))},
        {CT_MSK_Msg_Status, 2, Keyed(CL_Msk_Msg_Status_Text_Tx, "TX", TextAt(42238 + 24, "TX", 8))},
        {CT_MSK_Msg_Status, 2, Picked(CL_Msk_Msg_Status_Rriority, 1, BitAt(42238 + 24 + 8, 0))},
        {CT_MSK_Msg_Status, 2, Picked(CL_Msk_Msg_Status_Selection, 1, BitAt(42238 + 24 + 8, 1))},
        {CT_MSK_Msg_ShortTxt, 1, Keyed(CL_Msk_Msg_ShortTxtTxMsg_1, "SHORT", TextAt(35920 + 8, "SHORT", 8))},
        {CT_MSK_Msg_ShortTxt, 1, Picked(CL_Msk_Msg_ShortTxtTxMsg_Sel, 1, BitAt(42814 + 2, 1))},
        {CT_Dig_Msg_Status, 4, Keyed(CL_Dig_Msg_Status_Text_Rx, "RECEIVE", TextAt(43470 + 80, "RECEIVE", 16))},
        {CT_Dig_Msg_Status, 4, Picked(CL_Dig_Msg_Status_Beep, 6, {{43470 + 80 + 16, 0x0F, 6}})},
        {CT_Dig_Msg_Status, 4, Keyed(CL_Dig_Msg_Status_Text_Tx, "SEND", TextAt(42830 + 80, "SEND", 16))},
        {CT_Dig_Msg_Status, 4, Picked(CL_Dig_Msg_Status_Selection, 1, BitAt(42830 + 80 + 16, 1))},
    };
    for (const RecordCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << k.request.cellId << " record " << k.index);
        // Two backgrounds per record case, with Check re-reading and storing the record each time.
        for (const int background : {0x00, 0xFF}) {
            SCOPED_TRACE(background);
            Check(k.request, background, k.index, k.category);
        }
    }
}

// Cells 0-445 that answer with a handler of their own; the others show the
// placeholder text (or, for a few, nothing at all).
TEST_F(CellImageBytes, CellsWithoutAnEntryInTheLowerGroups)
{
    // The listed ids plus the inclusive spans below; for example, {37, 41} adds 37 through 41.
    std::set<int> placeholders = {7,   44,  45,  54,  57,  80,  87,  88,  102, 184, 190, 191, 192,
                                  209, 217, 218, 221, 252, 257, 260, 261, 267, 271, 316, 317, 332,
                                  333, 366, 376, 380, 381, 396, 401, 417, 421, 422};
    const std::pair<int, int> spans[] = {{37, 41},   {62, 78},   {225, 242}, {319, 323}, {335, 339},
                                         {348, 355}, {368, 372}, {383, 385}, {403, 405}, {424, 426}};
    for (const auto& [first, last] : spans) {
        for (int id = first; id <= last; ++id) {
            placeholders.insert(id);
        }
    }
    const indCellTable& table = indCellTable::Standard();
    // CL_Null is checked apart from the loop, which starts at 1.
    EXPECT_FALSE(table.Handles(CL_Null));
    for (int id = 1; id <= 445; ++id) {
        // Handles must be true exactly for the ids outside the placeholder set, so adding or
        // removing a handler in the table fails here until the set changes with it.
        EXPECT_EQ(table.Handles(id), placeholders.count(id) == 0) << id;
        if (placeholders.count(id) != 0) {
            // Each placeholder renders as its id followed by *Yet*, for example 7 *Yet*.
            EXPECT_EQ(Render(id), std::to_string(id) + " *Yet*");
        }
    }
}

}  // namespace
