/*
 * Simulates a radio on a framed protocol: FromHost counts, optionally echoes and parses host bytes
 * into frames, and HandleFrame answers identify, read and write commands. Answers are queued by
 * Put with the microsecond each byte finishes crossing the line, on a clock that Clock advances
 * from the callers' millisecond times; ToHost hands out what is due. A write command opens a
 * session in which data frames are stored and acknowledged until an end frame closes it. The
 * faults_ settings corrupt, drop or cut chosen frames and acknowledgements.
 */
#include "testsupport/SimulatedRadio.h"

#include <cstdio>
#include <cstring>

namespace testsupport {
namespace {

constexpr uint8_t kStart = 0xFE;
constexpr uint8_t kEnd = 0xFD;
constexpr uint8_t kToRadio = 0xEE;
constexpr uint8_t kToHost = 0xEF;
constexpr char kMaker[] = "Tyvo Inc.";
constexpr size_t kLongestFrame = 1024;

void AddHex(std::vector<uint8_t>& out, unsigned value, int digits, bool lower)
{
    char text[16];
    std::snprintf(text, sizeof text, lower ? "%0*x" : "%0*X", digits, value);
    out.insert(out.end(), text, text + digits);
}

int HexValue(uint8_t c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

SimulatedRadio::SimulatedRadio()
{
    SetMemorySize(0x7D80);
    FillPattern();
}

void SimulatedRadio::SetModel(int modelCode, int subCode)
{
    modelCode_ = modelCode;
    subCode_ = subCode;
}

void SimulatedRadio::SetMemorySize(int size)
{
    memory_.resize(static_cast<size_t>(size > 0 ? size : 0), 0xFF);
    // The identity block: its own length first, and at 58 the last address of
    // the memory as four hex digits.
    identity_.assign(80, 0);
    identity_[0] = 80;
    char text[8];
    // Byte 58 on holds the last address as four hex digits: size 0x7D80 gives 7D7F.
    std::snprintf(text, sizeof text, "%04X", (size - 1) & 0xFFFF);
    std::memcpy(identity_.data() + 58, text, 4);
}

void SimulatedRadio::FillPattern(uint8_t seed)
{
    for (size_t a = 0; a < memory_.size(); ++a) {
        memory_[a] = static_cast<uint8_t>(a * 7 + (a >> 8) + seed);
    }
}

void SimulatedRadio::HostSettings(const platform::SerialSettings& settings)
{
    baud_ = settings.baud > 0 ? settings.baud : 9600;
    // Start bit, data bits, a parity bit unless parity is 'n', and stop bits: 8 data, no parity, 1
    // stop is 10 bits.
    bitsPerByte_ = 1 + settings.dataBits + (settings.parity == 'n' ? 0 : 1) + settings.stopBits;
    log_.bauds.push_back(settings.baud);
}

// ---- the line ------------------------------------------------------------

void SimulatedRadio::Clock(uint32_t nowMs)
{
    if (!clockStarted_) {
        clockStarted_ = true;
        lastMs_ = nowMs;
    }
    // The first call only sets the base; differences are taken in 32-bit unsigned arithmetic, so a
    // wrapping millisecond count still moves forward: 0xFFFFFFF0 to 0x10 adds 32000 us.
    nowUs_ += static_cast<uint64_t>(static_cast<uint32_t>(nowMs - lastMs_)) * 1000;
    lastMs_ = nowMs;
}

void SimulatedRadio::Put(uint8_t byte, uint64_t notBefore)
{
    if (!pacing_) {
        out_.push_back({0, byte});
        return;
    }
    // One wire: a byte starts when the line is free and arrives a whole
    // character time later.
    const uint64_t byteUs = static_cast<uint64_t>(bitsPerByte_) * 1000000 / static_cast<uint64_t>(baud_);
    const uint64_t start = notBefore > lineFreeUs_ ? notBefore : lineFreeUs_;
    lineFreeUs_ = start + byteUs;
    out_.push_back({lineFreeUs_, byte});
}

void SimulatedRadio::SendBytes(const std::vector<uint8_t>& bytes)
{
    const uint64_t notBefore = nowUs_ + static_cast<uint64_t>(answerDelayMs_) * 1000;
    for (uint8_t b : bytes) {
        Put(b, notBefore);
    }
    if (pacing_ && !bytes.empty()) {
        // answerDoneUs_ marks when this answer's last byte lands; FromHost counts host bytes
        // arriving before then as collisions.
        answerDoneUs_ = lineFreeUs_;
    }
}

void SimulatedRadio::Hush()
{
    out_.clear();
    lineFreeUs_ = nowUs_;
    answerDoneUs_ = nowUs_;
    frame_.clear();
    writing_ = false;
    rxIndex_ = 0;
}

void SimulatedRadio::Answer(const std::vector<uint8_t>& bytes)
{
    if (faults_.silent || faults_.mute) {
        return;
    }
    SendBytes(bytes);
}

std::vector<uint8_t> SimulatedRadio::FrameBytes(uint8_t command, const std::vector<uint8_t>& data) const
{
    std::vector<uint8_t> out(static_cast<size_t>(answerPreamble_), kStart);
    out.insert(out.end(), faults_.garbage.begin(), faults_.garbage.end());
    out.insert(out.end(), {kStart, kStart, kToHost, kToRadio, command});
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(kEnd);
    return out;
}

void SimulatedRadio::SendFrame(uint8_t command, const std::vector<uint8_t>& data)
{
    Answer(FrameBytes(command, data));
}

void SimulatedRadio::FromHost(uint32_t nowMs, const uint8_t* data, int count)
{
    Clock(nowMs);
    for (int i = 0; i < count; ++i) {
        ++log_.bytesReceived;
        // rxIndex_ numbers host bytes across calls until Hush, so echoMismatchByte picks one byte
        // of the whole exchange.
        const int index = rxIndex_++;
        if (nowUs_ < answerDoneUs_) {
            ++log_.collisions;
        }
        // Muted bytes are counted and checked for collisions but neither echoed nor parsed.
        if (faults_.mute) {
            continue;
        }
        if (echo_) {
            // The echo takes the line before any answer this byte provokes; the chosen byte goes
            // out XORed with 0x55.
            Put(index == faults_.echoMismatchByte ? static_cast<uint8_t>(data[i] ^ 0x55) : data[i], nowUs_);
        }
        TakeByte(data[i]);
    }
}

void SimulatedRadio::ToHost(uint32_t nowMs, std::vector<uint8_t>& out)
{
    Clock(nowMs);
    int delivered = 0;
    while (!out_.empty() && out_.front().due <= nowUs_) {
        if (faults_.burstBytes > 0 && delivered == faults_.burstBytes) {
            break;
        }
        out.push_back(out_.front().byte);
        out_.pop_front();
        ++delivered;
    }
}

// ---- frames from the host ------------------------------------------------

void SimulatedRadio::TakeByte(uint8_t byte)
{
    // A start byte always restarts the frame, so repeated start bytes collapse to one; the kept
    // frame has its start byte but not the end byte, and one passing kLongestFrame bytes is
    // dropped.
    if (byte == kStart) {
        frame_.assign(1, kStart);
    } else if (frame_.empty()) {
        // outside a frame
    } else if (byte == kEnd) {
        std::vector<uint8_t> frame;
        frame.swap(frame_);
        HandleFrame(frame);
    } else if (frame_.size() >= kLongestFrame) {
        frame_.clear();
    } else {
        frame_.push_back(byte);
    }
}

bool SimulatedRadio::ModelMatches(const std::vector<uint8_t>& frame) const
{
    return frame.size() >= 6 && frame[4] == ((modelCode_ >> 8) & 0xFF) && frame[5] == (modelCode_ & 0xFF);
}

void SimulatedRadio::HandleFrame(const std::vector<uint8_t>& frame)
{
    // frame[0] is the start byte, [1] and [2] the addresses, [3] the command; a hook returning
    // true takes the frame instead.
    if (frame.size() < 4 || frame[1] != kToRadio || frame[2] != kToHost) {
        return;
    }
    if (hook_ && hook_(*this, frame)) {
        return;
    }
    const uint8_t command = frame[3];
    if (command == 0xE0) {
        ++log_.identifies;
        AnswerIdentify();
    } else if (command == 0xE2 && ModelMatches(frame)) {
        ++log_.reads;
        writing_ = false;
        StreamMemory();
    } else if (command == 0xE3 && ModelMatches(frame)) {
        ++log_.writes;
        writing_ = true;
        writeFrames_ = 0;
        ackIndex_ = 0;
        SendAck();
    } else if (command == 0xE4 && writing_) {
        StoreBlock(frame);
    } else if (command == 0xE5 && writing_) {
        AnswerEnd(frame);
    } else {
        log_.otherFrames.push_back(frame);
    }
}

void SimulatedRadio::AnswerIdentify()
{
    const int model = faults_.modelBytesOverride >= 0 ? faults_.modelBytesOverride : modelCode_;
    std::vector<uint8_t> data{static_cast<uint8_t>(model >> 8), static_cast<uint8_t>(model),
                              static_cast<uint8_t>(subCode_ >> 8), static_cast<uint8_t>(subCode_)};
    data.insert(data.end(), identity_.begin(), identity_.end());
    SendFrame(0xE1, data);
}

std::vector<uint8_t> SimulatedRadio::DataFrame(int address, int n, int index) const
{
    const bool lower = index == faults_.lowerCaseFrame;
    if (index == faults_.wrongAddressFrame) {
        address = 0xFFF0;
    }
    std::vector<uint8_t> text;
    // The checksum makes address high, address low, count and data sum to 0 mod 256: address
    // 0x0010 with bytes 70 77 sums to 0xF9, giving checksum 07.
    unsigned sum = static_cast<unsigned>((address >> 8) + (address & 0xFF) + n);
    AddHex(text, static_cast<unsigned>(address), 4, lower);
    AddHex(text, static_cast<unsigned>(n), 2, lower);
    for (int i = 0; i < n; ++i) {
        const uint8_t b = memory_[static_cast<size_t>((index == faults_.wrongAddressFrame ? 0 : address) + i)];
        sum += b;
        AddHex(text, b, 2, lower);
    }
    unsigned checksum = (0u - sum) & 0xFF;
    if (index == faults_.badChecksumFrame) {
        checksum = (checksum + 1) & 0xFF;
    }
    AddHex(text, checksum, 2, lower);
    return FrameBytes(0xE4, text);
}

void SimulatedRadio::StreamMemory()
{
    const int size = static_cast<int>(memory_.size());
    int index = 0;
    int sent = 0;
    for (int address = 0; address < size;) {
        // Blocks end on multiples of blockSize_, the last one short: 100 bytes with blockSize_ 32
        // go as 32, 32, 32 and 4.
        int n = blockSize_ - address % blockSize_;
        if (n > size - address) {
            n = size - address;
        }
        // stopAfterFrames ends the read with no end frame and no framesSent update; a missing
        // frame is left out of the count.
        if (index == faults_.stopAfterFrames) {
            return;
        }
        if (index != faults_.missingFrame) {
            Answer(DataFrame(address, n, index));
            ++sent;
        }
        ++index;
        address += n;
    }
    log_.framesSent += sent;
    std::vector<uint8_t> data;
    const std::string maker = faults_.makerText.empty() ? std::string(kMaker) : faults_.makerText;
    data.insert(data.end(), maker.begin(), maker.end());
    // The count in the end frame is frames actually sent plus countOffset, as two hex digits mod
    // 256.
    AddHex(data, static_cast<unsigned>(sent + faults_.countOffset) & 0xFF, 2, false);
    SendFrame(0xE5, data);
}

void SimulatedRadio::SendAck()
{
    // With acknowledgements off ackIndex_ does not advance, so missingAck and refuseAck number
    // only attempted acknowledgements.
    if (!acknowledgeWrites_) {
        return;
    }
    const int index = ackIndex_++;
    if (index == faults_.missingAck || faults_.silent || faults_.mute) {
        return;
    }
    if (index == faults_.refuseAck) {
        ++log_.refusals;
        Answer({0xFA});
        return;
    }
    ++log_.acks;
    Answer({0xFB});
}

void SimulatedRadio::StoreBlock(const std::vector<uint8_t>& frame)
{
    std::vector<uint8_t> bytes;
    // After the four header bytes the hex must decode to address high, address low, count, that
    // many data bytes and a checksum making all sum to 0 mod 256; anything else, or a block past
    // memory, gets the refusal byte 0xFA.
    bool good = (frame.size() - 4) % 2 == 0;
    unsigned sum = 0;
    for (size_t i = 4; good && i + 1 < frame.size(); i += 2) {
        const int high = HexValue(frame[i]);
        const int low = HexValue(frame[i + 1]);
        good = high >= 0 && low >= 0;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        sum += bytes.back();
    }
    good = good && bytes.size() >= 4 && bytes.size() == static_cast<size_t>(bytes[2]) + 4 && sum % 256 == 0;
    const int address = good ? bytes[0] * 256 + bytes[1] : 0;
    const int n = good ? bytes[2] : 0;
    if (!good || address + n > static_cast<int>(memory_.size())) {
        ++log_.refusals;
        Answer({0xFA});
        return;
    }
    std::memcpy(memory_.data() + address, bytes.data() + 3, static_cast<size_t>(n));
    ++writeFrames_;
    ++log_.framesStored;
    // Acknowledged only when the block ends on a multiple of ackPeriod_: with ackPeriod_ 256, 0x20
    // bytes at 0x00E0 end at 0x100.
    if (ackPeriod_ > 0 && (address + n) % ackPeriod_ == 0) {
        SendAck();
    }
}

void SimulatedRadio::AnswerEnd(const std::vector<uint8_t>& frame)
{
    writing_ = false;
    const std::vector<uint8_t> got(frame.begin() + 4, frame.end());
    // The frame count is optional; when it comes it must be right.
    std::vector<uint8_t> expected(kMaker, kMaker + 9);
    // A nine-byte end frame, the maker text alone, is checked without a count; any other length
    // must carry the stored-frame count as two hex digits, and a mismatch is answered 0x01 instead
    // of endStatus.
    if (got.size() != 9) {
        AddHex(expected, static_cast<unsigned>(writeFrames_) & 0xFF, 2, false);
    }
    if (got.size() >= 9) {
        log_.lastEndCount.assign(got.begin() + 9, got.end());
    }
    ++log_.endsAnswered;
    SendFrame(0xE6, {got == expected ? faults_.endStatus : static_cast<uint8_t>(0x01)});
}

}  // namespace testsupport
