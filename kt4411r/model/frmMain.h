#pragma once
#include "link/SequenceClient.h"
#include "link/frmCom.h"
#include "model/MainView.h"
#include "model/clsIndOp_RigL71G.h"

#include <string>

namespace kt4411r {

// The main window's logic: port and auto-release options, the console keys,
// the per-tick task, the profile hooks and the one place where link errors
// become message texts.
class frmMain : public SequenceClient, public frmComOwner {
public:
    static constexpr int kKeyReturn = 13, kKeyLeft = 37, kKeyRight = 39, kKeySeparator = 108, kKeyF5 = 116;

    frmMain(MainView& view, frmCom& com, clsCmcZqf3Sequence& sequence, clsConsole& console, clsIndOp_RigL71G& rigOp,
            clsCmcRadio& radio);

    int16_t ComPortNo() const { return comPortNo_; }
    void SetComPortNo(int port);
    int16_t ComAutoRelease() const { return autoRelease_; }
    void SetComAutoRelease(int seconds);

    void Load();
    void Resize() { rigOp_.RigOpFunc_FormLayout(); }
    // A key in the console list; true when it was used.
    bool ConsoleKey(int key, bool shift);
    void ConsoleFocused();
    // A key anywhere in the window; true when it was used.
    bool WindowKey(int key);
    void ClickCmd(int index)
    {
        rigOp_.RigOpFunc_ClickCmd00(index);
        com_.Wake();
    }
    // Closing the window: the port is closed and the profile saved.
    void Unload() { com_.AllOver(); }

    // The link error text for the current state; empty when there is none.
    std::string CloneErrorText(const clsCmcZqf3Sequence& sequence) const;
    std::string TitleText() const;

    // frmComOwner
    void task() override;
    void MsgBoxCloneErr() override { MsgBoxCloneErr(seq_); }
    void saveData(clsCmcProfileIO& profile) override;
    void loadData(clsCmcProfileIO& profile) override;
    // Work: an operation or the adjustment task under way (not connected and
    // idle is none).
    bool HasWork() const override { return seq_.OpRunning() || rigOp_.TaskState() != 0; }
    // SequenceClient
    void MsgBoxCloneErr(clsCmcZqf3Sequence& sequence) override;
    bool CheckSubNameLegal(const std::string& sub) override { return rigOp_.RigOpFunc_CheckSubNameLegal(sub); }
    void SetDigitalOption(int16_t v) override { rigOp_.SetRigL71GOp_Digital_Option(v); }

private:
    MainView& view_;
    frmCom& com_;
    clsCmcZqf3Sequence& seq_;
    clsConsole& console_;
    clsIndOp_RigL71G& rigOp_;
    clsCmcRadio& radio_;
    int16_t comPortNo_ = 1;
    int16_t autoRelease_ = 0;
    std::string title_;
};

}  // namespace kt4411r
