#pragma once
#include "app/indCloneHost.h"
#include "core/cmcCloneDrv.h"
#include "core/cmcEeprom.h"
#include "core/cmcRange.h"
#include "core/cmcTask.h"
#include "core/dst_CDrv_Result.h"
#include "platform/SerialPort.h"

#include <functional>
#include <memory>
#include <string>

// Runs the clone link for the application: configures the engine for each
// identify, read or write (speed-switch script, preambles, echo check,
// acknowledgements, timeouts, port), shows the "Cloning" progress window while
// a read or write runs, passes each finished run through the caller's check,
// shows the clone error box for a failed run and then hands the result to the
// caller. One run at a time: a start while the engine is busy is refused and
// changes nothing.
class indCloneMan {
public:
    // A check may set the result's error code (11 to 16).
    using Check = std::function<void(void* context, dst_CDrv_Result& result)>;
    using Completion = std::function<void(void* userData, dst_CDrv_Result& result)>;

    // The user's link settings, read at the start of every run.
    struct LinkSettings {
        int comPort = 1;
        bool highSpeed = true;
    };

    enum Mode { kNone = 0, kIdentify = 1, kRead = 2, kWrite = 3 };

    static constexpr int kCells = 32;
    static constexpr int kRepaintMs = 30;
    static constexpr int kMarkStep = 200;
    static constexpr int kHighPreamble = 48;
    static constexpr int kLowPreamble = 12;
    static constexpr int kAckPeriod = 128;
    static constexpr int kTimeoutMs = 1000;
    static constexpr int kWriteTimeoutMs = 2000;
    static constexpr int kWriteAckTimeoutMs = 20000;
    static constexpr int kIdentifyRefused = 11;  // also: no identify check set
    static constexpr int kLastCode = 17;  // highest result code with a text

    // The port is made by platform::CreateSerialPort() unless one is given.
    explicit indCloneMan(indCloneHost& host, std::unique_ptr<platform::SerialPort> port = nullptr);
    ~indCloneMan();
    indCloneMan(const indCloneMan&) = delete;
    indCloneMan& operator=(const indCloneMan&) = delete;

    void SetLinkSettings(std::function<LinkSettings()> source) { settings_ = std::move(source); }
    void SetModel(int modelCode, int subCode);
    void SetImageSize(int size);
    void SetIdentifyCheck(Check check, void* context);
    void SetReadCheck(Check check, void* context);

    bool Identify(Completion completion, void* userData);
    // Without a range list the total for the progress bar stays as it was.
    bool Read(const cmcRangeList* ranges, Completion completion, void* userData);
    bool Write(const cmcEeprom& image, const cmcRangeList& ranges, Completion completion, void* userData);
    bool IsBusy() const { return engine_->IsBusy(); }

    // Progress of the read or write under way.
    int Total() const { return total_; }
    int ProgressMark() const { return mark_; }
    int LitCells() const { return LitCells(engine_->DataBytes(), total_); }
    // 33, not 32: the bar is full a little before the end.
    static int LitCells(int dataBytes, int total);
    bool HasProgressWindow() const { return progress_ != nullptr; }
    // The window tells the manager it is being destroyed by other means.
    void ProgressWindowGone(indProgressView* view);

    // The speed-switch script the engine plays before a run.
    static std::string SpeedScript(int modelCode, bool high, bool write);
    // Text of the clone error box for result code code; empty for 0.
    static std::string ErrorText(int code, int comPort);

    cmcCloneDrv& Engine() { return *engine_; }

private:
    void Configure(bool high, bool write);
    void OpenProgress();
    void CloseProgress();
    void OnProgressTick(cmcTask* task);
    void OnComplete(dst_CDrv_Result& result);
    cmcCloneDrv::Callback EngineCallback();

    indCloneHost& host_;
    std::unique_ptr<indProgressView> progress_;
    Check identifyCheck_;
    void* identifyContext_ = nullptr;
    Check readCheck_;
    void* readContext_ = nullptr;
    Completion completion_;
    void* completionData_ = nullptr;
    std::unique_ptr<cmcCloneDrv> engine_;
    int mark_ = 0;
    int total_ = 0;
    Mode mode_ = kNone;
    int runPort_ = 1;
    std::function<LinkSettings()> settings_;
    cmcTaskPtr task_;
};
