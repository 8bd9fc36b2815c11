#pragma once
#include "platform/SerialPort.h"
#include "testsupport/AdjustRadioSim.h"

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

// An in-memory serial port wired to the adjust utility's radio, in virtual
// time: what the program writes reaches the radio at once, and what the radio
// puts on the line arrives at the line speed on the current clock. Tests may
// inject bytes, refuse opening, or hold the output queue full.
class AdjustSimPort : public platform::SerialPort {
public:
    explicit AdjustSimPort(AdjustRadioSim& radio) : radio_(radio) {}

    bool Open(int portNumber, const platform::SerialSettings& settings) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Configure(const platform::SerialSettings& settings) override;
    void Purge(bool input, bool output) override;
    void SetControlLines(bool dtr, bool rts) override;
    int InputCount() override;
    int OutputCount() override { return pendingOutput; }
    int Read(uint8_t* buffer, int max) override;
    int Write(const uint8_t* data, int count, int deadlineMs) override;

    // Bytes that have arrived already, after what the radio sent.
    void Inject(const std::vector<uint8_t>& bytes);

    // Sees (and may change) every piece of what the radio sent before the
    // program can read it: a noisy line.
    std::function<void(std::vector<uint8_t>&)> spoil;

    bool refuseOpen = false;
    int pendingOutput = 0;  // what OutputCount reports
    int openedPort = 0;
    platform::SerialSettings settings;
    bool dtr = false, rts = false;
    int opens = 0, outputPurges = 0;
    std::vector<uint8_t> written;  // every byte the program wrote

private:
    void Pull();

    AdjustRadioSim& radio_;
    bool open_ = false;
    std::deque<uint8_t> input_;
};

}  // namespace testsupport
