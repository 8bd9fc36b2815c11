#pragma once
#include "testsupport/SerialPeer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A radio at the far end of a one-wire clone cable, written from the wire
// format alone. Every byte the host sends comes back as an echo; frames from
// the host (FE FE EE EF command data FD) are answered:
//   E0: E1 with the model code, sub-code and identity block;
//   E2: the whole memory as E4 blocks, then E5 with the maker text and count;
//   E3: FB, then each E4 block is stored and acknowledged with FB when it ends
//       on an acknowledgement boundary (FA when it is malformed); E5 gets E6 00
//       when its maker text and, if it carries one, its frame count are right;
//   E8 and anything else: no answer, unless a frame hook takes it.
// Bytes go out paced at the host's line rate (10 bits a byte), on whatever
// clock the line gives: virtual time in memory, real time over a pty.
class SimulatedRadio : public SerialPeer {
public:
    // Switches that make the radio misbehave. Frame numbers count E4 frames
    // sent during a read from 0; acknowledgement numbers count FB during a
    // write from 0 (the one after E3).
    struct Faults {
        int badChecksumFrame = -1;       // checksum off by one
        int lowerCaseFrame = -1;         // hex digits in lower case
        int wrongAddressFrame = -1;      // address moved past the memory's end
        int missingFrame = -1;           // not sent at all
        int stopAfterFrames = -1;        // falls silent after this many frames
        int countOffset = 0;             // added to the count in E5
        std::string makerText;           // replaces the maker text in E5 when set
        bool silent = false;             // echoes, never answers
        bool mute = false;               // no echo, no answer
        int refuseAck = -1;              // FA in place of this FB
        int missingAck = -1;             // this FB never comes
        uint8_t endStatus = 0x00;        // status byte of E6
        int echoMismatchByte = -1;       // the echo of this received byte is changed (counted from 0 at the last Hush)
        std::vector<uint8_t> garbage;    // sent between answer frames
        int burstBytes = 0;              // at most this many bytes a delivery (> 0): frames split across reads
        int modelBytesOverride = -1;     // E1 model code bytes as given (e.g. 0x2A26)
    };

    using FrameHook = std::function<bool(SimulatedRadio& radio, const std::vector<uint8_t>& frame)>;

    SimulatedRadio();

    // Identity and memory.
    void SetModel(int modelCode, int subCode);
    int ModelCode() const { return modelCode_; }
    int SubCode() const { return subCode_; }
    // Resizes the memory (new bytes 0xFF) and rebuilds the default identity block.
    void SetMemorySize(int size);
    std::vector<uint8_t>& Memory() { return memory_; }
    const std::vector<uint8_t>& Memory() const { return memory_; }
    // Fills the memory with a pattern that differs at every address of a block.
    void FillPattern(uint8_t seed = 0);
    void SetIdentity(const std::vector<uint8_t>& identity) { identity_ = identity; }
    const std::vector<uint8_t>& Identity() const { return identity_; }
    void SetBlockSize(int n) { blockSize_ = n; }
    void SetAckPeriod(int n) { ackPeriod_ = n; }
    // Off: a write gets no FB at all (neither after E3 nor on boundaries).
    void SetAcknowledgeWrites(bool on) { acknowledgeWrites_ = on; }
    // Extra FE bytes before each answer frame (the frame's own two not counted).
    void SetAnswerPreamble(int n) { answerPreamble_ = n; }

    // Line behaviour.
    void SetPacing(bool pace) { pacing_ = pace; }
    void SetEcho(bool echo) { echo_ = echo; }
    void SetAnswerDelayMs(int ms) { answerDelayMs_ = ms; }
    int Baud() const { return baud_; }

    Faults& Fault() { return faults_; }

    // Frames addressed to the radio go to the hook first; a hook that returns
    // true has answered them (through SendFrame or SendBytes).
    void SetFrameHook(FrameHook hook) { hook_ = std::move(hook); }
    // Queues a frame FE FE EF EE command data FD, after what is already queued.
    void SendFrame(uint8_t command, const std::vector<uint8_t>& data);
    void SendBytes(const std::vector<uint8_t>& bytes);
    // Drops what is queued for the line and any frame half received, and
    // leaves a write: the radio as after switching it off and on.
    void Hush();

    // What happened.
    struct Log {
        int identifies = 0;
        int reads = 0;
        int writes = 0;
        int framesSent = 0;       // E4 frames of reads
        int framesStored = 0;     // E4 frames of writes
        int acks = 0;             // FB sent
        int refusals = 0;         // FA sent
        int endsAnswered = 0;     // E6 sent
        std::vector<uint8_t> lastEndCount;   // count characters of the last E5 received
        std::vector<std::vector<uint8_t>> otherFrames;  // frames no one answered (E8 ...)
        std::vector<int> bauds;   // line speeds the host set, in order
        int bytesReceived = 0;
        // Bytes from the host that arrived while an answer of the radio was
        // still on its way: on one wire the two would have collided.
        int collisions = 0;
    };
    const Log& History() const { return log_; }

    // SerialPeer
    void FromHost(uint32_t nowMs, const uint8_t* data, int count) override;
    void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) override;
    void HostSettings(const platform::SerialSettings& settings) override;

private:
    struct Timed {
        uint64_t due;  // microseconds
        uint8_t byte;
    };

    void Clock(uint32_t nowMs);
    void Put(uint8_t byte, uint64_t notBefore);
    void Answer(const std::vector<uint8_t>& bytes);
    void TakeByte(uint8_t byte);
    void HandleFrame(const std::vector<uint8_t>& frame);
    bool ModelMatches(const std::vector<uint8_t>& frame) const;
    void AnswerIdentify();
    void StreamMemory();
    std::vector<uint8_t> DataFrame(int address, int n, int index) const;
    void StoreBlock(const std::vector<uint8_t>& frame);
    void SendAck();
    void AnswerEnd(const std::vector<uint8_t>& frame);
    std::vector<uint8_t> FrameBytes(uint8_t command, const std::vector<uint8_t>& data) const;

    int modelCode_ = 0x2926;
    int subCode_ = 0x0100;
    std::vector<uint8_t> memory_;
    std::vector<uint8_t> identity_;
    int blockSize_ = 16;
    int ackPeriod_ = 128;
    bool acknowledgeWrites_ = true;
    int answerPreamble_ = 0;

    bool pacing_ = true;
    bool echo_ = true;
    int answerDelayMs_ = 1;
    int baud_ = 9600;
    int bitsPerByte_ = 10;

    bool clockStarted_ = false;
    uint32_t lastMs_ = 0;
    uint64_t nowUs_ = 0;
    uint64_t lineFreeUs_ = 0;
    uint64_t answerDoneUs_ = 0;  // when the last answer byte has arrived at the host
    std::deque<Timed> out_;

    std::vector<uint8_t> frame_;
    int rxIndex_ = 0;  // bytes received since the last Hush
    bool writing_ = false;
    int writeFrames_ = 0;
    int ackIndex_ = 0;

    Faults faults_;
    FrameHook hook_;
    Log log_;
};

}  // namespace testsupport
