#pragma once
// The link layer wired to the simulated radio, with a stand-in for the shell.
#include "link/clsCmcZqf3Sequence.h"
#include "testsupport/AdjustSimPort.h"
#include "testsupport/ManualTimerHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace linktest {

// Virtual time that can also watch the port: Readable() is the port telling
// that input waits, and runs every enabled watch.
class WatchingTimerHost : public testsupport::ManualTimerHost {
public:
    using ManualTimerHost::ManualTimerHost;

    std::unique_ptr<platform::InputWatch> WatchInput(int, std::function<void()> onReadable) override
    {
        const int id = nextId_++;
        (*watches_)[id] = {std::move(onReadable), true};
        return std::make_unique<Watch>(watches_, id);
    }
    void Readable()
    {
        const auto copy = *watches_;  // a watch may go while it runs
        for (const auto& [id, w] : copy) {
            if (w.enabled && watches_->count(id) != 0) w.onReadable();
        }
    }
    int LiveWatches() const { return static_cast<int>(watches_->size()); }
    int EnabledWatches() const
    {
        int n = 0;
        for (const auto& [id, w] : *watches_) n += w.enabled ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::function<void()> onReadable;
        bool enabled = true;
    };
    using Table = std::map<int, Entry>;
    class Watch : public platform::InputWatch {
    public:
        Watch(std::weak_ptr<Table> table, int id) : table_(std::move(table)), id_(id) {}
        ~Watch() override
        {
            if (auto t = table_.lock()) t->erase(id_);
        }
        void SetEnabled(bool on) override
        {
            if (auto t = table_.lock(); t && t->count(id_) != 0) (*t)[id_].enabled = on;
        }

    private:
        std::weak_ptr<Table> table_;
        int id_;
    };
    std::shared_ptr<Table> watches_ = std::make_shared<Table>();
    int nextId_ = 1;
};

struct ErrorSeen {
    bool cannotOpen;
    bool overflow;
    int16_t driverError;
    int16_t sequenceError;
};

// Steps the sequencer as the main form does and records each error report.
class ShellStandIn : public kt4411r::SequenceClient, public kt4411r::frmComOwner {
public:
    kt4411r::clsCmcZqf3Sequence* seq = nullptr;
    std::vector<ErrorSeen> errors;
    int16_t digitalOption = 99;
    int ticks = 0;

    void MsgBoxCloneErr(kt4411r::clsCmcZqf3Sequence& s) override
    {
        auto& com = s.com();
        errors.push_back({com.errCannotOpen(), com.errOverflow(), com.zqf3D().lastError(), s.error()});
        s.easyReset(s.ComPortNo());
    }
    bool CheckSubNameLegal(const std::string& sub) override { return sub.substr(0, 4) <= "0100"; }
    void SetDigitalOption(int16_t v) override { digitalOption = v; }
    void task() override
    {
        ++ticks;
        seq->task();
        if (seq->OpRunning()) seq->task();
    }
    void MsgBoxCloneErr() override { MsgBoxCloneErr(*seq); }
    void saveData(kt4411r::clsCmcProfileIO&) override {}
    void loadData(kt4411r::clsCmcProfileIO&) override {}
};

struct LinkRig {
    testsupport::VirtualClock clock{1000};
    WatchingTimerHost host{clock};
    testsupport::AdjustRadioSim radio;
    testsupport::AdjustSimPort port{radio};
    kt4411r::frmCom com{port};
    kt4411r::clsCmcRadio identity;
    kt4411r::clsCmcZqf3Sequence seq{com, identity};
    ShellStandIn shell;

    LinkRig()
    {
        identity.SetRadioNameM("2926");
        identity.SetRadionameS("0100");
        shell.seq = &seq;
        seq.SetClient(&shell);
        com.SetOwner(&shell);
        com.SetTimerEnabled(true);
    }
    // Runs the timer until the operation has ended (or limit ms have passed).
    bool RunOperation(uint32_t limitMs = 120000)
    {
        return host.RunUntil([this] { return !seq.OpRunning(); }, limitMs);
    }
};

}  // namespace linktest
