// The warning checks: each marks itself with the warnings and errors of the
// cells it stands for.
#include "model/CellRequests.h"
#include "model/ImageLayout.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Only ever sets the warning; nothing here clears it, so once one loop pass warns, the request
// stays warned.
void WarnWhen(indCellRequest& r, bool warning)
{
    if (warning) {
        r.SetWarning();
    }
}

void ErrorWhen(indCellRequest& r, bool error)
{
    if (error) {
        r.SetError();
    }
}

// Stops at the first listed cell that has a warning at index, so the later cells of the list are
// not asked.
bool AnyWarning(indCellRequest& r, int category, std::initializer_list<int> cells, int index)
{
    for (int cell : cells) {
        if (CellHasWarning(r.Image(), category, cell, index, r.dispatch)) {
            return true;
        }
    }
    return false;
}

bool AnyError(indCellRequest& r, int category, std::initializer_list<int> cells, int index)
{
    for (int cell : cells) {
        if (CellHasError(r.Image(), category, cell, index, r.dispatch)) {
            return true;
        }
    }
    return false;
}

// The channels of the bank named by the bank context.
void BankCheck(indCellRequest& r)
{
    // Bank checks exist only for model types 1 and 2; any other type leaves the request unmarked.
    if (r.modelType != 1 && r.modelType != 2) {
        return;
    }
    const int bank = r.bankContext;
    // The bank context names the bank whose channels are walked from its first channel. For
    // example, a first channel of 10 and a size of 5 check channels 10-14, or fewer when the image
    // holds fewer channels.
    const int first = BankFirstChannel(r.Image(), bank);
    // Sizes from a damaged image are repaired only after the first check:
    // never walk past the channels the image holds.
    const int end = std::min(first + BankSize(r.Image(), bank), kChannelCount);
    for (int ch = first; ch < end; ++ch) {
        // Model type 2 is checked for both warnings and errors; model type 1 gets only warnings,
        // from a different pair of cells.
        if (r.modelType == 2) {
            WarnWhen(r, AnyWarning(r, CT_Mch_Check, {CL_Mch_Moni_Pmr, CL_Mch_RxCNo_Pmr}, ch));
            ErrorWhen(r, AnyError(r, CT_Mch_Check,
                                  {CL_Mch_Sel_Pmr, CL_Mch_Call_Pmr, CL_Mch_PTT_Pmr, CL_Mch_CH_Mute_Pmr}, ch));
        } else {
            WarnWhen(r, AnyWarning(r, CT_Mch_Check, {CL_Mch_RxCNo_Pmr, CL_Mch_Mdc_System_Pmr}, ch));
        }
    }
}

void UserToneCheck(indCellRequest& r)
{
    // Fifteen user tones, indexes 0-14, each checked on both decode cells.
    for (int tone = 0; tone < 15; ++tone) {
        WarnWhen(r, AnyWarning(r, CT_UserTone, {CL_UTone_Dec_Low, CL_UTone_Dec_High}, tone));
    }
}

// The check is passed as a plain function pointer: the capture-free lambdas in RegisterCheckCells
// convert to it. The wrapper runs it only when the model type is 2, so other models get no marks
// from these cells.
void QrosOnly(indCellTable& t, int id, void (*check)(indCellRequest&))
{
    t.AddHandler(id, [check](indCellRequest& r) {
        if (r.modelType == 2) {
            check(r);
        }
    });
}

}  // namespace

void RegisterCheckCells(indCellTable& t)
{
    t.AddHandler(CL_Check_Mch, BankCheck);
    t.AddHandler(CL_Check_User_Tone_Encode, UserToneCheck);
    QrosOnly(t, CL_Check_Msk_IdRange,
             [](indCellRequest& r) { ErrorWhen(r, AnyError(r, CT_Null, {CL_Msk_AdrRange_Killer}, 0)); });
    QrosOnly(t, CL_Check_Msk_OwnIdGroup, [](indCellRequest& r) {
        // Eight own-identity groups, indexes 0-7.
        for (int group = 0; group < 8; ++group) {
            ErrorWhen(r, AnyError(r, CT_MSK_IdGroup, {CL_Msk_IdGroup_Adr}, group));
        }
    });
    QrosOnly(t, CL_Check_Msk_Config, [](indCellRequest& r) {
        ErrorWhen(r, AnyError(r, CT_Null, {CL_Msk_Cfg_Status_FixBaseId, CL_Msk_Cfg_Gps_FixBaseId}, 0));
    });
    t.AddHandler(CL_Check_Common_Mdc_SelfID,
                 [](indCellRequest& r) { WarnWhen(r, AnyWarning(r, CT_Null, {CL_Comm_Msk_Mdc_SelfID}, 0)); });
    t.AddHandler(CL_Check_Mdc_SelfID, [](indCellRequest& r) {
        // Five self identities, indexes 0-4, all of the same cell.
        for (int i = 0; i < 5; ++i) {
            WarnWhen(r, AnyWarning(r, CT_Null, {CL_Mdc_General_Self_Id}, i));
        }
    });
}
