/*
 * Simulates a serial logic board: FromHost passes each heard byte to an ASCII-line or framed
 * parser, which hands whole commands to Line. Line keeps the unlock and write state and answers
 * through Reply and Emit, which queue each byte with the time it reaches the host; ToHost releases
 * the bytes whose time has come. HostSettings decides whether host bytes are heard at all.
 */
#include "testsupport/SimBoard.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace testsupport {
namespace {

const std::string kLfCr = "\n\r";
const std::string kTyvoFromPc{'\xFE', '\xFE', '\xEE', '\xEF', '\xE8', '\x20', '\x24', '\x00', '\x00'};
const std::string kTyvoToPc{'\xFE', '\xFE', '\xEF', '\xEE', '\xE8', '\x20', '\x24', '\x00', '\x00'};
constexpr double kTurnaroundMs = 2.0;  // the board's pause before it answers

}  // namespace

SimBoard::SimBoard(int product)
{
    switch (product) {
    case 1: kind_ = Kind::Alinco; baud_ = 4800; memory_.resize(99); break;
    case 2: kind_ = Kind::Tyvo; baud_ = 9600; memory_.resize(99); break;
    case 3: kind_ = Kind::Tyvo; baud_ = 9600; memory_.resize(250); break;
    case 4: kind_ = Kind::Vertex; baud_ = 9600; memory_.resize(250); break;
    case 5: kind_ = Kind::Vertex; baud_ = 4800; memory_.resize(99); break;
    default: throw std::invalid_argument("no such board product");
    }
    marker_ = product == 4 ? "20E5" : "00E5";
    echo_ = kind_ == Kind::Vertex;
    // Starts locked and in command mode with no partial input; memory is then blanked to FFFF with
    // the marker in word 0.
    PowerCycle();
    std::fill(memory_.begin(), memory_.end(), std::string("FFFF"));
    memory_[0] = marker_;
}

std::string SimBoard::Marker() const
{
    return marker_;
}

void SimBoard::FillPattern()
{
    for (size_t i = 1; i < memory_.size(); ++i) {
        char word[8];
        // Word i is (i*0x1357 + 0x0123) mod 0x10000 in four hex digits: word 1 is 147A.
        std::snprintf(word, sizeof word, "%04X", static_cast<unsigned>((i * 0x1357u + 0x0123u) & 0xFFFFu));
        memory_[i] = word;
    }
    memory_[0] = marker_;
}

void SimBoard::PowerCycle()
{
    unlocked_ = false;
    refused_ = false;
    mode_ = Mode::Command;
    line_.clear();
    frame_.clear();
}

void SimBoard::HostSettings(const platform::SerialSettings& settings)
{
    // Bytes at another speed or framing would reach the board as noise.
    lineMatches_ = settings.baud == baud_ && settings.stopBits == 2 && settings.dataBits == 8 &&
                   settings.parity == 'n';
}

void SimBoard::FromHost(uint32_t nowMs, const uint8_t* data, int count)
{
    now_ = std::max(now_, static_cast<double>(nowMs));
    if (silent_ || !lineMatches_) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        Byte(static_cast<char>(data[i]));
    }
}

void SimBoard::ToHost(uint32_t nowMs, std::vector<uint8_t>& out)
{
    while (!out_.empty() && out_.front().due <= static_cast<double>(nowMs)) {
        out.push_back(out_.front().byte);
        out_.pop_front();
    }
}

void SimBoard::Emit(const std::string& bytes)
{
    // At 4800 baud a byte takes about 2.29 ms; from an empty queue at now_ 100, three bytes are
    // due near 104.29, 106.58 and 108.88.
    const double byteMs = 11000.0 / baud_;  // start, 8 data and 2 stop bits
    // A reply never starts before bytes already queued, so echoes and replies keep their order.
    double due = std::max(now_ + kTurnaroundMs, out_.empty() ? 0.0 : out_.back().due);
    for (char c : bytes) {
        due += byteMs;
        out_.push_back({due, static_cast<uint8_t>(c)});
    }
}

void SimBoard::Reply(const std::string& text)
{
    Emit((kind_ == Kind::Tyvo ? kTyvoToPc + text + '\xFD' : text) + stray_);
}

void SimBoard::Byte(char c)
{
    if (echo_) {
        Emit(std::string(1, c));
    }
    if (kind_ == Kind::Tyvo) {
        TyvoByte(c);
    } else {
        AsciiByte(c);
    }
}

void SimBoard::AsciiByte(char c)
{
    if (c == '\r') {
        const std::string line = line_;
        line_.clear();
        Line(line);
        return;
    }
    line_ += c;
    // This two-byte tail gets LF CR at once, without a CR, and the partial line is dropped.
    if (line_.size() >= 2 && line_.compare(line_.size() - 2, 2, "\xE5\x2C") == 0) {
        line_.clear();
        Reply(kLfCr);
    }
}

void SimBoard::TyvoByte(char c)
{
    frame_ += c;
    // Outside a frame the board still hears the plain force-initialisation command.
    if (c == '\r' && frame_.find('\xFE') == std::string::npos) {
        // A CR outside any frame ends plain text; only text ending in 01 CR is taken, as command
        // 01, and the rest is discarded.
        const bool force = frame_.size() >= 3 && frame_.compare(frame_.size() - 3, 3, "01\r") == 0;
        frame_.clear();
        if (force) {
            Line("01");
        }
        return;
    }
    if (c != '\xFD') {
        return;
    }
    std::string frame;
    frame.swap(frame_);
    const size_t start = frame.find(kTyvoFromPc);
    // The header may follow noise; a sub-command byte and the closing FD must come after it.
    if (start == std::string::npos || frame.size() < start + kTyvoFromPc.size() + 2) {
        return;  // noise or a frame for someone else
    }
    const char sub = frame[start + kTyvoFromPc.size()];
    std::string text = frame.substr(start + kTyvoFromPc.size() + 1);
    text.pop_back();  // FD
    // Sub-command 0 gets a fixed reply; sub-command 2 carries a command line that must end in CR
    // LF, stripped before Line sees it.
    if (sub == '\x00') {
        Reply(std::string("\x00", 1) + "1");
    } else if (sub == '\x02' && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) {
        Line(text.substr(0, text.size() - 2));
    }
}

void SimBoard::Line(const std::string& line)
{
    const std::string ack = kind_ == Kind::Tyvo ? std::string("\x02") : std::string();
    if (!unlocked_) {
        // After one wrong code, even the right code is refused until PowerCycle; ASCII boards stay
        // silent on a refusal.
        if (!refused_ && line == accessCode_) {
            unlocked_ = true;
            Reply(ack + (kind_ == Kind::Tyvo ? "2" : "") + kLfCr);
        } else {
            refused_ = true;
            if (kind_ == Kind::Tyvo) Reply(ack + "0" + kLfCr);
        }
        return;
    }
    if (line == accessCode_ && mode_ == Mode::Command) {
        // The code again, from a second establish: confirmed again.
        Reply(ack + (kind_ == Kind::Tyvo ? "2" : "") + kLfCr);
        return;
    }
    if (mode_ == Mode::Writing) {
        // Each line while writing fills the next word, access code included; after WordCount lines
        // the board returns to command mode, and the dropped word is stored but not acknowledged.
        const int index = writeIndex_++;
        memory_[static_cast<size_t>(index)] = line;
        ++wordsWritten_;
        if (writeIndex_ >= WordCount()) mode_ = Mode::Command;
        if (index != dropWord_) Reply(ack + kLfCr);
        return;
    }
    if (line == "01") {
        ++forceInits_;
        std::fill(memory_.begin(), memory_.end(), std::string("FFFF"));
        memory_[0] = marker_;
    } else if (line == "02") {
        StreamMemory();
    } else if (line == "03") {
        mode_ = Mode::Writing;
        writeIndex_ = 0;
    }
}

void SimBoard::StreamMemory()
{
    const size_t first = out_.size();
    const std::string ack = kind_ == Kind::Tyvo ? std::string("\x02") : std::string();
    for (int i = 0; i < WordCount(); ++i) {
        if (i != dropWord_) Reply(ack + memory_[static_cast<size_t>(i)] + kLfCr);
    }
    // Burst fault: every byte of this read gets the last byte's due time, so the whole dump
    // arrives in one ToHost call.
    if (burst_ && out_.size() > first) {
        const double last = out_.back().due;
        for (size_t i = first; i < out_.size(); ++i) out_[i].due = last;
    }
}

}  // namespace testsupport
