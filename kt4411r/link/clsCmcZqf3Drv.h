#pragma once
#include "link/ComOutput.h"
#include "link/clsCmcEeprom.h"
#include "link/clsCmcTick.h"

#include <string>
#include <vector>

namespace kt4411r {

// Driver of the clone frame family: frames a payload, waits for its echo and,
// when asked, for the radio's answer; resends unanswered adjust commands,
// checks answers and stores the data frames of a clone read in the image.
// Passive: it advances only through read() and task().
class clsCmcZqf3Drv {
public:
    enum Mode : int16_t { kModeNone = 0, kModeQuery = 1, kModeRead = 2, kModeAdjust = 5 };
    enum Error : int16_t {
        kErrNoEcho = 1,
        kErrNoAnswer = 2,
        kErrIllegalData = 3,
        kErrCounter = 4,
        kErrOverflow = 5,
        kErrRefused = 8,     // a frame the port would not take
        kErrIncomplete = 9,  // a clone read that left addresses unread
    };
    static constexpr int32_t kEchoTimeoutMs = 1000;
    static constexpr int32_t kAnswerTimeoutMs = 1200;
    static constexpr size_t kRxLimit = 256;
    static constexpr int kOutputBufferSize = 1024;

    explicit clsCmcZqf3Drv(ComOutput& com) : com_(com) {}

    void SetWorkMode(int16_t mode);
    int16_t workMode() const { return workMode_; }
    void SetWaitAnswer(bool v) { waitAnswer_ = v; }
    void SetRetryCount(int16_t v) { retryCount_ = v; }
    void SetMyEep(clsCmcEeprom* eep) { eep_ = eep; }

    bool Running() const { return running_; }
    int32_t lastEeAdr() const { return lastEeAdr_; }
    int32_t EndAddress() const { return endAddress_; }
    const Bytes& ansInfo() const { return ansInfo_; }
    const Bytes& varLastE8Answer() const { return lastE8Answer_; }
    int16_t lastError() const { return lastError_; }
    void SetLastError(int16_t v) { lastError_ = v; }
    int16_t nowError() const { return nowError_; }
    void SetNowError(int16_t v);
    bool waitEcho() const { return workMode_ >= 1 && workMode_ <= 5; }
    bool SendEnable() const;

    int16_t Send(const Bytes& payload);
    int16_t RetrySend();
    int16_t RealSend(const Bytes& payload);
    void read(const Bytes& data);
    void task();
    void Reset();
    void ClearRxBuffer();

private:
    enum WaitKind { kWaitNone = 0, kWaitEcho = 1, kWaitAnswer = 2 };

    void StopWait();
    // Handles what follows the data already consumed; returns the rest.
    Bytes ReadEcho(const Bytes& data);
    Bytes ReadAnswer(const Bytes& data);
    void AfterEcho();
    void AfterFrame();
    // True when the answer completes the operation.
    bool CheckAnswer(const Bytes& frame);
    bool FormatOk(const Bytes& frame);
    bool CheckE1(const Bytes& frame);
    bool CheckE4(const Bytes& frame);
    bool CheckE5(const Bytes& frame);
    bool CheckE8(const Bytes& frame);
    bool StoreBlock(const Bytes& frame);
    bool ReadComplete() const;

    ComOutput& com_;
    clsCmcEeprom* eep_ = nullptr;
    int16_t workMode_ = kModeNone;
    bool waitAnswer_ = false;
    int16_t retryCount_ = 0;
    int16_t retriesLeft_ = 0;
    int32_t lastEeAdr_ = 0;
    int32_t endAddress_ = clsCmcEeprom::kDefaultSize;
    bool running_ = false;
    int16_t nowError_ = 0;
    int16_t lastError_ = 0;
    Bytes ansInfo_;
    Bytes lastE8Answer_;
    Bytes lastPayload_;
    Bytes sendBuffer_;
    Bytes rxBuffer_;
    bool waitingForStart_ = true;
    bool idle_ = true;
    WaitKind wait_ = kWaitNone;
    clsCmcTick countdown_;
    uint8_t e8Command_ = 0;
    int frameCounter_ = 0;
    bool counterMismatch_ = false;
    std::vector<bool> received_;  // addresses a clone read has stored
};

}  // namespace kt4411r
