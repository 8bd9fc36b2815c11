/*
 * Frames payloads for a serial link and tracks each exchange with a wait state of none, echo or
 * answer. RealSend wraps the payload as FE FE EE EF, payload, FD, sends it and then waits for the
 * same bytes to be echoed. read() passes incoming bytes to ReadEcho or ReadAnswer, which collect
 * answer frames between FE and FD in rxBuffer_ and hand each finished frame to CheckAnswer.
 * CheckAnswer acts according to the work mode: E1 stores the identity, E4 data blocks are
 * checksummed and written into the eeprom image, E5 closes a read and E8 confirms an adjust.
 * task() must be called periodically; it turns an expired countdown into an error or a resend.
 */
#include "link/clsCmcZqf3Drv.h"

#include <algorithm>

namespace kt4411r {
namespace {

// Sent frames are FE FE EE EF, payload, FD; an answer is collected from the byte after its last FE
// up to FD, and must start EF EE.
constexpr uint8_t kFE = 0xFE;
constexpr uint8_t kFD = 0xFD;
constexpr uint8_t kEF = 0xEF;
constexpr uint8_t kEE = 0xEE;

void KeepLast(Bytes& buffer, size_t limit)
{
    // Drops the oldest bytes; for example, 300 bytes with a limit of 256 lose their first 44.
    if (buffer.size() > limit) buffer.erase(buffer.begin(), buffer.end() - static_cast<long>(limit));
}

// Value of the hex pair at frame[i], frame[i + 1]; -1 when either is not a digit.
int HexPair(const Bytes& frame, size_t i)
{
    // Also -1 when the pair would run past the end of the frame.
    if (i + 1 >= frame.size()) return -1;
    const int hi = HexDigitValue(frame[i]);
    const int lo = HexDigitValue(frame[i + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// The model code and sub-code (frame bytes 4-7) must read as decimal digits.
bool CodesAreDecimal(const Bytes& frame)
{
    if (frame.size() < 7) return false;
    // Bytes 3-6 are turned into hex text and must read as decimal, so both nibbles of each byte
    // must be 0-9.
    return IsDecimalText(BytesToHexText(Bytes(frame.begin() + 3, frame.begin() + 7)));
}

}  // namespace

void clsCmcZqf3Drv::SetWorkMode(int16_t mode)
{
    workMode_ = mode;
    lastE8Answer_.clear();
    lastEeAdr_ = 0;
    // Adjust mode leaves waitAnswer_ false; a caller that wants an answer must call SetWaitAnswer
    // after this.
    waitAnswer_ = mode == kModeQuery || mode == kModeRead;
    // The identity bytes are cleared here, at the start of a query.
    if (mode == kModeQuery) ansInfo_.clear();  // a failed query must not leave an old identity behind
    // Clears the map of stored addresses; StoreBlock resizes it to the image on the first block.
    if (mode == kModeRead) received_.clear();
}

void clsCmcZqf3Drv::SetNowError(int16_t v)
{
    nowError_ = v;
    // lastError_ keeps the last non-zero error until SetLastError clears it; nowError_ follows
    // every call.
    if (v != 0) lastError_ = v;
    // Any call, even with 0, ends the current wait and frees the driver.
    StopWait();
}

bool clsCmcZqf3Drv::SendEnable() const
{
    // Needs more than 256 bytes of output room.
    return idle_ && com_.PortIsOpen() && com_.OutputRoom() > 256;
}

int16_t clsCmcZqf3Drv::Send(const Bytes& payload)
{
    const int16_t result = RealSend(payload);
    // Set after RealSend, which calls StopWait and zeroes retryCount_ when no answer is awaited,
    // so such sends get no retries.
    retriesLeft_ = retryCount_;
    return result;
}

int16_t clsCmcZqf3Drv::RetrySend()
{
    // 1 means no retry is left; task() then reports kErrNoAnswer.
    if (retriesLeft_ < 1) return 1;
    // Clears sendBuffer_ and sets idle_, which RealSend requires before it will send.
    StopWait();
    // A copy, because RealSend stores its argument into lastPayload_.
    const Bytes payload = lastPayload_;
    const int16_t result = RealSend(payload);
    --retriesLeft_;
    return result;
}

int16_t clsCmcZqf3Drv::RealSend(const Bytes& payload)
{
    // Returns 1 when refused or when output fails, 0 when the frame is out.
    if (!sendBuffer_.empty() || !SendEnable()) return 1;
    lastPayload_ = payload;
    Bytes frame{kFE, kFE, kEE, kEF};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(kFD);
    // Payload byte 5 is the first byte after the E8 command and the four code bytes; CheckE8
    // expects the answer to repeat it at frame byte 7.
    if (workMode_ == kModeAdjust && payload.size() > 5) e8Command_ = payload[5];
    if (!com_.Output(frame)) return 1;
    sendBuffer_ = std::move(frame);
    idle_ = false;
    wait_ = kWaitEcho;
    countdown_.SetCounter(kEchoTimeoutMs);
    running_ = true;
    // Without an answer wait the driver is freed at once, so no echo is looked for.
    if (!waitAnswer_) StopWait();
    return 0;
}

void clsCmcZqf3Drv::StopWait()
{
    wait_ = kWaitNone;
    sendBuffer_.clear();
    running_ = false;
    // retryCount_ is zeroed, so each send that needs retries must set it again beforehand.
    retryCount_ = 0;
    idle_ = true;
}

void clsCmcZqf3Drv::Reset()
{
    StopWait();
    ClearRxBuffer();
    nowError_ = 0;
}

void clsCmcZqf3Drv::ClearRxBuffer()
{
    rxBuffer_.clear();
    // Bytes that come before the next FE are ignored.
    waitingForStart_ = true;
}

void clsCmcZqf3Drv::task()
{
    // counter() is below 1 once the countdown has run out, and also when it was never started.
    if (wait_ == kWaitEcho && countdown_.counter() < 1) {
        SetNowError(kErrNoEcho);
    } else if (wait_ == kWaitAnswer && countdown_.counter() < 1) {
        if (RetrySend() == 1) SetNowError(kErrNoAnswer);
    }
}

void clsCmcZqf3Drv::read(const Bytes& input)
{
    Bytes data = input;
    // Each reader returns the bytes it did not use, and may change wait_, so one burst can
    // complete both the echo and the answer.
    while (!data.empty()) {
        if (wait_ == kWaitEcho) {
            data = ReadEcho(data);
        } else if (wait_ == kWaitAnswer) {
            data = ReadAnswer(data);
        } else {
            return;  // nobody waits: the bytes are dropped
        }
    }
}

Bytes clsCmcZqf3Drv::ReadEcho(const Bytes& data)
{
    // The echo is looked for in everything that came, and only what is kept
    // for the next look is cut to the buffer's size: a burst that carries the
    // echo and the answer behind it must not lose the echo.
    rxBuffer_.insert(rxBuffer_.end(), data.begin(), data.end());
    // The whole sent frame must appear in order; the empty check matters because a search for an
    // empty range matches at the start.
    const auto at = std::search(rxBuffer_.begin(), rxBuffer_.end(), sendBuffer_.begin(), sendBuffer_.end());
    if (sendBuffer_.empty() || at == rxBuffer_.end()) {
        KeepLast(rxBuffer_, kRxLimit);
        return {};
    }
    // Bytes after the echo go back to read() for the answer reader.
    Bytes rest(at + static_cast<long>(sendBuffer_.size()), rxBuffer_.end());
    rxBuffer_.clear();
    AfterEcho();
    waitingForStart_ = true;
    return rest;
}

void clsCmcZqf3Drv::AfterEcho()
{
    if (waitAnswer_) {
        wait_ = kWaitAnswer;
        countdown_.SetCounter(kAnswerTimeoutMs);
    } else {
        StopWait();
    }
}

Bytes clsCmcZqf3Drv::ReadAnswer(const Bytes& data)
{
    const auto fe = std::find(data.begin(), data.end(), kFE);
    const auto fd = std::find(data.begin(), data.end(), kFD);
    // An FE before any FD restarts the frame; for FE FE EF EE E1 ... FD, both FEs restart it and
    // collection begins at EF.
    if (fe != data.end() && (fd == data.end() || fe < fd)) {
        // Every FE starts a frame afresh, so FE FE collapses.
        rxBuffer_.clear();
        waitingForStart_ = false;
        return Bytes(fe + 1, data.end());
    }
    if (fd != data.end()) {
        Bytes rest(fd + 1, data.end());
        // Bytes up to FD with no FE before them are skipped as well.
        if (waitingForStart_) return rest;  // the tail of a frame we never saw start
        rxBuffer_.insert(rxBuffer_.end(), data.begin(), fd);
        // Only the last 256 bytes are kept, so a longer frame loses its head and fails FormatOk or
        // its check.
        KeepLast(rxBuffer_, kRxLimit);
        AfterFrame();
        rxBuffer_.clear();
        waitingForStart_ = true;
        return rest;
    }
    if (!waitingForStart_) {
        rxBuffer_.insert(rxBuffer_.end(), data.begin(), data.end());
        KeepLast(rxBuffer_, kRxLimit);
    }
    return {};
}

void clsCmcZqf3Drv::AfterFrame()
{
    // Holds the raw frame; a valid E8 answer then replaces it with the bytes after the command.
    lastE8Answer_ = rxBuffer_;
    // A frame that does not complete the operation leaves the wait running until the timeout or an
    // error.
    if (CheckAnswer(rxBuffer_)) StopWait();
}

bool clsCmcZqf3Drv::FormatOk(const Bytes& frame)
{
    return frame.size() >= 3 && frame[0] == kEF && frame[1] == kEE;
}

bool clsCmcZqf3Drv::CheckAnswer(const Bytes& frame)
{
    if (!FormatOk(frame)) return false;
    const uint8_t command = frame[2];
    // Each command is accepted only in its own mode; anything else returns false and the wait goes
    // on.
    if (command == 0xE1 && workMode_ == kModeQuery) {
        if (!CheckE1(frame)) {
            SetNowError(kErrIllegalData);
            return false;
        }
        ansInfo_ = frame;
        return true;
    }
    if (command == 0xE4 && workMode_ == kModeRead) {
        if (!CheckE4(frame)) {
            SetNowError(kErrIllegalData);
        } else {
            // Each good block restarts the answer countdown, so a long read does not time out
            // while data keeps arriving.
            countdown_.SetCounter(kAnswerTimeoutMs);
            if (!StoreBlock(frame)) SetNowError(kErrOverflow);
        }
        // E4 never completes the operation; only E5 does.
        return false;
    }
    if (command == 0xE5 && workMode_ == kModeRead) {
        if (!CheckE5(frame)) {
            SetNowError(counterMismatch_ ? kErrCounter : kErrIllegalData);
            return false;
        }
        if (!ReadComplete()) {
            SetNowError(kErrIncomplete);
            return false;
        }
        return true;
    }
    if (command == 0xE8 && workMode_ == kModeAdjust) {
        if (!CheckE8(frame)) {
            SetNowError(kErrIllegalData);
            return false;
        }
        lastE8Answer_.assign(frame.begin() + 3, frame.end());
        return true;
    }
    return false;
}

bool clsCmcZqf3Drv::CheckE1(const Bytes& frame)
{
    const size_t n = frame.size();
    if (n < 8 || !CodesAreDecimal(frame)) return false;
    // Byte 7 must equal the count of bytes after the first seven, and the frame needs at least 69
    // bytes.
    if (frame[7] != n - 7 || n < 69) return false;
    // Bytes 66-69: the radio's last address as four hex digits.
    const Bytes last(frame.begin() + 65, frame.begin() + 69);
    if (!IsHexText(BytesToText(last))) return false;
    const int32_t v = static_cast<uint16_t>(AsciiHexToInt(last));
    // Rounds up to the end of the 16-byte row holding the last address: both 0x1FF0 and 0x1FFF
    // give 0x2000.
    endAddress_ = v - (v % 16) + 16;
    frameCounter_ = 0;
    return true;
}

bool clsCmcZqf3Drv::CheckE4(const Bytes& frame)
{
    const size_t n = frame.size();
    // Layout is EF EE E4, four hex address digits, two count digits, 2*count data digits and two
    // checksum digits, so n = 11 + 2*count; n = 13 holds one data byte.
    if (n % 2 == 0 || n < 13) return false;
    int sum = 0;
    for (size_t i = 3; i < n; i += 2) {
        const int v = HexPair(frame, i);
        if (v < 0) return false;
        sum += v;
    }
    // Address, count, data and checksum pairs must sum to a multiple of 256.
    if (sum % 256 != 0) return false;
    if (static_cast<size_t>(HexPair(frame, 7)) != (n - 11) / 2) return false;
    // Counts good data frames modulo 256; E5 compares its counter field with this.
    frameCounter_ = (frameCounter_ + 1) % 256;
    return true;
}

bool clsCmcZqf3Drv::CheckE5(const Bytes& frame)
{
    counterMismatch_ = false;
    static const std::string kName = "Tyvo Inc.";
    // Needs a fixed nine-character text at bytes 3-11; the counter is read from bytes 12-13.
    bool ok = frame.size() >= 12 && std::equal(kName.begin(), kName.end(), frame.begin() + 3);
    // A frame shorter than 14 bytes gives -1 here, which counts as a mismatch.
    if (HexPair(frame, 12) != frameCounter_) counterMismatch_ = true;
    return ok && !counterMismatch_;
}

bool clsCmcZqf3Drv::CheckE8(const Bytes& frame)
{
    return frame.size() >= 8 && CodesAreDecimal(frame) && frame[7] == e8Command_;
}

bool clsCmcZqf3Drv::StoreBlock(const Bytes& frame)
{
    if (eep_ == nullptr) return false;
    // Address from the four hex digits at bytes 3-6, count from the pair at 7, data pairs from
    // byte 9.
    const int32_t address = AsciiHexToInt(Bytes(frame.begin() + 3, frame.begin() + 7));
    const int count = HexPair(frame, 7);
    Bytes data;
    for (int i = 0; i < count; ++i) data.push_back(static_cast<uint8_t>(HexPair(frame, 9 + 2 * static_cast<size_t>(i))));
    if (eep_->WriteBlock(address, data) != 0) return false;
    // Reset whenever the image size differs, which also clears any earlier marks.
    if (received_.size() != static_cast<size_t>(eep_->eeSize())) received_.assign(static_cast<size_t>(eep_->eeSize()), false);
    std::fill_n(received_.begin() + address, count, true);
    // Last address written, for example 0x0010 with 16 bytes gives 0x001F.
    lastEeAdr_ = address + count - 1;
    return true;
}

bool clsCmcZqf3Drv::ReadComplete() const
{
    if (eep_ == nullptr) return false;
    // The read is complete only if every address below the smaller of the E1 end and the image
    // size is marked; with no block stored, only an end of 0 or less passes.
    const int32_t end = std::min(endAddress_, eep_->eeSize());
    if (received_.size() < static_cast<size_t>(std::max(end, 0))) return end <= 0;
    return std::all_of(received_.begin(), received_.begin() + std::max(end, 0), [](bool b) { return b; });
}

}  // namespace kt4411r
