/*
 * Checks the table that maps cell identifiers and categories to their spelled names and back, plus
 * the record kind chosen for each category and model type. CellNameOf and CategoryNameOf go from
 * number to name, and CellIndexOf and CategoryIndexOf go back. A CellVocabulary instance loads its
 * cell half and its category half on the first lookup of each. Pinned rows, prefix groups that
 * must tile 0-974, full round trips and fatal lookups of unknown names together fix both the
 * numbering and the exact spelling.
 */
#include "model/CellVocabulary.h"

#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One row ties a number, its exact spelling and the enum constant together, so the test can check
// that all three agree in both directions.
struct Pin {
    int id;
    const char* name;
    int constant;
};

// The first and last identifier of every run of 25, plus the names with unusual
// spellings that layouts rely on exactly.
const Pin kPins[] = {
    {0, "CL_Null", CL_Null}, {24, "CL_Menu_View_ToolBar", CL_Menu_View_ToolBar},
    {25, "CL_Menu_Port_Com", CL_Menu_Port_Com}, {33, "CL_Model_QrosPmr", CL_Model_QrosPmr},
    {49, "CL_Check_Msk_Config", CL_Check_Msk_Config}, {50, "CL_Check_Common_Mdc_SelfID", CL_Check_Common_Mdc_SelfID},
    {74, "CL_EeDebugWin_B", CL_EeDebugWin_B}, {75, "CL_EeDebugWin_C", CL_EeDebugWin_C},
    {90, "CL_Bank_Corvalink", CL_Bank_Corvalink}, {95, "CL_Mch_Corvalink", CL_Mch_Corvalink},
    {99, "CL_Mch_UsedCHs", CL_Mch_UsedCHs}, {100, "CL_Mch_UsedCHs_Total", CL_Mch_UsedCHs_Total},
    {124, "CL_Mch_Scan_List", CL_Mch_Scan_List}, {125, "CL_Mch_Scan_ListSel", CL_Mch_Scan_ListSel},
    {149, "CL_Mch_CTone_T_Pmr", CL_Mch_CTone_T_Pmr}, {150, "CL_Mch_Text_Pmr", CL_Mch_Text_Pmr},
    {174, "CL_Mch_Stn_C_Pmr", CL_Mch_Stn_C_Pmr}, {175, "CL_Mch_Stn_L_Pmr", CL_Mch_Stn_L_Pmr},
    {199, "CL_Msk_IdGroup_Text", CL_Msk_IdGroup_Text}, {200, "CL_Msk_IdGroup_Alert", CL_Msk_IdGroup_Alert},
    {224, "CL_Msk_TimingErr_TAC", CL_Msk_TimingErr_TAC}, {225, "CL_Msk_TimingErr_TOF", CL_Msk_TimingErr_TOF},
    {249, "CL_Msk_Cfg_Enc_PttSideTone", CL_Msk_Cfg_Enc_PttSideTone}, {250, "CL_Msk_Cfg_Dec_BeepRepeatTimer", CL_Msk_Cfg_Dec_BeepRepeatTimer},
    {274, "CL_Msk_Cfg_Gps_Sentence", CL_Msk_Cfg_Gps_Sentence}, {275, "CL_Msk_Cfg_Etc_PttEnableAtConnect", CL_Msk_Cfg_Etc_PttEnableAtConnect},
    {299, "CL_Dig_Tim_TxWait", CL_Dig_Tim_TxWait}, {300, "CL_Dig_Tim_Chk", CL_Dig_Tim_Chk},
    {324, "CL_KDisp_Key_CvLk_RightUp", CL_KDisp_Key_CvLk_RightUp}, {325, "CL_KDisp_Key_CvLk_RightDn", CL_KDisp_Key_CvLk_RightDn},
    {339, "CL_KDisp_Key_CvLk_MicB", CL_KDisp_Key_CvLk_MicB}, {349, "CL_KDisp_Key_Dig_Opf0", CL_KDisp_Key_Dig_Opf0},
    {350, "CL_KDisp_Key_Dig_Opf1", CL_KDisp_Key_Dig_Opf1}, {374, "CL_KDisp_PrioA_ClearDown", CL_KDisp_PrioA_ClearDown},
    {375, "CL_TSetM_Backlight", CL_TSetM_Backlight}, {399, "CL_SetM_SqlLev", CL_SetM_SqlLev},
    {400, "CL_SetM_AFMinLev", CL_SetM_AFMinLev}, {424, "CL_USetM_VoxGain", CL_USetM_VoxGain},
    {425, "CL_USetM_VoxDelay", CL_USetM_VoxDelay}, {449, "CL_Comm_IniSetModeAccess", CL_Comm_IniSetModeAccess},
    {450, "CL_Comm_KeyChgModeAccess", CL_Comm_KeyChgModeAccess}, {474, "CL_Comm_RS232C_SPPED", CL_Comm_RS232C_SPPED},
    {475, "CL_Comm_RS232C_Mode", CL_Comm_RS232C_Mode}, {499, "CL_Comm_LowBatt2_TX_End", CL_Comm_LowBatt2_TX_End},
    {500, "CL_Comm_LowBatt1", CL_Comm_LowBatt1}, {502, "CL_Comm_Vellring_Beep", CL_Comm_Vellring_Beep},
    {503, "CL_Comm_Vellring_BeepTimer", CL_Comm_Vellring_BeepTimer}, {524, "CL_Emer_LoneWorker_Timeout", CL_Emer_LoneWorker_Timeout},
    {525, "CL_Emer_LoneWorker_PreAlarm", CL_Emer_LoneWorker_PreAlarm}, {549, "CL_Exp_PSaveStartTimer_1", CL_Exp_PSaveStartTimer_1},
    {550, "CL_Exp_PSaveStartTimer_2", CL_Exp_PSaveStartTimer_2}, {574, "CL_CTone_TX", CL_CTone_TX},
    {575, "CL_ScanList_ScanMode", CL_ScanList_ScanMode}, {599, "CL_ScanComm_TalkBackTimerBeep", CL_ScanComm_TalkBackTimerBeep},
    {600, "CL_ScanComm_ModeType_Sel", CL_ScanComm_ModeType_Sel}, {624, "CL_5TRx_RxCode", CL_5TRx_RxCode},
    {625, "CL_5TRx_Text", CL_5TRx_Text}, {649, "CL_5TTx_AbcAud", CL_5TTx_AbcAud},
    {650, "CL_5TTx_Sel", CL_5TTx_Sel}, {674, "CL_UTone_Encode", CL_UTone_Encode},
    {675, "CL_UTone_Auto", CL_UTone_Auto}, {699, "CL_Maker_ON_Timer3", CL_Maker_ON_Timer3},
    {700, "CL_Maker_MchPitch", CL_Maker_MchPitch}, {724, "CL_Maker_Liion_Dry_Low2", CL_Maker_Liion_Dry_Low2},
    {725, "CL_Maker_Liion_Normal_DispNormal", CL_Maker_Liion_Normal_DispNormal}, {749, "CL_Maker_mLTNC0", CL_Maker_mLTNC0},
    {750, "CL_Maker_mLTNC1", CL_Maker_mLTNC1}, {774, "CL_Maker_mBALV0", CL_Maker_mBALV0},
    {775, "CL_Maker_mBALV1", CL_Maker_mBALV1}, {799, "CL_Maker_mPOWB4", CL_Maker_mPOWB4},
    {800, "CL_Maker_mPOWB5", CL_Maker_mPOWB5}, {824, "CL_Model_MdcLmr", CL_Model_MdcLmr},
    {825, "CL_Model_MdcPmr", CL_Model_MdcPmr}, {849, "CL_Mdc_SelCall_Disp_Time", CL_Mdc_SelCall_Disp_Time},
    {850, "CL_Mdc_CallAlert_Rx", CL_Mdc_CallAlert_Rx}, {874, "CL_Mdc_Emg_Beep_Time", CL_Mdc_Emg_Beep_Time},
    {875, "CL_Mdc_Emg_Disp_Time", CL_Mdc_Emg_Disp_Time}, {899, "CL_Mdc_RadioChk_Disp_Time", CL_Mdc_RadioChk_Disp_Time},
    {900, "CL_Mdc_System_List_Status", CL_Mdc_System_List_Status}, {924, "CL_Mdc_Alias2_Text", CL_Mdc_Alias2_Text},
    {925, "CL_Mdc_Alias3_Strip", CL_Mdc_Alias3_Strip}, {949, "CL_Mdc_Msg_RX", CL_Mdc_Msg_RX},
    {950, "CL_Mdc_Msg_TX", CL_Mdc_Msg_TX}, {974, "CL_Check_MDC_Status", CL_Check_MDC_Status},
};

// An inclusive range of identifiers whose names must each start with one of the prefixes. Each
// group must start one past where the previous group ended.
struct Group {
    int first;
    int last;
    std::vector<std::string> prefixes;
};

// The dispatcher's groups, in identifier order; together they cover 0-974.
const std::vector<Group> kGroups = {
    {0, 0, {"CL_Null"}},
    {1, 13, {"Flex"}},
    {14, 41, {"CL_Menu_", "CL_Model_", "CL_Help_"}},
    {42, 42, {"CallSheet"}},
    {43, 51, {"CL_Check_"}},
    {52, 61, {"CL_CloneInfo_"}},
    {62, 78, {"CL_EeDebugWin_"}},
    {79, 88, {"CL_PMenu_"}},
    {89, 105, {"CL_Bank_", "CL_Mch_Bank", "CL_Mch_Corvalink", "CL_Mch_UsedCHs", "CL_FBits", "CL_Misc_"}},
    {106, 192, {"CL_Mch_"}},
    {193, 281, {"CL_Msk_"}},
    {282, 307, {"CL_Dig_"}},
    {308, 374, {"CL_KDisp_"}},
    {375, 445, {"CL_TSetM_", "CL_SetM_", "CL_USetM_", "CL_TSetI_"}},
    {446, 523, {"CL_Comm_"}},
    {524, 538, {"CL_Emer_"}},
    {539, 563, {"CL_Exp_"}},
    {564, 564, {"CL_CEdit"}},
    {565, 572, {"CL_Dtmf_"}},
    {573, 574, {"CL_CTone_"}},
    {575, 600, {"CL_ScanList_", "CL_ScanComm_"}},
    {601, 673, {"CL_2T", "CL_5T", "CL_Select_"}},
    {674, 680, {"CL_UTone_"}},
    {681, 823, {"CL_Maker_"}},
    {824, 827, {"CL_Model_Mdc"}},
    {828, 973, {"CL_Mdc_"}},
    {974, 974, {"CL_Check_"}},
};

// Stringizing the argument makes each row's name and constant come from the same token, so the two
// cannot drift apart.
#define CATEGORY(x) {x, #x}
const std::pair<int, const char*> kCategories[] = {
    CATEGORY(CT_Null),           CATEGORY(CT_PopupMenu),       CATEGORY(CT_Mch),
    CATEGORY(CT_Mch_Check),      CATEGORY(CT_CEdit),           CATEGORY(CT_DTMF),
    CATEGORY(CT_Scan),           CATEGORY(CT_CTone),           CATEGORY(CT_RX_Code),
    CATEGORY(CT_TX_Code),        CATEGORY(CT_2Tone_Code),      CATEGORY(CT_2ToneTX_Common),
    CATEGORY(CT_UserTone),       CATEGORY(CT_BankOp),          CATEGORY(CT_MSK_AdrRange),
    CATEGORY(CT_MSK_IdGroup),    CATEGORY(CT_MSK_CallList),    CATEGORY(CT_MSK_Msg_Status),
    CATEGORY(CT_MSK_Msg_ShortTxt), CATEGORY(CT_MSK_TimingErr), CATEGORY(CT_MSK_Cfg),
    CATEGORY(CT_Dig_Msg_Status), CATEGORY(CT_MDC_Alias),
};
#undef CATEGORY

// substr clamps to the name's length, so a name shorter than a prefix never matches it, and an
// empty prefix list matches nothing.
bool StartsWithAny(std::string_view name, const std::vector<std::string>& prefixes)
{
    for (const auto& p : prefixes) {
        if (name.substr(0, p.size()) == p) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(CellVocabulary, CountsAndUniqueness)
{
    // Each sentinel equals its count, one past the last valid number: kNoCell is 975 while the
    // last cell is 974.
    static_assert(kCellCount == 975 && kNoCell == 975);
    static_assert(kCategoryCount == 23 && kNoCategory == 23);
    std::set<std::string> cells;
    for (int id = 0; id < kCellCount; ++id) {
        ASSERT_FALSE(CellNameOf(id).empty()) << id;
        cells.insert(std::string(CellNameOf(id)));
    }
    // Every name goes into a set, and 975 entries means no two identifiers share a spelling.
    EXPECT_EQ(cells.size(), 975u);
    std::set<std::string> categories;
    for (int c = 0; c < kCategoryCount; ++c) {
        categories.insert(std::string(CategoryNameOf(c)));
        EXPECT_EQ(cells.count(std::string(CategoryNameOf(c))), 0u) << "name sets must be disjoint";
    }
    EXPECT_EQ(categories.size(), 23u);
}

TEST(CellVocabulary, PinnedIdentifiersMatchNamesAndConstants)
{
    // Pinning the row count makes a deleted row fail here instead of silently shrinking the
    // coverage.
    ASSERT_EQ(std::size(kPins), 84u);
    for (const auto& pin : kPins) {
        EXPECT_EQ(CellNameOf(pin.id), pin.name);
        EXPECT_EQ(pin.constant, pin.id) << pin.name;
        EXPECT_EQ(CellIndexOf(pin.name), pin.id);
    }
    for (const auto& [index, name] : kCategories) {
        EXPECT_EQ(CategoryNameOf(index), name);
        EXPECT_EQ(CategoryIndexOf(name), index);
    }
}

TEST(CellVocabulary, GroupsTileTheIdentifiersInOrder)
{
    int next = 0;
    for (const auto& g : kGroups) {
        // ASSERT rather than EXPECT: once one group starts at the wrong number every later group
        // is misplaced, so the test stops at the first gap or overlap.
        ASSERT_EQ(g.first, next) << "gap or overlap before " << g.first;
        for (int id = g.first; id <= g.last; ++id) {
            EXPECT_TRUE(StartsWithAny(CellNameOf(id), g.prefixes)) << id << " " << CellNameOf(id);
        }
        next = g.last + 1;
    }
    // After the last group, next must be exactly kCellCount, so a missing tail of identifiers also
    // fails.
    EXPECT_EQ(next, kCellCount);
}

TEST(CellVocabulary, EveryNameLooksUpToItsOwnNumber)
{
    for (int id = 0; id < kCellCount; ++id) {
        // The round trip covers every identifier, not only the pinned ones; for example,
        // CellNameOf(974) must look up back to 974.
        ASSERT_EQ(CellIndexOf(CellNameOf(id)), id);
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        ASSERT_EQ(CategoryIndexOf(CategoryNameOf(c)), c);
    }
}

TEST(CellVocabulary, OutsideTheRangesIsEmptyOrNone)
{
    CellVocabulary v;
    // An empty name yields the sentinel, and the EntryCount check below shows that no half was
    // loaded to get it.
    EXPECT_EQ(v.CellIndexOf(""), kNoCell);
    EXPECT_EQ(v.CategoryIndexOf(""), kNoCategory);
    EXPECT_EQ(v.EntryCount(), 0) << "the empty name must not load the table";
    // Out-of-range numbers on either side, including the sentinel 975 itself, give an empty name
    // rather than failing.
    for (int id : {-1, 975, 100000}) {
        EXPECT_TRUE(CellNameOf(id).empty()) << id;
    }
    // 23 is kNoCategory, so the category sentinel also has no name.
    for (int c : {-1, 23}) {
        EXPECT_TRUE(CategoryNameOf(c).empty()) << c;
    }
}

TEST(CellVocabulary, HalvesLoadLazilyAndIndependently)
{
    CellVocabulary v;
    // The first cell lookup loads only the cell half: 975 entries, with categories still unloaded.
    EXPECT_EQ(v.CellIndexOf("CL_Mch_FreqR"), CL_Mch_FreqR);
    EXPECT_TRUE(v.CellsLoaded());
    EXPECT_FALSE(v.CategoriesLoaded());
    EXPECT_EQ(v.EntryCount(), 975);
    for (const auto& [index, name] : kCategories) {
        EXPECT_EQ(v.CategoryIndexOf(name), index);
    }
    EXPECT_TRUE(v.CategoriesLoaded());
    // Loading the category half adds its 23 entries, 975 + 23 = 998, and a later cell lookup must
    // not load the cells a second time.
    EXPECT_EQ(v.EntryCount(), 975 + 23);
    EXPECT_EQ(v.CellIndexOf("CL_Check_MDC_Status"), 974);
    EXPECT_EQ(v.EntryCount(), 975 + 23) << "a half is loaded once";
}

TEST(CellVocabulary, UnknownNamesAreFatalWithTheName)
{
    CellVocabulary v;
    // Both halves are loaded first, so the failures below are lookups in filled tables.
    v.CellIndexOf("CL_Null");
    v.CategoryIndexOf("CT_Null");
    // Lookups are exact: a wrong suffix, lower case or a trailing space each fail. The message
    // quotes the name as given, on its own line.
    EXPECT_FATAL(v.CellIndexOf("CL_Nope"), "Cannot use the specified cell.\n'CL_Nope'");
    EXPECT_FATAL(v.CellIndexOf("cl_null"), "Cannot use the specified cell.\n'cl_null'");
    EXPECT_FATAL(v.CategoryIndexOf("CT_Mch "), "Cannot use the specified category.\n'CT_Mch '");
    // Both sets share one hash: a name of the other set must not pass.
    EXPECT_FATAL(v.CategoryIndexOf("CL_Mch_FreqR"), "Cannot use the specified category.\n'CL_Mch_FreqR'");
    EXPECT_FATAL(v.CellIndexOf("CT_Scan"), "Cannot use the specified cell.\n'CT_Scan'");
}

TEST(CellVocabulary, RecordKindByCategoryAndModelType)
{
    // One entry for each category 0-23, where 23 is kNoCategory and still gives 0. A value of -1
    // marks categories 2 and 3, whose kind depends on the model type.
    const int expected[24] = {0, 0, -1, -1, 5, 6, 7, 8, 9, 10, 12, 13, 11, 14, 0, 15, 16, 17, 18, 0, 0, 19, 20, 0};
    for (int c = 0; c <= 23; ++c) {
        for (int model = -1; model <= 4; ++model) {
            int want = expected[c];
            if (want < 0) {
                // For those two categories the kind is the model type plus one for types 0-3 and 0
                // otherwise. For example, category 2 with model 3 gives 4, and with model 4 or -1
                // it gives 0.
                want = model >= 0 && model <= 3 ? model + 1 : 0;
            }
            EXPECT_EQ(RecordKindOf(c, model), want) << "category " << c << " model " << model;
        }
    }
    // Categories past the sentinel or below zero are fatal, and the message carries the number in
    // parentheses.
    EXPECT_FATAL(RecordKindOf(24, 0), "Unknown Cell Category. (24)");
    EXPECT_FATAL(RecordKindOf(-1, 0), "Unknown Cell Category. (-1)");
}
