#pragma once
#include "testsupport/SimulatedRadio.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The shared simulated radio set up as the model the adjust utility serves:
// its identity (model 2926, sub-code 0100, last address 7D6F), a 32,112-byte
// memory holding a parameter table, channels and adjustment bytes, and the
// adjust command: the read of an A/D or D/A channel (command 3) is answered,
// every other command is applied and never answered. Peer() goes on an
// in-memory line or a pseudo-terminal like any other simulated radio.
class AdjustRadioSim {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr int kImageSize = 32112;

    struct Adjust {
        int command;
        int value;
        bool operator==(const Adjust&) const = default;
    };

    AdjustRadioSim();

    SimulatedRadio& Peer();
    std::vector<uint8_t>& Memory() { return radio_.Memory(); }
    // The memory as a fresh radio holds it.
    void FillDefaultImage();

    // Behaviour switches, applied whenever the host sends.
    bool echo = true;          // the cable echoes what the PC sends
    bool answers = true;       // false: the radio is off (echo only)
    int modelCode = 0x2926;
    std::string subCode = "0100";
    uint8_t identityByte43 = 0x06;
    uint8_t digitalOption = 0x00;
    std::string lastAddressText = "7D6F";
    int skipBlockAt = -1;        // a clone read leaves out the block at this address
    bool badPollAnswer = false;  // channel reads answer with a non-hex value

    // What the radio reads on an A/D or D/A channel; by default the models below.
    std::function<int(int channel)> channelReading;

    // Models that the automatic adjustments read: LVIN (A/D 5) rises with the
    // LVA value last set; SD (A/D 4) peaks on a plateau of the BPF value.
    int lvinBase = 20;
    int sdPlateauLow = 90;
    int sdPlateauHigh = 100;
    int DefaultReading(int channel) const;

    const std::vector<Adjust>& Adjusts() const { return adjusts_; }
    void ClearAdjusts() { adjusts_.clear(); }
    // The last value set by a command, or -1.
    int LastValue(int command) const;
    int Queries() const { return radio_.History().identifies; }
    int Reads() const { return radio_.History().reads; }

private:
    static constexpr int kBlockSize = 48;
    void Sync();
    bool HandleAdjust(SimulatedRadio& radio, const std::vector<uint8_t>& frame);

    SimulatedRadio radio_;
    std::vector<Adjust> adjusts_;
    std::map<int, int> lastValue_;
    int lastLva_ = 0;
    int lastBpf_ = 0;
};

}  // namespace testsupport
