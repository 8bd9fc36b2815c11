/*
 * Drives a clone transfer with a radio over a serial port as a state machine, stepped by a timer
 * task and by port input. A run (identify, read or write) starts through Begin, which resets the
 * buffers and schedules an immediate first step. Each Step first matches the echo of sent bytes,
 * then performs the current state's Action, and restarts the step timer whenever something moved;
 * when the timer runs out without progress, the run fails with no answer or an echo error. States
 * go from start through an optional port script, port opening, the request and the data exchange
 * to closing, where the port drains, and completion, which closes the port and hands the result to
 * the callback. Received bytes gather in receive_, the frame being built or received in frame_,
 * and sent bytes not yet echoed in expectedEcho_.
 */
#include "core/cmcCloneDrv.h"

#include "core/StringHelpers.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kFrameStart = 0xFE;
constexpr uint8_t kFrameEnd = 0xFD;
constexpr uint8_t kAck = 0xFB;
constexpr uint8_t kRefusal = 0xFA;
// A frame longer than this is rejected: ReadFrame turns it into a one-byte frame that fails every
// check, and ReceiveData fails the run.
constexpr int kLongestFrame = 521;   // bytes kept of a frame being received
constexpr int kCompactAbove = 4096;
constexpr char kMaker[] = "Tyvo Inc.";
constexpr int kMakerLength = 9;

// Formats up to two ints into a 64-byte buffer, and snprintf cuts anything longer; callers with
// one value pass 0 as the second, which their format does not use.
std::string Format(const char* format, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

void AddText(cmcBuff& out, const std::string& text)
{
    out.AddData(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

// Only upper-case hex digits count, so a frame written in lower case is rejected as a bad frame.
int UpperHexValue(uint8_t c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// True when both nibbles are 0 to 9, e.g. 0x47 passes and 0x4A does not.
bool IsDecimalPair(uint8_t b)
{
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

// A frame shorter than head never matches.
bool StartsWith(const cmcBuff& frame, std::initializer_list<uint8_t> head)
{
    if (frame.Length() < static_cast<int>(head.size())) {
        return false;
    }
    int i = 0;
    for (uint8_t b : head) {
        if (*frame.At(i++) != b) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The task callback turns input watching back on at every tick, since OnInput switches it off
// while input is waiting.
cmcCloneDrv::cmcCloneDrv(std::unique_ptr<platform::SerialPort> port)
    : port_(port ? std::make_unique<cmcComm>(std::move(port)) : std::make_unique<cmcComm>()),
      task_(new cmcTask)
{
    task_->SetCallback(
        [](void* self, cmcTask*) {
            auto* engine = static_cast<cmcCloneDrv*>(self);
            engine->port_->SetInputWatchEnabled(true);
            engine->OnTick();
            // Back to the regular step after a first step or a settling wait.
            if (engine->state_ != kIdle && !engine->settling_ && !engine->firstStepDue_ &&
                engine->task_->Interval() != kStepMs) {
                engine->task_->SetInterval(kStepMs);
            }
        },
        this);
    port_->SetInputHandler([this] { OnInput(); });
}

cmcCloneDrv::~cmcCloneDrv()
{
    task_.reset();
    port_->Close();
}

void cmcCloneDrv::SetPort(int portNumber, const std::string& settings)
{
    portNumber_ = portNumber;
    runSettings_ = settings;
}

void cmcCloneDrv::SetModel(int modelCode, int subCode)
{
    modelCode_ = modelCode;
    subCode_ = subCode;
}

void cmcCloneDrv::SetAckInterval(int period, int phase)
{
    // A value of zero or below keeps the current one, so a period of 0 cannot be set here.
    if (period > 0) {
        ackPeriod_ = period;
    }
    if (phase > 0) {
        ackPhase_ = phase;
    }
}

void cmcCloneDrv::SetTimeout(int ms)
{
    if (ms > 0) {
        defaultTimeout_ = static_cast<uint32_t>(ms);
    }
}

void cmcCloneDrv::SetAckTimeout(int ms)
{
    if (ms > 0) {
        ackTimeout_ = static_cast<uint32_t>(ms);
    }
}

// ---- runs ----------------------------------------------------------------

bool cmcCloneDrv::StartIdentify(Callback callback, void* userData)
{
    return Begin(dst_CDrv_Result::kIdentify, std::move(callback), userData);
}

bool cmcCloneDrv::StartRead(const cmcRangeList* ranges, Callback callback, void* userData)
{
    if (IsBusy()) {
        return false;
    }
    // Without ranges, a good end frame finishes the read with kOk and no completeness check.
    haveRanges_ = ranges != nullptr;
    ranges_ = ranges != nullptr ? *ranges : cmcRangeList();
    return Begin(dst_CDrv_Result::kRead, std::move(callback), userData);
}

bool cmcCloneDrv::StartWrite(const cmcEeprom& image, const cmcRangeList& ranges, Callback callback, void* userData)
{
    if (IsBusy()) {
        return false;
    }
    haveRanges_ = true;
    ranges_ = ranges;
    rangeIndex_ = 0;
    // An empty list leaves the address at 0, and WriteData then goes straight to the end frame.
    writeAddress_ = ranges_.empty() ? 0 : ranges_.front().first;
    // IsBusy was checked above, so Begin starts the run here.
    Begin(dst_CDrv_Result::kWrite, std::move(callback), userData);
    // The image is stored after Begin, because NewResult inside Begin replaces the result.
    result_->image = image;
    // A range that leaves the image would make the frame builder read outside
    // it: the run fails before anything is sent.
    for (const auto& range : ranges_) {
        if (range.IsEnd()) {
            break;
        }
        if (!result_->image.IsValid(range.first) || !result_->image.IsValid(range.last)) {
            result_->error = kOutsideRange;
            // The first step then finds the run closing and completes it with this error once the
            // port has drained, though the call still returns true.
            state_ = kClosing;
            stepTimer_.Start(defaultTimeout_);
            break;
        }
    }
    return true;
}

bool cmcCloneDrv::Begin(uint8_t mode, Callback callback, void* userData)
{
    if (IsBusy()) {
        return false;
    }
    mode_ = mode;
    callback_ = std::move(callback);
    userData_ = userData;
    NewResult(mode);
    receive_.Clear();
    frame_.Clear();
    expectedEcho_.Clear();
    ackDue_ = false;
    settling_ = false;
    state_ = kStart;
    stepTimer_.Start(defaultTimeout_);
    firstStepDue_ = true;
    // A mid-step change of interval is undone in the task callback once the first step has run.
    task_->SetInterval(1);  // the first step at once, then every kStepMs
    return true;
}

void cmcCloneDrv::NewResult(uint8_t mode)
{
    result_ = std::make_unique<dst_CDrv_Result>();
    result_->mode = mode;
    // The error stays kPortError until a later step sets another code.
    result_->error = kPortError;
    result_->modelCode = modelCode_;
    result_->subCode = subCode_;
    // A size of zero or below gives an empty image.
    result_->image.Resize(imageSize_ > 0 ? imageSize_ : 0);
    bytesMoved_ = 0;
    frameCount_ = 0;
    dataBytes_ = 0;
}

void cmcCloneDrv::OnInput()
{
    // Not inside a tick (a completion callback may run a modal loop) and not
    // between runs.
    if (inTick_ || state_ == kIdle || task_->Busy()) {
        return;
    }
    OnTick();
    // Input this step left for later would wake us again at once: wait for
    // the next tick instead.
    if (port_->InCount() > 0) {
        port_->SetInputWatchEnabled(false);
    }
}

void cmcCloneDrv::OnTick()
{
    inTick_ = true;
    // Leave resets inTick_ on every exit from this method.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inTick_};
    if (state_ != kIdle) {
        Step();
    }
    // A run that has just ended closes in the same tick when the port has
    // nothing left to send.
    if (state_ == kClosing && port_->Pending() == 0) {
        Step();
    }
    // A port error replaces any earlier error and completes the run without waiting for the port
    // to drain.
    if (state_ != kIdle && port_->HasError()) {
        result_->error = kWriteFailed;
        state_ = kComplete;
    }
    if (state_ == kComplete) {
        Complete();
    }
    if (state_ == kIdle) {
        task_->SetInterval(-1);
    }
}

void cmcCloneDrv::Complete()
{
    port_->Close();
    state_ = kIdle;
    settling_ = false;
    receive_.Clear();
    frame_.Clear();
    expectedEcho_.Clear();
    // The callback may start the next run, which makes a new result; this one
    // is freed when the callback returns.
    std::unique_ptr<dst_CDrv_Result> result = std::move(result_);
    Callback callback = std::move(callback_);
    void* userData = userData_;
    // Cleared before the call, so a callback that starts a new run can store its own callback and
    // user data.
    callback_ = nullptr;
    userData_ = nullptr;
    if (callback && result) {
        callback(userData, *result);
    }
}

void cmcCloneDrv::FlushInput()
{
    if (!port_->IsOpen()) {
        return;
    }
    uint8_t byte = 0;
    // At most 65535 bytes are dropped per call, so a line that keeps sending does not hold the
    // step.
    for (int dropped = 0; dropped < 65535 && port_->Read(&byte, 1) > 0; ++dropped) {
    }
}

void cmcCloneDrv::StartSettling()
{
    FlushInput();
    settling_ = true;
    settleTimer_.Start(kSettleMs);
    // The next tick comes when the line has settled, not on the old beat (one
    // millisecond more, since the clock counts whole milliseconds).
    task_->SetInterval(static_cast<int>(kSettleMs) + 1);
}

// ---- the step ------------------------------------------------------------

void cmcCloneDrv::Step()
{
    firstStepDue_ = false;
    // Bytes handed over since the last step go out as soon as the device takes them.
    port_->Kick();
    // While settling, input is thrown away and the step ends early; the step timer is not
    // restarted meanwhile.
    if (settling_) {
        FlushInput();
        if (settleTimer_.Remaining() > 0) {
            return;
        }
        settling_ = false;
    }

    // By default a step moves to the next state number, and Action overrides next wherever the
    // order differs.
    int next = state_ + 1;
    bool progress = true;
    // Expiry is read before the step's work, so anything this step moves still counts as progress
    // and restarts the timer.
    const bool expired = stepTimer_.Remaining() == 0;

    if (!EchoPart(progress)) {
        return;  // the echo did not match: the run is already closing
    }
    // In state 11 the writer may run ahead of the echo by this much.
    const int allowance = state_ == kSendData ? 128 : 0;
    if (state_ != kClosing && expectedEcho_.Length() > allowance) {
        next = state_;  // still waiting for the echo
    } else {
        Action(next, progress);
    }

    // A change of state counts as progress and starts the timer with the new state's timeout.
    if (next != state_) {
        progress = true;
    }
    if (progress) {
        stepTimer_.Start(TimeoutFor(next));
    } else if (expired) {
        if (state_ == kClosing) {
            next = kComplete;  // the port did not drain: finish with the first error
        } else {
            // An echo still outstanding at expiry means the device did not echo what was sent.
            result_->error = echoCheck_ && expectedEcho_.Length() > 0 ? kEchoError : kNoAnswer;
            next = kClosing;
            stepTimer_.Start(defaultTimeout_);
        }
    }
    if (receive_.Length() > kCompactAbove) {
        receive_.Compact();
    }
    if (expectedEcho_.Length() > kCompactAbove) {
        expectedEcho_.Compact();
    }
    state_ = static_cast<uint8_t>(next);
}

bool cmcCloneDrv::EchoPart(bool& progress)
{
    // echoRan_ tells the actions of this step that input was read for the echo, so a matched echo
    // can count as their progress.
    echoRan_ = false;
    if (!echoCheck_) {
        expectedEcho_.Clear();
        return true;
    }
    if (state_ == kClosing || expectedEcho_.Length() == 0) {
        return true;
    }
    ReadIntoReceive();
    echoRan_ = true;
    // Reading for the echo counts as progress only once at least one byte has matched.
    progress = false;
    while (receive_.Length() > 0 && expectedEcho_.Length() > 0) {
        // Bytes are matched one at a time from the front; received bytes beyond the expected echo
        // stay in receive_ for the frame readers.
        if (*receive_.At(0) != *expectedEcho_.At(0)) {
            result_->error = kEchoError;
            state_ = kClosing;
            stepTimer_.Start(defaultTimeout_);
            return false;
        }
        receive_.PopFront();
        expectedEcho_.PopFront();
        progress = true;
    }
    return true;
}

uint32_t cmcCloneDrv::TimeoutFor(int state) const
{
    switch (state) {
    case kScript: return script_.empty() ? defaultTimeout_ : scriptStepTimeout_;
    case kWaitE1: return identifyTimeout_;
    case kWaitFirstAck: return ackTimeout_;
    case kWaitE6: return endAnswerTimeout_;
    default: return defaultTimeout_;
    }
}

void cmcCloneDrv::Fail(uint8_t code, int& next)
{
    result_->error = code;
    next = kClosing;
}

void cmcCloneDrv::Action(int& next, bool& progress)
{
    switch (state_) {
    // kUnused holds its state; an unknown state goes idle.
    case kUnused: next = state_; break;
    case kStart: next = kScript; break;
    case kScript: RunScriptElement(next, progress); break;
    case kOpen: OpenForRun(next); break;
    case kSendE0:
        SendRequest(0xE0);
        next = kWaitE1;
        break;
    case kWaitE1:
        // One reply ends an identify run: CheckE1 sets the error, good or bad, and the run closes.
        if (auto frame = ReadFrame()) {
            CheckE1(*frame);
            next = kClosing;
        } else {
            next = state_;
            progress = false;
        }
        break;
    case kSendE2:
        SendRequest(0xE2);
        next = kReceiveData;
        break;
    case kReceiveData: ReceiveData(next, progress); break;
    case kSendE3:
        SendRequest(0xE3);
        // With waitAck_ the first data frame waits until the radio has sent an acknowledgement.
        next = waitAck_ ? kWaitFirstAck : kSendData;
        break;
    case kWaitFirstAck:
    case kWaitAck: WaitForAck(next, progress); break;
    case kSendData: WriteData(next, progress); break;
    case kSendE5:
        SendEnd();
        next = kWaitE6;
        break;
    case kWaitE6: CheckE6(next, progress); break;
    case kClosing:
        if (port_->Pending() == 0) {
            next = kComplete;
        } else {
            next = state_;
            progress = false;
        }
        break;
    default: next = kIdle; break;
    }
}

// ---- script and opening --------------------------------------------------

void cmcCloneDrv::RunScriptElement(int& next, bool& progress)
{
    bool handled = false;
    if (!script_.empty()) {
        handled = true;
        // The script is a sequence of elements: "(settings)" reopens the port with those settings
        // and then settles, and anything else up to the next "(" is sent as hex bytes, e.g.
        // "(s1)0102(s2)" reopens, sends two bytes and reopens.
        if (script_[0] == '(') {
            const auto close = script_.find(')');
            const std::string settings = script_.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            // A "(" without ")" takes the rest of the script as settings and empties it.
            script_.erase(0, close == std::string::npos ? std::string::npos : close + 1);
            port_->Close();
            if (!port_->Open(portNumber_, settings)) {
                script_.clear();
                Fail(kPortError, next);
                return;
            }
            StartSettling();
        } else {
            const auto open = script_.find('(');
            cmcBuff bytes;
            HexToBuff(bytes, std::string_view(script_).substr(0, open));
            // When no "(" follows, npos erases the rest, so the last hex part empties the script.
            script_.erase(0, open);
            SendBytes(bytes);
        }
    }
    if (!script_.empty() || port_->Pending() > 0) {
        next = kScript;
        // Waiting for the port to drain is no progress, so a port that never
        // drains runs into the timeout instead of holding the run forever.
        progress = handled || (echoRan_ && progress);
    } else {
        next = kOpen;
    }
}

void cmcCloneDrv::OpenForRun(int& next)
{
    port_->Close();
    if (!port_->Open(portNumber_, runSettings_)) {
        Fail(kPortError, next);
        return;
    }
    StartSettling();
    // Read goes to the E2 request, write to E3, and any other mode to the E0 identify request.
    next = mode_ == dst_CDrv_Result::kRead ? kSendE2 : (mode_ == dst_CDrv_Result::kWrite ? kSendE3 : kSendE0);
}

// ---- sending -------------------------------------------------------------

void cmcCloneDrv::SendBytes(const cmcBuff& bytes)
{
    port_->Write(bytes.Data(), bytes.Length());
    // Every byte sent is expected back as echo; EchoPart discards it when echo checking is off.
    expectedEcho_.Append(bytes);
}

void cmcCloneDrv::SendRequest(uint8_t command)
{
    cmcBuff bytes;
    // E.g. command E0 with model 0x1234 and sub code 5 gives FEFE EE EF E0 1234 0005 FD, with each
    // code masked to 16 bits.
    HexToBuff(bytes, Format("FEFE EE EF %02X", command, 0) +
                         Format(" %04X %04X FD", modelCode_ & 0xFFFF, subCode_ & 0xFFFF));
    cmcBuff out;
    // A preamble of zero or below adds no extra start bytes.
    out.AddFill(kFrameStart, requestPreamble_ > 0 ? requestPreamble_ : 0);
    out.Append(bytes);
    SendBytes(out);
    // frame_ is emptied so that the reply is collected into a fresh frame.
    frame_.Clear();
}

void cmcCloneDrv::SendEnd()
{
    cmcBuff bytes;
    HexToBuff(bytes, "FEFE EE EF E5 54 79 76 6F 20 49 6E 63 2E");
    if (includeCount_) {
        // The count goes as two ASCII hex characters, e.g. 26 frames as "1A", and only its low
        // byte is sent.
        AddText(bytes, Format("%02X", frameCount_ & 0xFF, 0));
    }
    bytes.AddByte(kFrameEnd);
    SendBytes(bytes);
}

// ---- receiving -----------------------------------------------------------

int cmcCloneDrv::ReadIntoReceive()
{
    const int n = port_->Read(readBlock_, sizeof readBlock_);
    if (n > 0) {
        receive_.AddData(readBlock_, n);
    }
    // A failed read (a negative count) counts as nothing read.
    return n > 0 ? n : 0;
}

std::optional<cmcBuff> cmcCloneDrv::ReadFrame()
{
    bytesMoved_ += ReadIntoReceive();
    std::optional<cmcBuff> received;
    while (receive_.Length() > 0) {
        const uint8_t b = static_cast<uint8_t>(receive_.PopFront());
        // Each FE restarts the frame with FE as its first byte, so a preamble of several FEs
        // leaves just one.
        if (b == kFrameStart) {
            frame_.SetData(&b, 1);
        } else if (frame_.Length() == 0) {
            // outside a frame: dropped
        } else if (b == kFrameEnd) {
            // A later complete frame in the same input replaces this one as the result.
            received = frame_;
            frame_.Clear();
        } else if (frame_.Length() >= kLongestFrame) {
            frame_.Clear();
            received = cmcBuff();
            received->AddByte(0);  // fails every check
        } else {
            frame_.AddByte(b);
        }
    }
    return received;
}

void cmcCloneDrv::CheckE1(const cmcBuff& frame)
{
    // The reply must start FE EF EE E1 and hold four code bytes; whatever follows them is kept as
    // the identity.
    if (frame.Length() < 8 || !StartsWith(frame, {0xFE, 0xEF, 0xEE, 0xE1})) {
        result_->error = kBadFrame;
        return;
    }
    for (int i = 4; i < 8; ++i) {
        if (!IsDecimalPair(*frame.At(i))) {
            result_->error = kBadFrame;
            return;
        }
    }
    // Each code combines two bytes into a 16-bit number, e.g. 0x12 0x34 gives 4660.
    result_->modelCode = *frame.At(4) * 256 + *frame.At(5);
    result_->subCode = *frame.At(6) * 256 + *frame.At(7);
    result_->identity.SetData(frame.At(0) + 8, frame.Length() - 8);
    result_->error = kOk;
}

void cmcCloneDrv::ReceiveData(int& next, bool& progress)
{
    // Only an accepted frame is progress; the state holds until the end frame.
    next = state_;
    progress = false;
    bytesMoved_ += ReadIntoReceive();
    while (receive_.Length() > 0) {
        const uint8_t b = static_cast<uint8_t>(receive_.PopFront());
        if (b == kFrameStart) {
            frame_.SetData(&b, 1);
            continue;
        }
        if (frame_.Length() == 0) {
            continue;
        }
        if (b != kFrameEnd) {
            frame_.AddByte(b);
            // Unlike in ReadFrame, an overlong frame here fails the whole read.
            if (frame_.Length() > kLongestFrame) {
                Fail(kBadFrame, next);
                return;
            }
            continue;
        }
        const int check = CheckDataFrame(frame_);
        frame_.Clear();
        // The check gives 1 for an accepted data frame and a result code otherwise, where 0 is
        // taken as a good end frame.
        if (check == 1) {
            ++frameCount_;
            progress = true;
            continue;
        }
        // A good end frame runs the completeness check when ranges were given.
        result_->error = static_cast<uint8_t>(check == 0 ? (haveRanges_ ? Completeness() : kOk) : check);
        next = kClosing;
        return;
    }
}

int cmcCloneDrv::CheckDataFrame(const cmcBuff& frame)
{
    const int length = frame.Length();
    // At least 12 bytes means FE EF EE, the command and at least eight hex characters; data frames
    // that arrive outside the read are rejected.
    if (length < 12 || length > 522 || !StartsWith(frame, {0xFE, 0xEF, 0xEE}) || state_ != kReceiveData) {
        return kBadFrame;
    }
    switch (*frame.At(3)) {
    case 0xE4: return CheckE4(frame);
    case 0xE5: return CheckE5(frame);
    default: return kBadFrame;
    }
}

int cmcCloneDrv::CheckE4(const cmcBuff& frame)
{
    // The text after the head is hex for address (two bytes), count n, n data bytes and a
    // checksum, and all bytes must sum to 0 mod 256, e.g. "010002AABB98" writes AA BB at 0x0100,
    // because 01+00+02+AA+BB+98 is 0x200.
    const int chars = frame.Length() - 4;
    if (chars % 2 != 0) {
        return kBadFrame;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(chars / 2));
    unsigned sum = 0;
    for (int i = 4; i < frame.Length(); i += 2) {
        const int high = UpperHexValue(*frame.At(i));
        const int low = UpperHexValue(*frame.At(i + 1));
        if (high < 0 || low < 0) {
            return kBadFrame;
        }
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        sum += bytes.back();
    }
    // The 12-byte minimum guarantees at least four decoded bytes, so index 2 exists.
    const int n = bytes[2];
    if (static_cast<int>(bytes.size()) != n + 4 || sum % 256 != 0) {
        return kBadFrame;
    }
    const int address = bytes[0] * 256 + bytes[1];
    // A frame without data is accepted without touching the image or the bitmap.
    if (n == 0) {
        return 1;
    }
    if (!result_->image.IsBlockInside(address, n)) {
        return kOutsideRange;
    }
    result_->image.WriteBlock(address, bytes.data() + 3, n);
    const int last = address + n - 1;
    // The bitmap holds one bit per received address and grows as needed, e.g. address 0x0100 sets
    // bit 0 of byte 32.
    cmcBuff& bitmap = result_->received;
    if (bitmap.Length() < last / 8 + 1) {
        bitmap.AddFill(0, last / 8 + 1 - bitmap.Length());
    }
    for (int a = address; a <= last; ++a) {
        *bitmap.At(a / 8) |= static_cast<uint8_t>(1u << (a % 8));
    }
    dataBytes_ += n;
    return 1;
}

int cmcCloneDrv::CheckE5(const cmcBuff& frame) const
{
    // The expected text is the maker text, followed by the frame count as two hex characters when
    // includeCount_ is set.
    std::string expected = kMaker;
    if (includeCount_) {
        expected += Format("%02X", frameCount_ & 0xFF, 0);
    }
    const int dataLength = frame.Length() - 4;
    if (dataLength != static_cast<int>(expected.size())) {
        return kBadFrame;
    }
    const uint8_t* data = frame.At(0) + 4;
    if (std::memcmp(data, kMaker, kMakerLength) != 0) {
        return kBadFrame;
    }
    // The right maker text with another count gives kCountDiffers.
    return std::memcmp(data, expected.data(), expected.size()) == 0 ? kOk : kCountDiffers;
}

int cmcCloneDrv::Completeness() const
{
    if (!haveRanges_ || !result_) {
        return kIncomplete;
    }
    const int size = result_->image.Size();
    // required gets one bit for each requested address that lies inside the image.
    std::vector<uint8_t> required(static_cast<size_t>((size + 7) / 8), 0);
    // A requested address outside the image can never arrive.
    bool unreachable = false;
    for (const auto& range : ranges_) {
        if (range.IsEnd()) {
            break;
        }
        for (int64_t a = range.first; a <= range.last; ++a) {
            if (a < 0 || a >= size) {
                unreachable = true;
                continue;
            }
            required[static_cast<size_t>(a / 8)] |= static_cast<uint8_t>(1u << (a % 8));
        }
    }
    std::vector<uint8_t> received(result_->received.Data(), result_->received.Data() + result_->received.Length());
    // A received bit outside the required set, or a bitmap longer than required, gives
    // kOutsideRange.
    if (received.size() > required.size()) {
        return kOutsideRange;
    }
    received.resize(required.size(), 0);
    for (size_t i = 0; i < required.size(); ++i) {
        if (received[i] & ~required[i]) {
            return kOutsideRange;
        }
    }
    // Otherwise every required bit must have arrived, and no requested address may lie outside the
    // image.
    return received == required && !unreachable ? kOk : kIncomplete;
}

// ---- writing -------------------------------------------------------------

void cmcCloneDrv::WaitForAck(int& next, bool& progress)
{
    bytesMoved_ += ReadIntoReceive();
    // One byte is taken per step, and a byte that is neither acknowledgement nor refusal is
    // dropped.
    const int b = receive_.PopFront();
    if (b == kAck) {
        // The radio is ready: the next frames go out in this same step.
        next = kSendData;
        // WriteData may move on to kWaitAck again or to kSendE5.
        WriteData(next, progress);
        progress = true;
    } else if (b == kRefusal) {
        Fail(kBadFrame, next);
    } else {
        next = state_;
        progress = false;
    }
}

bool cmcCloneDrv::AtEndOfList() const
{
    return rangeIndex_ >= ranges_.size() || ranges_[rangeIndex_].IsEnd();
}

void cmcCloneDrv::WriteData(int& next, bool& progress)
{
    next = kSendData;
    // Progress is a frame handed over or an echo that came back, so a port
    // that never drains runs into the timeout.
    if (!echoRan_) {
        progress = false;
    }
    // At most eight frames are handed over per step.
    for (int pass = 0; pass < 8; ++pass) {
        if (frame_.Length() == 0) {
            if (AtEndOfList()) {
                // The end frame waits until every data byte has left the port.
                if (port_->Pending() == 0) {
                    next = kSendE5;
                }
                return;
            }
            // With the range finished, writing moves to the next range's first address without
            // building a frame.
            if (writeAddress_ > ranges_[rangeIndex_].last) {
                ++rangeIndex_;
                if (!AtEndOfList()) {
                    writeAddress_ = ranges_[rangeIndex_].first;
                }
                continue;
            }
            BuildDataFrame();
        }
        // Hand the frame over only while the port is not flooded.
        if (port_->Pending() > 4 * frame_.Length()) {
            return;
        }
        SendBytes(frame_);
        bytesMoved_ += frame_.Length();
        frame_.Clear();
        progress = true;
        // The radio acknowledges a frame it has received, so the wait starts
        // only once that frame has been handed to the port.
        if (ackDue_) {
            ackDue_ = false;
            next = kWaitAck;
            return;
        }
    }
}

void cmcCloneDrv::BuildDataFrame()
{
    const cmcRange& range = ranges_[rangeIndex_];
    // The frame stops at the next block boundary or the range's end, whichever comes first, e.g.
    // blockSize_ 16 at address 0x0108 gives 8 bytes.
    int n = blockSize_ - (writeAddress_ % blockSize_);
    if (range.last - writeAddress_ + 1 < n) {
        n = range.last - writeAddress_ + 1;
    }
    const int preamble = frameCount_ == 0 ? firstDataPreamble_ : laterDataPreamble_;
    frame_.AddFill(kFrameStart, preamble > 0 ? preamble : 0);
    cmcBuff head;
    HexToBuff(head, "FEFE EE EF E4");
    frame_.Append(head);
    unsigned sum = ((writeAddress_ >> 8) & 0xFF) + (writeAddress_ & 0xFF) + static_cast<unsigned>(n);
    std::string text = Format("%04X%02X", writeAddress_ & 0xFFFF, n);
    for (int i = 0; i < n; ++i) {
        const uint8_t b = result_->image.GetByte(writeAddress_ + i);
        sum += b;
        text += Format("%02X", b, 0);
    }
    // The checksum is the two's complement of the sum, so all bytes add up to 0 mod 256 as CheckE4
    // requires.
    text += Format("%02X", (0u - sum) & 0xFF, 0);
    AddText(frame_, text);
    frame_.AddByte(kFrameEnd);
    // The count feeds the preamble choice and the count in the end frame.
    ++frameCount_;
    writeAddress_ += n;
    dataBytes_ += n;
    // E.g. with ackPeriod_ 64 and ackPhase_ 0, an acknowledgement is awaited after the frame that
    // ends at address 0x40.
    ackDue_ = ackPeriod_ > 0 && writeAddress_ != range.first && writeAddress_ % ackPeriod_ == ackPhase_;
}

void cmcCloneDrv::CheckE6(int& next, bool& progress)
{
    auto frame = ReadFrame();
    if (!frame) {
        next = state_;
        progress = false;
        return;
    }
    // The confirmation must be exactly FE EF EE E6 00; any other frame gives kNotConfirmed.
    const bool good = frame->Length() == 5 && StartsWith(*frame, {0xFE, 0xEF, 0xEE, 0xE6, 0x00});
    result_->error = good ? kOk : kNotConfirmed;
    next = kClosing;
}
