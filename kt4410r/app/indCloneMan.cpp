/*
 * Runs the clone engine one run at a time. Identify, Read and Write refuse while the engine is
 * busy; otherwise they record the mode and completion, configure the engine from the current link
 * settings and start it. Read and Write also open the progress window, which a repeating task
 * repaints while the engine is busy. The engine's callback reaches OnComplete, which runs the
 * mode's check, shows an error box for a failed code, closes the window and enables the form, then
 * hands the result to the stored completion.
 */
#include "app/indCloneMan.h"

#include "core/TextStores.h"
#include "platform/MessageBoxService.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kTwentyPreambles = "FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE";

// One E8 frame of the speed switch: the model code, 0 and two ASCII characters.
std::string E8Frame(const char* lead, int command, int modelCode, char a, char b)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s EEEF E8 %04X%04X %02X %02X%02X FD", lead, modelCode & 0xFFFF, 0, command,
                  a, b);
    return text;
}

// Lines of the check entry that follow the head line, by result code.
std::vector<int> CheckLines(int code)
{
    switch (code) {
    case 10: return {0, 2, 3};
    case 11:
    case 12: return {0, 1, 2, 3, 4, 5};
    case 13: return {6, 7};
    case 14: return {0, 4, 5};
    case 16: return {};
    default: return {0, 1, 2, 3};
    }
}

// The head line is overlay text: only its first "%d" is filled in, so the
// file can never feed a format of its own to a formatting function.
std::string FillNumber(std::string text, int number)
{
    const size_t at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    return text;
}

// Ranges are inclusive and the list stops at the first end marker; e.g. 0x00–0x0F plus 0x20–0x27
// gives 16 + 8 = 24. The 64-bit sum is clamped to the largest int.
int SumOfRanges(const cmcRangeList& ranges)
{
    long long total = 0;
    for (const cmcRange& range : ranges) {
        if (range.IsEnd()) {
            break;
        }
        total += static_cast<long long>(range.last) - range.first + 1;
    }
    return static_cast<int>(std::min<long long>(total, 0x7FFFFFFF));
}

}  // namespace

indCloneMan::indCloneMan(indCloneHost& host, std::unique_ptr<platform::SerialPort> port)
    : host_(host), engine_(std::make_unique<cmcCloneDrv>(std::move(port))), settings_([] { return LinkSettings(); }),
      task_(new cmcTask)
{
    // Made stopped (cmcTask::Stop would also drop the callback).
    task_->SetCallback([this](void*, cmcTask* task) { OnProgressTick(task); }, nullptr);
    task_->SetInterval(-1);
}

// The task goes first because its callback reads engine_ and progress_ through OnProgressTick.
indCloneMan::~indCloneMan()
{
    task_.reset();
    engine_.reset();
    progress_.reset();
}

void indCloneMan::SetModel(int modelCode, int subCode)
{
    engine_->SetModel(modelCode, subCode);
}

void indCloneMan::SetImageSize(int size)
{
    engine_->SetImageSize(size);
}

void indCloneMan::SetIdentifyCheck(Check check, void* context)
{
    identifyCheck_ = std::move(check);
    identifyContext_ = context;
}

void indCloneMan::SetReadCheck(Check check, void* context)
{
    readCheck_ = std::move(check);
    readContext_ = context;
}

std::string indCloneMan::SpeedScript(int modelCode, bool high, bool write)
{
    // Three frames, each after the port setting it is sent at: the 38400 frame, then the 9600
    // frame ending in '1' for a write and '0' otherwise, then either the 9600 frame ending in
    // '0','9' (high) or the first frame again.
    const std::string toFast = "(38400,N,8,1)" + E8Frame(kTwentyPreambles, 0x01, modelCode, '2', '7');
    std::string script = toFast;
    script += "(9600,N,8,1)" + E8Frame("FEFE", 0x55, modelCode, '0', write ? '1' : '0');
    script += high ? "(9600,N,8,1)" + E8Frame(kTwentyPreambles, 0x01, modelCode, '0', '9') : toFast;
    return script;
}

void indCloneMan::Configure(bool high, bool write)
{
    const LinkSettings settings = settings_();
    // The port is kept so that the error text names the port this run used, even if the settings
    // change later.
    runPort_ = settings.comPort;
    engine_->SetScript(SpeedScript(engine_->ModelCode(), high, write));
    engine_->SetPort(settings.comPort, high ? "38400,N,8,1" : "9600,N,8,1");
    engine_->SetPreamble(high ? kHighPreamble : kLowPreamble);
    engine_->SetDataPreamble(0);
    engine_->SetEchoCheck(1);
    engine_->SetCountInEnd(1);
    engine_->SetWaitAck(1);
    engine_->SetAckInterval(kAckPeriod, 0);
    engine_->SetTimeout(kTimeoutMs);
}

cmcCloneDrv::Callback indCloneMan::EngineCallback()
{
    return [this](void*, dst_CDrv_Result& result) { OnComplete(result); };
}

bool indCloneMan::Identify(Completion completion, void* userData)
{
    if (IsBusy()) {
        return false;
    }
    mode_ = kIdentify;
    completion_ = std::move(completion);
    completionData_ = userData;
    // Identify always runs at low speed and opens no progress window, but it still disables the
    // form; CloseProgress in OnComplete enables it again.
    Configure(false, false);
    host_.SetMainFormEnabled(false);
    return engine_->StartIdentify(EngineCallback(), nullptr);
}

bool indCloneMan::Read(const cmcRangeList* ranges, Completion completion, void* userData)
{
    if (IsBusy()) {
        return false;
    }
    if (ranges != nullptr) {
        total_ = SumOfRanges(*ranges);
    }
    mode_ = kRead;
    completion_ = std::move(completion);
    completionData_ = userData;
    Configure(settings_().highSpeed, false);
    const bool started = engine_->StartRead(ranges, EngineCallback(), nullptr);
    OpenProgress();
    return started;
}

bool indCloneMan::Write(const cmcEeprom& image, const cmcRangeList& ranges, Completion completion, void* userData)
{
    if (IsBusy()) {
        return false;
    }
    total_ = SumOfRanges(ranges);
    mode_ = kWrite;
    completion_ = std::move(completion);
    completionData_ = userData;
    Configure(settings_().highSpeed, true);
    // These override what Configure has just set, so they must follow it.
    engine_->SetAckTimeout(kWriteAckTimeoutMs);
    engine_->SetTimeout(kWriteTimeoutMs);
    const bool started = engine_->StartWrite(image, ranges, EngineCallback(), nullptr);
    OpenProgress();
    return started;
}

int indCloneMan::LitCells(int dataBytes, int total)
{
    if (total <= 0) {
        return 0;
    }
    // The product is 64-bit so that large byte counts cannot overflow; e.g. 100 of 400 gives 3300
    // / 400 = 8 lit cells.
    return static_cast<int>(33LL * dataBytes / total);
}

void indCloneMan::OpenProgress()
{
    // The engine may have finished already (a run that fails at once calls
    // back from inside its start); then there is nothing to show.
    if (IsBusy()) {
        if (!progress_) {
            progress_ = host_.OpenProgressWindow(*this);
            host_.SetMainFormEnabled(false);
        }
        task_->SetInterval(kRepaintMs);
    }
}

void indCloneMan::CloseProgress()
{
    host_.SetMainFormEnabled(true);
    progress_.reset();
}

void indCloneMan::ProgressWindowGone(indProgressView* view)
{
    // Only the window the manager owns is let go, and it is not deleted.
    if (view != nullptr && progress_.get() == view) {
        (void)progress_.release();  // the window is deleting itself
    }
}

void indCloneMan::OnProgressTick(cmcTask* task)
{
    // The run's completion has closed the window already.
    if (!IsBusy()) {
        task->SetInterval(-1);
        return;
    }
    // The mark moves at most one step per tick; e.g. from 0 with 450 moved it becomes 200, then
    // 400 on the next tick.
    if (engine_->BytesMoved() > mark_ + kMarkStep) {
        mark_ += kMarkStep;
    }
    if (progress_) {
        progress_->Repaint();
    }
}

void indCloneMan::OnComplete(dst_CDrv_Result& result)
{
    // Without a check nothing vouches for the answer; a run that failed
    // keeps its own code, which says more.
    const bool ok = result.error == cmcCloneDrv::kOk;
    // With no check, an ok identify turns into code 11 and an ok read into kIncomplete; a write's
    // result is never checked here.
    if (mode_ == kIdentify) {
        if (identifyCheck_) {
            identifyCheck_(identifyContext_, result);
        } else if (ok) {
            result.error = kIdentifyRefused;
        }
    } else if (mode_ == kRead) {
        if (readCheck_) {
            readCheck_(readContext_, result);
        } else if (ok) {
            result.error = cmcCloneDrv::kIncomplete;
        }
    }
    if (result.error != cmcCloneDrv::kOk) {
        platform::MessageBoxes().Show(texts::AppTitle(), ErrorText(result.error, runPort_), platform::MsgIcon::Error,
                                      platform::MsgButtons::Ok);
    }
    // The form comes back before the completion runs, so the completion finds it enabled.
    CloseProgress();
    if (completion_) {
        // The completion is taken out and cleared before it is called, so a run it starts keeps
        // its own completion.
        Completion completion = std::move(completion_);
        completion_ = nullptr;
        completion(completionData_, result);
    }
    mark_ = 0;
}

std::string indCloneMan::ErrorText(int code, int comPort)
{
    if (code == 0) {
        return {};
    }
    cmcGTex& texts = texts::Texts();
    const int line = code >= 0 && code <= kLastCode ? code : 1;
    std::string text = texts.GetLine("GI_Mess_CloneErr_Head", line);
    if (code == cmcCloneDrv::kPortError) {
        text = FillNumber(text, comPort);
    }
    const std::vector<int> checks = CheckLines(code);
    for (size_t i = 0; i < checks.size(); ++i) {
        text += (i == 0 ? "\n\n" : "\n") + texts.GetLine("GI_Mess_CloneErr_Check", checks[i]);
    }
    return text;
}
