#pragma once
#include "link/clsCmcRadio.h"
#include "link/clsCmcTick.h"
#include "link/clsCmcZqf3Sequence.h"
#include "model/ConsoleEvents.h"
#include "model/MainView.h"
#include "model/clsConsole.h"
#include "model/clsIndEep_RigL71G.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kt4411r {

// The model layer of the one radio model served: the console's 18 items, the
// parameter table of the image, the window's captions and panels, and the
// polled adjustment task with its automatic adjustments.
class clsIndOp_RigL71G : public ConsoleEvents {
public:
    // The shell's link error box; it resets this object.
    using ErrorBox = std::function<void()>;

    clsIndOp_RigL71G(clsCmcRadio& radio, clsCmcZqf3Sequence& sequence, clsConsole& console, MainView& view);
    void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

    void RigOpFunc_ResetAll();
    int16_t RigL71GOp_Table_Txf_TempBorder(int index) const;
    void SetRigL71GOp_Digital_Option(int16_t v) { digitalOption_ = v; }
    int16_t RigL71GOp_Digital_Option() const { return digitalOption_; }
    bool RigL71GProp_Shielding() const { return !(RigL71GProp_EditEnabled() || RigL71GProp_DispPara()); }
    bool RigL71GProp_EditEnabled() const { return state_ >= 10 && state_ <= 28; }
    bool RigL71GProp_DispPara() const { return state_ == 29; }
    void SetWaitE8Required(int32_t ms) override { waitE8Required_ = ms; }
    void RigOpFunc_FormResource();
    void RigOpFunc_FormLayout() {}  // the window lays itself out
    bool RigOpFunc_CheckSubNameLegal(const std::string& sub) const;
    void RigOpFunc_SetComPortNo(int port);
    void RigOpFunc_ClickCmd00(int index);
    int32_t RigL71GFunc_Ptbl_Search(int id) const;
    // Fields of a parameter-table object; nothing when the table lacks it.
    std::optional<int32_t> RigL71GFunc_Obj_Address(int id) const { return ObjWord(id, 6); }
    std::optional<int32_t> RigL71GFunc_Obj_Number(int id) const { return ObjWord(id, 4); }
    std::optional<int32_t> RigL71GFunc_Obj_Size(int id) const { return ObjWord(id, 2); }
    void task();

    std::string ConsEv_Disp(clsConsole& console, int16_t& index, int16_t evNo, int16_t value) override;
    void ConsEv_SendE8(clsConsole& console, int16_t& index, int16_t evNo, int16_t value) override;
    void ConsEv_Enter(clsConsole& console, int16_t& index, int16_t evNo, int16_t value) override;

    // State the tests and the window look at.
    int TaskState() const { return state_; }
    int AutoState() const { return sub_; }
    const std::vector<int>& AppearingChannels() const { return appearing_; }
    clsIndEep_RigL71G& Eep() { return eep_; }
    int ItemIndex(const std::string& name) const;
    static int16_t ScaleFromImage(int a, int b);
    static int16_t ScaleToImage(int a, int r);

private:
    struct Indexes {
        int ch = 0, rssi = 17, bpfT1 = 11, bpfAll = 10, bal = 4, modN = 5, modRatio = 6, rxLva = 13, lvRx = 15,
            lvTx = 16;
    };

    std::optional<int32_t> ObjWord(int id, int offset) const;
    int Word(int32_t address) const;
    void BuildItems();
    void ResetItemWaits();
    bool RunState(int& next);
    bool SetupAfterRead();
    bool SendChangedItems();
    void FollowSent(int i);
    void SendCommand(int command, int value);
    bool PollAdChannel(int slot, bool entry);
    bool PollDaChannel(int slot, bool entry);
    // One A/D or D/A read: ask on entry, then show the answer on its panel line when it changed.
    using LineFormat = std::string (clsIndOp_RigL71G::*)(int slot, int v) const;
    bool PollChannel(int channel, int& last, int panel, int slot, bool entry, LineFormat format);
    bool ParseAnswerStatus(const Bytes& answer) const;
    static int ParseAnswerValue(const Bytes& answer);
    std::string AdLine(int slot, int v) const;
    std::string DaLine(int slot, int v) const;
    void UpdateControlStates();
    void ShowProgress(int n);
    bool AutoAdjustStep();
    bool RssiLevelStep();
    bool BpfSweepStep();
    bool LvaSearchStep();
    void SetSub(int s);
    bool SubPoll(int slot);
    void RestoreAbortedAdjust();
    int SelectedLva() const;
    int Image(int address) const { return radio_.eepImage().ReadByte(address); }
    std::string ChannelLine(int index, int value);

    clsCmcRadio& radio_;
    clsCmcZqf3Sequence& seq_;
    clsConsole& console_;
    MainView& view_;
    ErrorBox errorBox_;
    clsIndEep_RigL71G eep_;
    Indexes idx_;

    int16_t portNo_ = 1;
    int state_ = 0;
    bool entry_ = true;
    bool errorFlag_ = false;
    int sub_ = 0;
    bool subEntry_ = true;
    bool reloadRequest_ = false, reloadInProgress_ = false, dispParaRequest_ = false;
    std::array<int16_t, 22> tempBorder_{};
    std::array<int, 6> lastAd_{};
    std::array<int, 10> lastDa_{};
    std::array<int, 6> adChannels_{0, 3, 5, 4, 0, 0};
    std::array<int, 10> daChannels_{16, 17, 18, 19, 12, 13, 14, 11, 15, 0};
    int32_t waitE8Required_ = 0;
    clsCmcTick waitTick_;
    bool mid_ = false;
    int16_t digitalOption_ = 0;
    std::vector<int> appearing_{0};
    int32_t chArea_ = 0, powerArea_ = 0, rxBase_ = 0, txBase_ = 4;
    Bytes e8Header_;
    int midRatio_ = 0;
    int modFollow1_ = 0, modFollow2_ = 0;
    bool firstSync_ = false;   // the sync right after a read sends the image's own bytes
    bool frame1Visible_ = false;

    // Automatic adjustments.
    bool rssiEnterAgain_ = false, rssiSecond_ = false, rssiMark_ = false;
    bool bpfT1_ = false, bpfT2_ = false, bpfAll_ = false;
    int bpfStarter_ = -1, bpfItem_ = -1, bpfBest_ = -1, bpfFirst_ = 0, bpfLast_ = 0, bpfPhase_ = 0;
    std::array<int, 2> bpfBefore_{};  // T1, T2 values before the sweep
    bool lvaRx_ = false, lvaTx_ = false, lvaRunRx_ = false, lvaRunTx_ = false;
    int lvaLow_ = 0, lvaHigh_ = 255, lvaMid_ = 0, rLow_ = 0, rHigh_ = 0, rMid_ = 0, lvaTarget_ = 0, lvaKept_ = 0;
    int lastLvin_ = 0;
};

}  // namespace kt4411r
