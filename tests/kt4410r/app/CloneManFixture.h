/*
 * Sets up clone manager tests with a simulated radio behind TapPeer on an in-memory line, where
 * time moves only when the manual timer host is advanced. The constructor attaches the tap before
 * the manager takes its port, so every byte and speed the host sends is recorded. Recorder builds
 * completions that copy a run's result and virtual finish time into an Outcome. FakeHost stands in
 * for the windows and samples the manager at each repaint. RunUntilIdle advances virtual time
 * until the manager is no longer busy.
 */
#pragma once
#include "app/indCloneMan.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/SimulatedRadio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Passes the line through to the radio and keeps what the host sent and the
// speeds it set.
class TapPeer : public testsupport::SerialPeer {
public:
    explicit TapPeer(testsupport::SerialPeer& inner) : inner_(inner) {}
    // Records the bytes before forwarding them, so `sent` holds the host's full stream in order.
    void FromHost(uint32_t nowMs, const uint8_t* data, int count) override
    {
        sent.insert(sent.end(), data, data + count);
        inner_.FromHost(nowMs, data, count);
    }
    void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) override { inner_.ToHost(nowMs, out); }
    void HostSettings(const platform::SerialSettings& settings) override
    {
        bauds.push_back(settings.baud);
        inner_.HostSettings(settings);
    }

    std::vector<uint8_t> sent;
    std::vector<int> bauds;

private:
    testsupport::SerialPeer& inner_;
};

// A clone manager on an in-memory line to a simulated radio, on virtual time,
// with windows and the user's link settings faked.
class CloneManFixture : public ::testing::Test {
protected:
    static constexpr int kModel = 0x2926;
    static constexpr int kImageSize = 0x7D80;

    struct Outcome {
        int calls = 0;
        void* userData = nullptr;
        // Starts at -1 so a completion that never ran is told apart from a success with error 0.
        int error = -1;
        cmcEeprom image;
        uint32_t at = 0;
    };

    CloneManFixture()
    {
        radio.SetModel(kModel, 0);
        line.Attach(&tap);
        man = std::make_unique<indCloneMan>(host, line.NewPort());
        man->SetLinkSettings([this] { return settings; });
        man->SetModel(kModel, 0);
        man->SetImageSize(kImageSize);
    }

    indCloneMan::Completion Recorder(Outcome& outcome)
    {
        // Captures the Outcome by reference, so the Outcome must outlive the manager's use of the
        // completion. `at` is the virtual time of the call.
        return [this, &outcome](void* userData, dst_CDrv_Result& result) {
            ++outcome.calls;
            outcome.userData = userData;
            outcome.error = result.error;
            outcome.image = result.image;
            outcome.at = clock.TickMs();
        };
    }

    // Accepts an identify answer of our model, as the application's check does.
    void AcceptOurModel()
    {
        man->SetIdentifyCheck(
            [](void*, dst_CDrv_Result& result) {
                // Only successful answers are checked, so an error already set is kept. A success
                // from another model becomes error 11.
                if (result.error == 0 && result.modelCode != kModel) {
                    result.error = 11;
                }
            },
            nullptr);
        man->SetReadCheck([](void*, dst_CDrv_Result&) {}, nullptr);
    }

    void RunUntilIdle(uint32_t limitMs = 400000)
    {
        // Fails the test if the manager is still busy after limitMs of virtual time, which
        // defaults to 400000 ms. The extra 200 ms lets timers set at the end fire.
        ASSERT_TRUE(timers.RunUntil([this] { return !man->IsBusy(); }, limitMs)) << "run did not end";
        timers.Advance(200);
    }

    cmcEeprom RadioImage() const
    {
        cmcEeprom image;
        // The image is sized from the simulated radio's memory, not from kImageSize.
        image.Resize(static_cast<int>(radio.Memory().size()));
        image.WriteBlock(0, radio.Memory().data(), image.Size());
        return image;
    }

    // The first range spans addresses 0 to kImageSize - 1 (0x7D7F).
    static cmcRangeList Whole() { return {{0, kImageSize - 1}, {1, 0}}; }

    // Records what the manager asks of the windows.
    struct FakeHost : indCloneHost {
        struct View : indProgressView {
            explicit View(FakeHost& host) : host_(host) {}
            // `live` counts open views. It falls back to 0 once the manager has destroyed every
            // view it opened.
            ~View() override { --host_.live; }
            void Repaint() override
            {
                host_.lit.push_back(host_.manager->LitCells());
                host_.marks.push_back(host_.manager->ProgressMark());
            }
            FakeHost& host_;
        };
        void SetMainFormEnabled(bool enabled) override { this->enabled.push_back(enabled); }
        std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan& m) override
        {
            manager = &m;
            ++opened;
            ++live;
            return std::make_unique<View>(*this);
        }
        // Reads true until SetMainFormEnabled is first called, then follows the last call.
        bool Enabled() const { return enabled.empty() || enabled.back(); }

        indCloneMan* manager = nullptr;
        std::vector<bool> enabled;
        int opened = 0;
        int live = 0;
        std::vector<int> lit;    // the bar at every repaint
        std::vector<int> marks;  // the progress mark at every repaint
    };

    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost timers{clock};
    testsupport::ScriptedMessageBox boxes;
    testsupport::MemoryLine line;
    testsupport::SimulatedRadio radio;
    // Declared after `radio` because it holds a reference to it. `man` comes last, so it is
    // destroyed first.
    TapPeer tap{radio};
    FakeHost host;
    indCloneMan::LinkSettings settings{1, false};
    std::unique_ptr<indCloneMan> man;
};
