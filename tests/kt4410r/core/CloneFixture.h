/*
 * Provides a clone engine on an in-memory line to a simulated radio, with time that only moves
 * when a test advances it. Identify, Read and Write share one pattern: Begin resets the radio and
 * the outcome, the engine starts with Recorder's callback, and Finish runs time until that
 * callback has come and then checks the state after the run. Outcome keeps copies of everything
 * the callback received, so the test can inspect it once the run is over.
 */
#pragma once
#include "core/cmcCloneDrv.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/SimulatedRadio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// An engine on an in-memory line to a simulated radio, set up the way the
// clone manager sets it up for a 9,600 baud run, on virtual time.
class CloneFixture : public ::testing::Test {
protected:
    static constexpr int kModel = 0x2926;
    static constexpr int kImageSize = 0x7D80;

    struct Outcome {
        int calls = 0;
        // The 0xFF error and the -1 codes stay in place when the callback never ran, so they
        // cannot be taken for real results.
        uint8_t error = 0xFF;
        int modelCode = -1;
        int subCode = -1;
        std::vector<uint8_t> identity;
        cmcEeprom image;
        std::vector<uint8_t> received;
        uint32_t at = 0;  // virtual time of the callback
    };

    void SetUp() override
    {
        // The radio is attached before the engine takes a port from the line.
        line.Attach(&radio);
        drv = std::make_unique<cmcCloneDrv>(line.NewPort());
        drv->SetPort(1, "9600,N,8,1");
        drv->SetModel(kModel, 0);
        drv->SetImageSize(kImageSize);
        drv->SetPreamble(12);
        drv->SetDataPreamble(0);
        drv->SetEchoCheck(1);
        drv->SetCountInEnd(1);
        drv->SetWaitAck(1);
        drv->SetAckInterval(128, 0);
    }

    cmcCloneDrv::Callback Recorder()
    {
        // Copies each buffer of the result into vectors, so checks made after the run do not
        // depend on the result object.
        return [this](void*, dst_CDrv_Result& result) {
            ++outcome.calls;
            outcome.error = result.error;
            outcome.modelCode = result.modelCode;
            outcome.subCode = result.subCode;
            outcome.identity.assign(result.identity.Data(), result.identity.Data() + result.identity.Length());
            outcome.image = result.image;
            outcome.received.assign(result.received.Data(), result.received.Data() + result.received.Length());
            // outcome.at minus start gives the virtual length of a run.
            outcome.at = clock.TickMs();
        };
    }

    // Runs until the callback came (plus a while, to catch a second one).
    void Finish(uint32_t limitMs = 400000)
    {
        ASSERT_TRUE(host.RunUntil([this] { return outcome.calls > 0; }, limitMs)) << "no completion";
        host.Advance(500);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(drv->IsBusy());
        EXPECT_FALSE(line.IsOpen()) << "the port closes at the end of every run";
    }

    uint8_t Identify()
    {
        Begin();
        EXPECT_TRUE(drv->StartIdentify(Recorder(), nullptr));
        Finish();
        return outcome.error;
    }

    uint8_t Read(const cmcRangeList& ranges)
    {
        Begin();
        EXPECT_TRUE(drv->StartRead(&ranges, Recorder(), nullptr));
        Finish();
        return outcome.error;
    }

    uint8_t Write(const cmcEeprom& image, const cmcRangeList& ranges)
    {
        Begin();
        EXPECT_TRUE(drv->StartWrite(image, ranges, Recorder(), nullptr));
        Finish();
        return outcome.error;
    }

    // Each run starts on a quiet line with a fresh outcome.
    void Begin()
    {
        radio.Hush();
        outcome = Outcome();
        start = clock.TickMs();
    }

    // Covers the whole image, from 0 to kImageSize - 1.
    static cmcRangeList Whole() { return {{0, kImageSize - 1}, {1, 0}}; }

    // The radio's memory is copied into an image of the same size, so it can be compared with what
    // a write sent.
    cmcEeprom RadioImage() const
    {
        cmcEeprom image;
        image.Resize(static_cast<int>(radio.Memory().size()));
        image.WriteBlock(0, radio.Memory().data(), image.Size());
        return image;
    }

    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost host{clock};
    testsupport::MemoryLine line;
    testsupport::SimulatedRadio radio;
    std::unique_ptr<cmcCloneDrv> drv;
    Outcome outcome;
    uint32_t start = 0;
};
