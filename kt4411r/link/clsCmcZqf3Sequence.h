/*
 * Keeps one request's settings (operation, port, adjust payload as hex, whether an answer is
 * needed, hold time) together with the step counter that task() moves on, plus the error code of
 * the last run. The frmCom and radio objects are held by reference, so both must outlive the
 * sequencer. Answers are not copied here; they are read from the driver that frmCom owns.
 */
#pragma once
#include "link/SequenceClient.h"
#include "link/clsCmcRadio.h"
#include "link/clsCmcTick.h"
#include "link/frmCom.h"

#include <string>

namespace kt4411r {

// Turns the program's requests (connect and read the image, send an adjust
// command) into driver steps: opens the port for each step, waits for the
// driver, checks the radio's identity and closes the port after the idle time.
class clsCmcZqf3Sequence {
public:
    enum Operation : int16_t { kOpNone = 0, kOpQuery = 1, kOpRead = 2, kOpAdjust = 4 };
    enum SeqError : int16_t { kErrModel = 1, kErrSubCode = 2, kErrIncompatible = 3, kErrDriver = 4 };

    clsCmcZqf3Sequence(frmCom& com, clsCmcRadio& radio);

    // Not owned; stays null until a client is set.
    void SetClient(SequenceClient* client) { client_ = client; }
    frmCom& com() { return com_; }

    void Reset();
    void Standby();
    void easyReset(int port);
    void easyCloneRead();
    int16_t easySendE8NoAnswer(const std::string& hex);
    int16_t easySendE8ReqAnswer(const std::string& hex);

    void SetComHoldReload(int32_t ms);
    int32_t comHoldReload() const { return holdReload_; }
    int16_t ComPortNo() const { return portNo_; }
    // Narrowed to int16_t with no range check here.
    void SetComPortNo(int v) { portNo_ = static_cast<int16_t>(v); }
    void SetOperation(int16_t op);
    int16_t Operation() const { return operation_; }
    const std::string& e8HexStrToSend() const { return e8Hex_; }
    bool e8AnsRequired() const { return e8AnsRequired_; }

    void start();
    // A run counts as in progress for as long as step_ is nonzero.
    bool OpRunning() const { return step_ != 0; }
    int16_t error() const { return error_; }
    // A reference into the driver's own buffer, so it changes whenever the driver takes a new
    // answer.
    const Bytes& ansInfo() const { return com_.zqf3D().ansInfo(); }
    std::string ansNameM() const;
    std::string ansNameS() const;
    int16_t ansDigOp() const;

    void task();

private:
    enum Action { kNone = 0, kSendE0 = 1, kSendE2 = 2, kSendE8 = 4, kReport = 5, kFinish = 6 };

    int NextAction();
    int DriverTest(int otherwise, bool markDriverError);
    int IdentityTest();
    void Issue(int action);
    void SendPayload(const std::string& hex);

    frmCom& com_;
    clsCmcRadio& radio_;
    SequenceClient* client_ = nullptr;
    int16_t portNo_ = 1;
    int16_t operation_ = kOpNone;
    int16_t step_ = 0;
    std::string e8Hex_;
    bool e8AnsRequired_ = false;
    int32_t holdReload_ = 0;
    clsCmcTick release_;
    int16_t error_ = 0;
};

}  // namespace kt4411r
