#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The radio the adjust utility serves, at the byte level: what the PC writes
// goes in, what appears on the line comes out (the echo of every byte the PC
// sent, as on the one-wire cloning cable, then the radio's answers).
// It answers the model query, the clone read of its 32,112-byte memory, and
// the adjust command that reads an A/D or D/A channel; other adjust commands
// are applied and never answered.
class AdjustRadioSim {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr int kImageSize = 32112;
    static constexpr int kBlockSize = 48;

    struct Adjust {
        int command;
        int value;
        bool operator==(const Adjust&) const = default;
    };

    AdjustRadioSim();

    // Bytes from the PC; returns the bytes the line carries back.
    Bytes Receive(const Bytes& fromPc);

    // The memory, laid out as the radio keeps it (see FillDefaultImage).
    std::vector<uint8_t>& Memory() { return memory_; }
    void FillDefaultImage();

    // Behaviour switches.
    bool echo = true;          // the cable echoes what the PC sends
    bool answers = true;       // false: the radio is off (echo only)
    int modelCode = 0x2926;    // answers the model query whatever code it names
    std::string subCode = "0100";
    uint8_t identityByte43 = 0x06;
    uint8_t digitalOption = 0x00;
    std::string lastAddressText = "7D6F";
    int skipBlockAt = -1;      // a clone read leaves out the block at this address
    bool badPollAnswer = false;  // channel reads answer with a non-hex value

    // What the radio reads on an A/D or D/A channel; by default the models below.
    std::function<int(int channel)> channelReading;

    // Models that the automatic adjustments read: LVIN (A/D 5) rises with the
    // LVA value last set; SD (A/D 4) peaks on a plateau of the BPF value.
    int lvinBase = 20;
    int sdPlateauLow = 90;
    int sdPlateauHigh = 100;
    int DefaultReading(int channel) const;

    // Every adjust command the radio received, in order.
    const std::vector<Adjust>& Adjusts() const { return adjusts_; }
    void ClearAdjusts() { adjusts_.clear(); }
    // The last value set by a command, or -1.
    int LastValue(int command) const;
    int Queries() const { return queries_; }
    int Reads() const { return reads_; }

private:
    void HandleByte(uint8_t b, Bytes& out);
    void HandleFrame(const Bytes& frame, Bytes& out);
    void AnswerIdentity(Bytes& out);
    void AnswerRead(Bytes& out);
    void HandleAdjust(const Bytes& frame, Bytes& out);

    std::vector<uint8_t> memory_;
    Bytes frame_;
    bool inFrame_ = false;
    std::vector<Adjust> adjusts_;
    std::map<int, int> lastValue_;
    int lastLva_ = 0;
    int lastBpf_ = 0;
    int queries_ = 0;
    int reads_ = 0;
};

}  // namespace testsupport
