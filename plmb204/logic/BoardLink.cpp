#include "logic/BoardLink.h"

#include "platform/Clock.h"

#include <cctype>
#include <cstdint>
#include <optional>

namespace plmb204 {
namespace {

const std::string kLfCr = "\n\r";
const std::string kProbe = "\xE5\x2C";
constexpr uint32_t kCharPauseMs = 8;
constexpr uint32_t kPollPauseMs = 1;
constexpr int kWriteDeadlineMs = 1000;

// Reply ends the program waits for from a Tyvo board.
const std::string kTyvoProbeTail = "\x31\xFD";
const std::string kTyvoAccessTail = "\x02\x32\n\r\xFD";
const std::string kTyvoWordTail = "\n\r\xFD";
const std::string kTyvoWrittenTail = "\x02\n\r\xFD";

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void Sleep(uint32_t ms)
{
    platform::CurrentClock().SleepMs(ms);
}

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The word of a reply line (from its byte `from` on, ended by LF CR): its first
// four characters. A board may send a few bytes after a line's LF CR; they
// reach us at the head of the next line, and since a word starts with a hex
// digit, whatever comes before the first one is dropped. Extra characters
// after the word go with it.
std::optional<std::string> LineWord(const std::string& line, size_t from)
{
    const size_t end = line.size() - kLfCr.size();
    while (from < end && !IsHexDigit(line[from])) ++from;
    if (from + 4 > end) return std::nullopt;
    return UpperBoardWord(line.substr(from, 4));
}

// The part of what a Tyvo board sent up to the end of its last frame: bytes
// after the last FD are not part of a reply.
std::string UpToLastFrameEnd(const std::string& input)
{
    const size_t end = input.rfind('\xFD');
    return end == std::string::npos ? input : input.substr(0, end + 1);
}

}  // namespace

std::string BoardLink::TyvoFrame(char subCommand, const std::string& text)
{
    static const std::string header{'\xFE', '\xFE', '\xEE', '\xEF', '\xE8', '\x20', '\x24', '\x00', '\x00'};
    return header + subCommand + text + '\xFD';
}

bool BoardLink::Send(const std::string& bytes)
{
    for (char c : bytes) {
        Sleep(kCharPauseMs);
        host_.ProcessEvents();
        const auto byte = static_cast<uint8_t>(c);
        if (!port_.IsOpen() || port_.Write(&byte, 1, kWriteDeadlineMs) != 1) {
            return false;
        }
    }
    return true;
}

bool BoardLink::SendFast(const std::string& bytes)
{
    if (!port_.IsOpen()) {
        return false;
    }
    const int count = static_cast<int>(bytes.size());
    return port_.Write(reinterpret_cast<const uint8_t*>(bytes.data()), count, kWriteDeadlineMs) == count;
}

bool BoardLink::Fill()
{
    if (!port_.IsOpen()) {
        return false;
    }
    uint8_t buffer[256];
    while (true) {
        const int got = port_.Read(buffer, static_cast<int>(sizeof buffer));
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        pending_.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(got));
    }
}

bool BoardLink::Discard()
{
    const bool ok = Fill();
    pending_.clear();
    return ok;
}

std::string BoardLink::TakeAll()
{
    Fill();
    std::string all;
    all.swap(pending_);
    return all;
}

std::string BoardLink::Take(size_t count)
{
    std::string part = pending_.substr(0, count);
    pending_.erase(0, count);
    return part;
}

BoardLink::Wait BoardLink::Idle()
{
    host_.ProcessEvents();
    if (host_.CancelRequested()) {
        return Wait::Cancelled;
    }
    Sleep(kPollPauseMs);
    return Wait::Ready;
}

BoardLink::Wait BoardLink::WaitBytes(size_t count)
{
    while (true) {
        if (!Fill()) return Wait::PortError;
        if (pending_.size() >= count) return Wait::Ready;
        if (Idle() == Wait::Cancelled) return Wait::Cancelled;
    }
}

BoardLink::Wait BoardLink::WaitUnit(size_t minBytes, std::string& unit)
{
    const size_t from = minBytes >= kLfCr.size() ? minBytes - kLfCr.size() : 0;
    while (true) {
        if (!Fill()) return Wait::PortError;
        // Replies that came together stay in pending_ for the next unit.
        const size_t end = pending_.find(kLfCr, from);
        if (end != std::string::npos) {
            unit = Take(end + kLfCr.size());
            return Wait::Ready;
        }
        if (Idle() == Wait::Cancelled) return Wait::Cancelled;
    }
}

BoardLink::Wait BoardLink::WaitFrame(const std::string& tail, size_t minBytes, std::string& frame)
{
    while (true) {
        if (!Fill()) return Wait::PortError;
        for (size_t end = pending_.find('\xFD'); end != std::string::npos; end = pending_.find('\xFD')) {
            std::string candidate = Take(end + 1);
            if (candidate.size() >= minBytes && EndsWith(candidate, tail)) {
                frame = std::move(candidate);
                return Wait::Ready;
            }
        }
        if (Idle() == Wait::Cancelled) return Wait::Cancelled;
    }
}

EstablishResult BoardLink::Establish(int product, const std::string& accessCode)
{
    const BoardProtocol protocol = Product(product).protocol;
    return protocol == BoardProtocol::Tyvo ? PingTyvo(accessCode) : PingAscii(protocol, accessCode);
}

EstablishResult BoardLink::PingAscii(BoardProtocol protocol, const std::string& accessCode)
{
    if (!Discard() || !Send(kProbe)) return EstablishResult::NoLink;
    Sleep(250);
    const std::string probeReply = TakeAll();
    // The Vertex board echoes the probe; the Alinco board only has to answer.
    const bool answered = protocol == BoardProtocol::Vertex ? !probeReply.empty() && probeReply[0] == kProbe[0]
                                                            : !probeReply.empty();
    if (!answered) return EstablishResult::NoLink;
    Sleep(250);
    if (!Discard() || !Send(accessCode + "\r")) return EstablishResult::NoLink;
    Sleep(250);
    const std::string codeReply = TakeAll();
    // The Vertex board ends its answer to the code with LF CR (after the echo
    // of the code, and perhaps followed by a few bytes more).
    const bool accepted =
        protocol == BoardProtocol::Vertex ? codeReply.find(kLfCr) != std::string::npos : !codeReply.empty();
    return accepted ? EstablishResult::Established : EstablishResult::InvalidAccessCode;
}

EstablishResult BoardLink::PingTyvo(const std::string& accessCode)
{
    if (!Discard() || !Send(TyvoFrame('\x00', ""))) return EstablishResult::NoLink;
    Sleep(200);
    if (!EndsWith(UpToLastFrameEnd(TakeAll()), kTyvoProbeTail)) return EstablishResult::NoLink;
    Sleep(100);
    if (!Discard() || !Send(TyvoFrame('\x02', accessCode + "\r\n"))) return EstablishResult::NoLink;
    Sleep(200);
    return EndsWith(UpToLastFrameEnd(TakeAll()), kTyvoAccessTail) ? EstablishResult::Established
                                                                   : EstablishResult::InvalidAccessCode;
}

TransferResult BoardLink::Stopped(Wait wait)
{
    return wait == Wait::Cancelled ? TransferResult::Cancelled : TransferResult::PortError;
}

TransferResult BoardLink::Read(int product, BoardImage& image)
{
    const BoardProduct& p = Product(product);
    // Words go into a copy so that a cancelled or broken read changes nothing.
    BoardImage scratch = image;
    const TransferResult result = p.protocol == BoardProtocol::Tyvo ? ReadTyvo(p.lastWord, scratch)
                                                                    : ReadAscii(p.protocol, p.lastWord, scratch);
    if (result == TransferResult::Complete) {
        image = scratch;
    }
    return result;
}

TransferResult BoardLink::Write(int product, const BoardImage& image)
{
    const BoardProduct& p = Product(product);
    return p.protocol == BoardProtocol::Tyvo ? WriteTyvo(p.lastWord, image)
                                             : WriteAscii(p.protocol, p.lastWord, image);
}

TransferResult BoardLink::ReadAscii(BoardProtocol protocol, int lastWord, BoardImage& image)
{
    if (!Discard() || !Send("02\r")) return TransferResult::PortError;
    int first = 0;
    std::string unit;
    if (protocol == BoardProtocol::Vertex) {
        // The echo of the command comes before word 0, so the word starts after
        // the last CR ahead of the line's end (the echo of an earlier command
        // that came late may come first).
        if (Wait w = WaitUnit(9, unit); w != Wait::Ready) return Stopped(w);
        const size_t echoEnd = unit.rfind('\r', unit.size() - kLfCr.size() - 1);
        const auto word = LineWord(unit, echoEnd == std::string::npos ? 0 : echoEnd + 1);
        if (!word) return TransferResult::BadReply;
        image.SetWord(0, *word);
        first = 1;
    }
    for (int i = first; i <= lastWord; ++i) {
        if (Wait w = WaitUnit(6, unit); w != Wait::Ready) return Stopped(w);
        const auto word = LineWord(unit, 0);
        if (!word) return TransferResult::BadReply;
        image.SetWord(i, *word);
        host_.StepProgress();
    }
    return TransferResult::Complete;
}

TransferResult BoardLink::WriteAscii(BoardProtocol protocol, int lastWord, const BoardImage& image)
{
    if (!Discard() || !Send("03\r")) return TransferResult::PortError;
    const bool echo = protocol == BoardProtocol::Vertex;
    if (echo) {
        if (Wait w = WaitBytes(3); w != Wait::Ready) return Stopped(w);
        Take(3);
    }
    std::string unit;
    for (int i = 0; i <= lastWord; ++i) {
        if (!Send(image.Word(i) + "\r")) return TransferResult::PortError;
        host_.StepProgress();
        // The Vertex board echoes the word and its CR before its LF CR.
        if (Wait w = WaitUnit(echo ? 7 : 2, unit); w != Wait::Ready) return Stopped(w);
    }
    return TransferResult::Complete;
}

TransferResult BoardLink::ReadTyvo(int lastWord, BoardImage& image)
{
    if (!Discard() || !Send(TyvoFrame('\x02', "02\r\n"))) return TransferResult::PortError;
    std::string frame;
    for (int i = 0; i <= lastWord; ++i) {
        if (Wait w = WaitFrame(kTyvoWordTail, 7, frame); w != Wait::Ready) return Stopped(w);
        const auto word = UpperBoardWord(frame.substr(frame.size() - 7, 4));
        if (!word) return TransferResult::BadReply;
        image.SetWord(i, *word);
        host_.StepProgress();
    }
    return TransferResult::Complete;
}

TransferResult BoardLink::WriteTyvo(int lastWord, const BoardImage& image)
{
    if (!SendFast(TyvoFrame('\x02', "03\r\n"))) return TransferResult::PortError;
    Sleep(100);
    if (!Discard()) return TransferResult::PortError;
    std::string frame;
    for (int i = 0; i <= lastWord; ++i) {
        if (!SendFast(TyvoFrame('\x02', image.Word(i) + "\r\n"))) return TransferResult::PortError;
        if (Wait w = WaitFrame(kTyvoWrittenTail, kTyvoWrittenTail.size(), frame); w != Wait::Ready) return Stopped(w);
        host_.StepProgress();
    }
    return TransferResult::Complete;
}

bool BoardLink::ForceInitialisation(int product)
{
    // The same plain "01" CR for every board, framed or not: a board in an
    // unknown state is expected to take it as it stands.
    (void)product;
    return Send("01\r");
}

}  // namespace plmb204
