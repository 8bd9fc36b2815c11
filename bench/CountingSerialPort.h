#pragma once
#include "platform/SerialPort.h"

#include <memory>

namespace bench {

// A serial port that passes everything to the real one and adds up the line
// time of the bytes that cross it: every byte at 10 bits at the speed in force.
// "Sent" is what the program wrote, "received" what came back (on the one-wire
// cable: the echo of every byte sent and the radio's answers). It also counts
// the openings of the port: each one costs the protocol's settle pause.
class CountingSerialPort : public platform::SerialPort {
public:
    explicit CountingSerialPort(std::unique_ptr<platform::SerialPort> port);

    double SentMs() const { return sentMs_; }
    double ReceivedMs() const { return receivedMs_; }
    int Openings() const { return openings_; }
    void ResetCounts()
    {
        sentMs_ = receivedMs_ = 0;
        openings_ = 0;
    }

    bool Open(int portNumber, const platform::SerialSettings& settings) override;
    void Close() override { port_->Close(); }
    bool IsOpen() const override { return port_->IsOpen(); }
    bool Configure(const platform::SerialSettings& settings) override;
    void Purge(bool input, bool output) override { port_->Purge(input, output); }
    void SetControlLines(bool dtr, bool rts) override { port_->SetControlLines(dtr, rts); }
    int InputCount() override { return port_->InputCount(); }
    int OutputCount() override { return port_->OutputCount(); }
    int Read(uint8_t* buffer, int max) override;
    int Write(const uint8_t* data, int count, int deadlineMs) override;
    int InputDescriptor() const override { return port_->InputDescriptor(); }

private:
    double ByteMs() const { return 10000.0 / baud_; }

    std::unique_ptr<platform::SerialPort> port_;
    int baud_ = 9600;
    double sentMs_ = 0;
    double receivedMs_ = 0;
    int openings_ = 0;
};

}  // namespace bench
