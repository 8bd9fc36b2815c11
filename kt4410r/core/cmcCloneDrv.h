#pragma once
#include "core/cmcBuff.h"
#include "core/cmcComm.h"
#include "core/cmcEeprom.h"
#include "core/cmcRange.h"
#include "core/cmcTask.h"
#include "core/cmcTick.h"
#include "core/dst_CDrv_Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The clone protocol engine: identifies a radio, reads its memory image out of
// it and writes an image into it over a one-wire serial line, where every byte
// sent comes back as an echo before the radio answers. A state machine stepped
// by its own task every 10 ms at the longest, and at once when input arrives
// where the port can tell; every frame is sent once, any fault ends the run
// with a result code, and each run ends with exactly one completion callback.
// The callback may start the next run; it must not destroy the engine.
//
// After every opening of the port the line settles for kSettleMs: the engine
// keeps dropping what comes in and sends nothing, without blocking the thread.
// The pause is the protocol's own: a radio switching its line speed needs it,
// so it is not shortened to make a run look faster.
class cmcCloneDrv {
public:
    // Result codes of a run.
    static constexpr uint8_t kOk = 0;
    static constexpr uint8_t kPortError = 2;  // also the code of a run under way
    static constexpr uint8_t kEchoError = 4;
    static constexpr uint8_t kNoAnswer = 5;
    static constexpr uint8_t kBadFrame = 6;
    static constexpr uint8_t kCountDiffers = 7;
    static constexpr uint8_t kIncomplete = 8;
    static constexpr uint8_t kOutsideRange = 9;
    static constexpr uint8_t kNotConfirmed = 10;
    static constexpr uint8_t kWriteFailed = 17;

    static constexpr uint32_t kSettleMs = 100;
    // The longest time between two steps.
    static constexpr int kStepMs = 10;

    enum State : uint8_t {
        kIdle = 0,
        kUnused = 1,
        kStart = 2,
        kScript = 3,
        kOpen = 4,
        kSendE0 = 5,
        kWaitE1 = 6,
        kSendE2 = 7,
        kReceiveData = 8,
        kSendE3 = 9,
        kWaitFirstAck = 10,
        kSendData = 11,
        kWaitAck = 12,
        kSendE5 = 13,
        kWaitE6 = 14,
        kClosing = 15,
        kComplete = 16,
    };

    using Callback = std::function<void(void* userData, dst_CDrv_Result& result)>;

    // The port comes from platform::CreateSerialPort() unless one is given.
    explicit cmcCloneDrv(std::unique_ptr<platform::SerialPort> port = nullptr);
    ~cmcCloneDrv();
    cmcCloneDrv(const cmcCloneDrv&) = delete;
    cmcCloneDrv& operator=(const cmcCloneDrv&) = delete;

    void SetPort(int portNumber, const std::string& settings);
    void SetModel(int modelCode, int subCode);
    void SetImageSize(int n) { imageSize_ = n; }
    void SetPreamble(int n) { requestPreamble_ = n; }
    void SetDataPreamble(int n) { firstDataPreamble_ = laterDataPreamble_ = n; }
    void SetScript(const std::string& script) { script_ = script; }
    void SetCountInEnd(int flag) { includeCount_ = flag != 0; }
    void SetEchoCheck(int flag) { echoCheck_ = flag != 0; }
    void SetWaitAck(int flag) { waitAck_ = flag != 0; }
    void SetAckInterval(int period, int phase);
    void SetTimeout(int ms);
    void SetAckTimeout(int ms);

    // Each returns false when a run is under way.
    bool StartIdentify(Callback callback, void* userData);
    bool StartRead(const cmcRangeList* ranges, Callback callback, void* userData);
    bool StartWrite(const cmcEeprom& image, const cmcRangeList& ranges, Callback callback, void* userData);
    bool IsBusy() const { return state_ != kIdle; }

    // Drops whatever has come in.
    void FlushInput();
    bool Settling() const { return settling_; }

    // Progress of the run under way.
    int BytesMoved() const { return bytesMoved_; }
    int FrameCount() const { return frameCount_; }
    int DataBytes() const { return dataBytes_; }
    int StateNumber() const { return state_; }
    int ModelCode() const { return modelCode_; }
    int SubCode() const { return subCode_; }
    int ImageSize() const { return imageSize_; }
    cmcComm& Port() { return *port_; }

    // One tick of the engine's task (public for tests that step it by hand).
    void OnTick();

private:
    // Input arrived: step now rather than on the next tick.
    void OnInput();
    void StartSettling();
    bool Begin(uint8_t mode, Callback callback, void* userData);
    void NewResult(uint8_t mode);
    void Complete();
    void Step();
    // Compares what came back with what was sent; false when it differed.
    bool EchoPart(bool& progress);
    void Action(int& next, bool& progress);
    uint32_t TimeoutFor(int state) const;
    void Fail(uint8_t code, int& next);

    void RunScriptElement(int& next, bool& progress);
    void OpenForRun(int& next);
    void SendRequest(uint8_t command);
    void SendBytes(const cmcBuff& bytes);
    int ReadIntoReceive();
    std::optional<cmcBuff> ReadFrame();
    void CheckE1(const cmcBuff& frame);
    void ReceiveData(int& next, bool& progress);
    int CheckDataFrame(const cmcBuff& frame);
    int CheckE4(const cmcBuff& frame);
    int CheckE5(const cmcBuff& frame) const;
    int Completeness() const;
    void WaitForAck(int& next, bool& progress);
    void WriteData(int& next, bool& progress);
    bool AtEndOfList() const;
    void BuildDataFrame();
    void SendEnd();
    void CheckE6(int& next, bool& progress);

    int modelCode_ = 0;
    int subCode_ = 0;
    int imageSize_ = 1;
    int portNumber_ = 1;
    std::string runSettings_ = "9600,n,8,1";
    int requestPreamble_ = 0;
    int laterDataPreamble_ = 0;
    int firstDataPreamble_ = 0;
    int mode_ = 0;
    bool includeCount_ = true;
    bool echoCheck_ = false;
    bool waitAck_ = false;
    int ackPeriod_ = 0;
    int ackPhase_ = 0;
    std::unique_ptr<cmcComm> port_;
    cmcBuff receive_;
    cmcBuff frame_;
    cmcBuff expectedEcho_;
    uint8_t readBlock_[256] = {};
    std::string script_;
    int bytesMoved_ = 0;
    int frameCount_ = 0;
    int dataBytes_ = 0;
    int blockSize_ = 16;
    cmcRangeList ranges_;
    bool haveRanges_ = false;
    size_t rangeIndex_ = 0;
    int writeAddress_ = 0;
    bool echoRan_ = false;  // this step compared echo bytes
    bool ackDue_ = false;  // the frame waiting in the frame buffer ends at an acknowledgement point
    std::unique_ptr<dst_CDrv_Result> result_;
    Callback callback_;
    void* userData_ = nullptr;
    uint8_t state_ = kIdle;
    cmcTick stepTimer_;
    bool settling_ = false;
    bool firstStepDue_ = false;  // a run has started and not yet stepped
    cmcTick settleTimer_;
    bool inTick_ = false;
    uint32_t defaultTimeout_ = 1000;
    uint32_t scriptStepTimeout_ = 1000;
    uint32_t endAnswerTimeout_ = 2000;
    uint32_t identifyTimeout_ = 1000;
    uint32_t ackTimeout_ = 1000;
    cmcTaskPtr task_;
};
