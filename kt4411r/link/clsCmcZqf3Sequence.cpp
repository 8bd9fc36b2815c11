/*
 * Runs the query, clone read and adjust operations as a step machine over the driver reached
 * through com_.zqf3D(). While an operation is set and the driver is not running, each task() call
 * takes the current step's action from NextAction, advances step_ and issues that action. An
 * action sends E0, E2 or E8 with the radio's codes, reports an error to the client, or finishes
 * back to standby. Once no operation is set, the link is reset after the hold countdown started
 * from holdReload_ runs out. task() needs regular calls, like the driver's own task().
 */
#include "link/clsCmcZqf3Sequence.h"

namespace kt4411r {

clsCmcZqf3Sequence::clsCmcZqf3Sequence(frmCom& com, clsCmcRadio& radio) : com_(com), radio_(radio)
{
    Reset();
}

void clsCmcZqf3Sequence::Reset()
{
    com_.zqf3D().Reset();
    com_.Reset();
    Standby();
}

void clsCmcZqf3Sequence::Standby()
{
    operation_ = kOpNone;
    step_ = 0;
    e8Hex_.clear();
}

void clsCmcZqf3Sequence::easyReset(int port)
{
    Reset();
    // Stored after Reset and applied to the port by the next Issue.
    portNo_ = static_cast<int16_t>(port);
}

void clsCmcZqf3Sequence::easyCloneRead()
{
    SetOperation(kOpRead);
    start();
}

int16_t clsCmcZqf3Sequence::easySendE8NoAnswer(const std::string& hex)
{
    SetOperation(kOpAdjust);
    e8Hex_ = hex;
    start();
    return 0;
}

int16_t clsCmcZqf3Sequence::easySendE8ReqAnswer(const std::string& hex)
{
    SetOperation(kOpAdjust);
    e8Hex_ = hex;
    // Set after SetOperation, which clears it.
    e8AnsRequired_ = true;
    start();
    return 0;
}

void clsCmcZqf3Sequence::SetComHoldReload(int32_t ms)
{
    holdReload_ = ms;
    release_.SetCounter(ms);
}

void clsCmcZqf3Sequence::SetOperation(int16_t op)
{
    operation_ = op;
    e8AnsRequired_ = false;
}

void clsCmcZqf3Sequence::start()
{
    step_ = 0;
    // Runs the first step at once rather than waiting for the next periodic call.
    task();
}

std::string clsCmcZqf3Sequence::ansNameM() const
{
    const Bytes& info = ansInfo();
    // Identity bytes 3-4 as four hex digits; empty if the identity is too short.
    return info.size() < 5 ? std::string() : BytesToHexText(Bytes(info.begin() + 3, info.begin() + 5));
}

std::string clsCmcZqf3Sequence::ansNameS() const
{
    const Bytes& info = ansInfo();
    return info.size() < 7 ? std::string() : BytesToHexText(Bytes(info.begin() + 5, info.begin() + 7));
}

int16_t clsCmcZqf3Sequence::ansDigOp() const
{
    const Bytes& info = ansInfo();
    if (info.size() < 59) return 0;
    const uint8_t b = info[58];
    // Bit 0x20 of byte 58 gives 2, otherwise bit 0x10 gives 1.
    return (b & 0x20) ? 2 : (b & 0x10) ? 1 : 0;
}

int clsCmcZqf3Sequence::DriverTest(int otherwise, bool markDriverError)
{
    // With no driver error the given action goes ahead; otherwise an error is reported, and error_
    // is set only when asked.
    if (com_.zqf3D().lastError() == 0) return otherwise;
    if (markDriverError) error_ = kErrDriver;
    return kReport;
}

int clsCmcZqf3Sequence::IdentityTest()
{
    if (com_.zqf3D().lastError() != 0) {
        error_ = kErrDriver;
        return kReport;
    }
    if (ansNameM() != radio_.radioNameM()) error_ = kErrModel;
    const Bytes& info = ansInfo();
    const std::string byte43 = info.size() >= 43 ? ByteToHex2(info[42]) : std::string();
    // Byte 42 is compared as two hex digits in text order, so "05" fails and "0A" passes; a short
    // identity gives "", which also fails.
    if (byte43 < "06") error_ = kErrIncompatible;
    const std::string sub = ansNameS();
    // Later checks overwrite error_, so a model mismatch together with a bad sub-code reports
    // kErrSubCode.
    if (client_ == nullptr || !client_->CheckSubNameLegal(sub)) {
        error_ = kErrSubCode;
    } else {
        radio_.SetRadionameS(sub);
        client_->SetDigitalOption(ansDigOp() != 0 ? -1 : 0);
    }
    return error_ != 0 ? kReport : kNone;
}

int clsCmcZqf3Sequence::NextAction()
{
    switch (operation_) {
    case kOpQuery:
        // Step 0 sends E0 and the next call finishes.
        return step_ == 0 ? kSendE0 : kFinish;
    case kOpRead:
        // Read order: send E0, test the identity, check the driver, send E2 if clean, check again,
        // then finish.
        switch (step_) {
        case 0: return kSendE0;
        case 1: return IdentityTest();
        case 2: return DriverTest(kNone, true);
        case 3: return DriverTest(kSendE2, true);
        case 4: return DriverTest(kNone, false);
        default: return DriverTest(kFinish, false);
        }
    case kOpAdjust:
        return step_ == 0 ? kSendE8 : DriverTest(kFinish, false);
    default:
        return kFinish;
    }
}

void clsCmcZqf3Sequence::task()
{
    const bool running = operation_ != kOpNone;
    // Steps advance only while the driver is idle, that is, after its answer, error or timeout.
    if (running && !com_.zqf3D().Running()) {
        int action = NextAction();
        if (action == kReport) {
            com_.SetComOpen(false);
            if (client_ != nullptr) client_->MsgBoxCloneErr(*this);
            action = kFinish;
        }
        // step_ is advanced before Issue so that the reset to 0 done by kFinish is kept.
        ++step_;
        if (action != kNone) Issue(action);
    }
    if (running) {
        // While running, the hold countdown is kept full, so it only begins to run down after the
        // operation ends.
        release_.SetCounter(holdReload_);
    } else if (holdReload_ > 0 && release_.counter() < 1 && com_.comOpen()) {
        Reset();
    }
}

void clsCmcZqf3Sequence::Issue(int action)
{
    if (action == kFinish) {
        step_ = 0;
        Standby();
        return;
    }
    clsCmcZqf3Drv& drv = com_.zqf3D();
    // Errors are cleared before each send so that DriverTest sees only this exchange.
    drv.SetLastError(0);
    error_ = 0;
    com_.SetComPortNum(portNo_);
    com_.SetComOpen(true);
    const std::string codes = radio_.radioNameM() + radio_.radionameS();
    switch (action) {
    case kSendE0:
        drv.SetWorkMode(clsCmcZqf3Drv::kModeQuery);
        // The query carries the model code and a sub-code of "0000".
        SendPayload("E0" + radio_.radioNameM() + "0000");
        break;
    case kSendE2:
        drv.SetWorkMode(clsCmcZqf3Drv::kModeRead);
        // The image is bound before E2 goes out so that E4 blocks have somewhere to go.
        drv.SetMyEep(&radio_.eepImage());
        SendPayload("E2" + codes);
        break;
    case kSendE8:
        drv.SetWorkMode(clsCmcZqf3Drv::kModeAdjust);
        // Comes after SetWorkMode, which would otherwise reset waitAnswer_.
        drv.SetWaitAnswer(e8AnsRequired_);
        // Set on every send because the driver's StopWait zeroes it.
        drv.SetRetryCount(2);
        SendPayload("E8" + codes + e8Hex_);
        break;
    default:
        break;
    }
}

void clsCmcZqf3Sequence::SendPayload(const std::string& hex)
{
    clsCmcZqf3Drv& drv = com_.zqf3D();
    // A frame the port did not take is a link error, not a silent success.
    if (drv.Send(HexTextToBytes(hex)) != 0) drv.SetNowError(clsCmcZqf3Drv::kErrRefused);
}

}  // namespace kt4411r
