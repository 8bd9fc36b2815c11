#include "model/ReadOnlyCells.h"

#include "core/cmcEeprom.h"
#include "model/CellId.h"
#include "model/ImageBits.h"
#include "model/UserToneBytes.h"
#include "model/indCellRequest.h"

namespace readonly {

namespace {

using Condition = bool (*)(const indCellRequest& r);

bool Always(const indCellRequest&)
{
    return true;
}

bool OlderLevel(const indCellRequest& r)
{
    return !NewerRadioLevel(r.Image());
}

bool LandMobileLayout(const indCellRequest& r)
{
    return r.modelType == 0 || r.modelType == 3;
}

bool OlderLevelLandMobile(const indCellRequest& r)
{
    return OlderLevel(r) && LandMobileLayout(r);
}

bool NotQros(const indCellRequest& r)
{
    return r.modelType != 2;
}

bool NotDigital(const indCellRequest& r)
{
    return r.modelType != 3;
}

// A channel row that holds a channel: the empty rows take a first key or
// text as the start of a new channel, whatever cell it is typed in.
bool ChannelRow(const indCellRequest& r)
{
    return r.record.used && !r.beyondBank;
}

bool DigitalChannelRow(const indCellRequest& r)
{
    return r.modelType == 3 && ChannelRow(r);
}

bool UserToneOverOtherCell(const indCellRequest& r)
{
    return UserToneCellShared(r.cellId, r.index, r.modelType);
}

bool FirstRow(const indCellRequest& r)
{
    return r.index == 0;
}

// While the low-battery pairs keep no copies of their own, the save makes the
// switches, the end-of-transmit bits and the periods again from the radio's
// hidden pair.
bool LowBatteryDerived(const indCellRequest& r)
{
    return !GetBit(r.Image(), addr::kLowBatteryOwnCopies);
}

struct Rule {
    int first;  // cell identifiers first..last
    int last;
    Condition applies;
    const char* reason;  // overlay entry
};

constexpr char kModelDefault[] = "GI_AppMess_ReadOnly_ModelDefault";
constexpr char kFixed[] = "GI_AppMess_ReadOnly_Fixed";
constexpr char kOlderRadio[] = "GI_AppMess_ReadOnly_OlderRadio";
constexpr char kFollowsSetMode[] = "GI_AppMess_ReadOnly_FollowsSetMode";
constexpr char kFollowsRepeat[] = "GI_AppMess_ReadOnly_FollowsRepeat";
constexpr char kFollowsKeyCode[] = "GI_AppMess_ReadOnly_FollowsKeyCode";
constexpr char kOtherCellsBytes[] = "GI_AppMess_ReadOnly_OtherCellsBytes";
constexpr char kFollowsRxTone[] = "GI_AppMess_ReadOnly_FollowsRxTone";
constexpr char kFollowsFrequency[] = "GI_AppMess_ReadOnly_FollowsFrequency";
constexpr char kNoSetting[] = "GI_AppMess_ReadOnly_NoSetting";

// What the save puts back, cell by cell. The bytes stay as they are in the
// image; only input is refused.
constexpr Rule kRules[] = {
    // Places that hold no setting of their own: they show "----".
    {CL_TSetM_BERDisp, CL_TSetM_BERDisp, Always, kNoSetting},
    {CL_SetM_BERDisp, CL_SetM_BERDisp, Always, kNoSetting},
    {CL_5TRx_RxCode, CL_5TRx_RxCode, FirstRow, kNoSetting},
    // Values that follow another cell, shown as they are.
    {CL_Mch_CTone_T, CL_Mch_CTone_T, DigitalChannelRow, kFollowsRxTone},
    {CL_Mch_Dig_Sig, CL_Mch_Dig_Sig, ChannelRow, kFollowsFrequency},
    // User-tone rows whose bytes are another cell's (the tables overlap
    // each other and, in model type 0, the two-tone codes).
    {CL_UTone_Encode, CL_UTone_Length, UserToneOverOtherCell, kOtherCellsBytes},
    // The model's default image, whatever the radio.
    {CL_Comm_InactiveTimer, CL_Comm_InactiveTimer, LandMobileLayout, kModelDefault},
    {CL_Comm_Wide, CL_Comm_Wide, LandMobileLayout, kModelDefault},
    {CL_KDisp_MrCode, CL_KDisp_MrCode, LandMobileLayout, kModelDefault},
    {CL_ScanComm_AutoChCall_PmrOnly, CL_ScanComm_AutoChCall_PmrOnly, LandMobileLayout, kModelDefault},
    {CL_5TTx_PTTCallIna, CL_5TTx_PTTCallIna, LandMobileLayout, kModelDefault},
    {CL_5TTx_LeadOutDelayTimer, CL_5TTx_LeadOutDelayTimer, LandMobileLayout, kModelDefault},
    {CL_2T_GroupTimer, CL_2T_GroupTimer, [](const indCellRequest& r) { return !LandMobileLayout(r); }, kModelDefault},
    {CL_Comm_RS232C_SPPED, CL_Comm_RS232C_SPPED, NotQros, kModelDefault},
    {CL_Comm_RS232C_Mode, CL_Comm_RS232C_Mode, NotQros, kModelDefault},
    {CL_KDisp_HangAct_Moni, CL_KDisp_HangAct_PrioA, Always, kFixed},
    {CL_Comm_Ctcss_RxAfFilt, CL_Comm_Ctcss_RxAfFilt, Always, kFixed},
    {CL_2T_ExoTimer, CL_2T_ExoTimer, Always, kFixed},
    {CL_5TRx_ExoTimer, CL_5TRx_ExoTimer, Always, kFixed},
    {CL_Comm_LowBatt1_Periods, CL_Comm_LowBatt2, LowBatteryDerived, kFixed},
    // Kept only by radios of the newer level.
    {CL_Mdc_System_List_Text, CL_Mdc_General_Log_Action_Type, OlderLevel, kOlderRadio},
    {CL_Comm_Strv_Stun_Type, CL_Comm_Strv_RevAll, OlderLevel, kOlderRadio},
    {CL_Comm_Msk_Mdc_SelfID, CL_Comm_Msk_Mdc_SelfID, OlderLevel, kOlderRadio},
    {CL_Exp_Emer_Text, CL_Exp_Emer_Text, OlderLevel, kOlderRadio},
    {CL_KDisp_Key_Conv_Opf1, CL_KDisp_Key_Conv_Opf1, OlderLevel, kOlderRadio},
    {CL_KDisp_Key_CvLk_Opf1, CL_KDisp_Key_CvLk_Opf1, OlderLevel, kOlderRadio},
    {CL_2T_CompareTone, CL_2T_CompareTone, OlderLevelLandMobile, kOlderRadio},
    // Older radios take these from the value they follow; the cells show it.
    {CL_Emer_Setting_MaxAlert, CL_Emer_Setting_MicGain, OlderLevel, kFollowsSetMode},
    {CL_Emer_Timer_Start, CL_Emer_Timer_Start, OlderLevel, kFollowsRepeat},
    // Older radios keep the emergency repeat and alert in the emergency
    // key's code; every read of their data sets the two from that code (the
    // alert bit is also the man-down siren switch).
    {CL_Emer_Setting_RptCycle, CL_Emer_Setting_Silent, OlderLevel, kFollowsKeyCode},
    {CL_Comm_ManDown_Sairen, CL_Comm_ManDown_Sairen, OlderLevel, kFollowsKeyCode},
    // The scan lists' own switch comes from the model's default image at
    // every save.
    {CL_ScanComm_ModeType_Sel, CL_ScanComm_ModeType_Sel, Always, kFixed},
    {CL_KDisp_PrioA_ClearDown, CL_KDisp_PrioA_ClearDown, NotQros, kModelDefault},
    // Blocks the save packs for one model type only: the man-down timers and
    // the scroll timer for the Qros model, the digital model's channel and
    // set-mode texts for that model; in the others they keep the default.
    {CL_Comm_ManDown_TS1, CL_Comm_ManDown_TS3, NotQros, kModelDefault},
    {CL_Comm_ManDown_ReCycle, CL_Comm_ManDown_ReCycle, NotQros, kModelDefault},
    {CL_KDisp_ScrollTimer, CL_KDisp_ScrollTimer, NotQros, kModelDefault},
    {CL_Comm_LockoutAna, CL_Comm_LockoutDig, NotDigital, kModelDefault},
    {CL_Comm_PTTSide, CL_Comm_PTTwithRinger, NotDigital, kModelDefault},
    {CL_TSetM_Backlight, CL_TSetM_Psave, NotDigital, kModelDefault},
    {CL_TSetI_OFF, CL_TSetI_Both, NotDigital, kModelDefault},
};

}  // namespace

bool NewerRadioLevel(const cmcEeprom& image)
{
    return GetBit(image, addr::kNewerLevel);
}

bool HasRule(int cellId)
{
    for (const Rule& rule : kRules) {
        if (cellId >= rule.first && cellId <= rule.last) {
            return true;
        }
    }
    return false;
}

const char* ReadOnlyReason(const indCellRequest& r)
{
    for (const Rule& rule : kRules) {
        if (r.cellId >= rule.first && r.cellId <= rule.last && rule.applies(r)) {
            return rule.reason;
        }
    }
    return nullptr;
}

}  // namespace readonly
