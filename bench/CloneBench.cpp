/*
 * Times identify, full read and full write runs of the clone manager against a simulated radio
 * attached to a pseudo-terminal. A Rig wires the pieces: the radio answers on the pty, and the
 * manager talks through a CountingSerialPort that adds up line time and port openings. Each Run
 * starts one operation and spins a local Qt event loop until the completion callback quits it,
 * then turns the counters into a Timing. Print reports the median run against its line time plus
 * settle pauses, and RunCloneBench returns the number of failed runs.
 */
#include "bench/CloneBench.h"

#include "app/indCloneMan.h"
#include "core/cmcCloneDrv.h"
#include "bench/CountingSerialPort.h"
#include "platform/qt/QtTimerHost.h"
#include "testsupport/PtyHarness.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/SimulatedRadio.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {
namespace {

constexpr int kPort = 7;
constexpr int kModel = 0x2926;

// A host with nothing to show: enabling the form is ignored and the progress window repaints
// nothing, so runs need no visible GUI.
class QuietHost : public indCloneHost {
public:
    void SetMainFormEnabled(bool) override {}
    std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan&) override
    {
        struct NoWindow : indProgressView {
            void Repaint() override {}
        };
        return std::make_unique<NoWindow>();
    }
};

// error stays -1 when the operation never started, so Print and Failures treat such a run as
// failed, like any nonzero code.
struct Timing {
    double wallMs = 0;
    // The line time: what the radio itself puts on the one wire, the echo of
    // every byte sent and its answers. What the program sends is not added:
    // it is the same line time as its echo.
    double lineMs = 0;
    double settleMs = 0;  // the protocol's pauses: one settle after each opening of the port
    int error = -1;
};

class Rig {
public:
    explicit Rig(int memorySize)
    {
        // The pty answers as kPort, the same number the link settings below give the manager.
        pty_.MapPort(kPort);
        radio_.SetModel(kModel, 0);
        radio_.SetMemorySize(memorySize);
        radio_.FillPattern(0x35);
        // port_ keeps a raw pointer to the counting port while the manager owns it, so it is valid
        // only as long as manager_ lives.
        auto counting = std::make_unique<CountingSerialPort>(platform::CreateSerialPort());
        port_ = counting.get();
        manager_ = std::make_unique<indCloneMan>(host_, std::move(counting));
        manager_->SetModel(kModel, 0);
        manager_->SetImageSize(memorySize);
        manager_->SetIdentifyCheck([](void*, dst_CDrv_Result&) {}, nullptr);
        manager_->SetReadCheck([](void*, dst_CDrv_Result&) {}, nullptr);
        pty_.Start(radio_);
    }
    ~Rig() { pty_.Stop(); }

    bool Ok() const { return pty_.Ok(); }

    void SetSpeed(int baud)
    {
        // The second field is true only for 38400; any other speed, 9600 included, gives false.
        manager_->SetLinkSettings([baud] { return indCloneMan::LinkSettings{kPort, baud == 38400}; });
    }

    // start begins one operation with the given completion and tells whether it started; a run
    // that did not start comes back with no times and error -1.
    Timing Run(const std::function<bool(indCloneMan::Completion)>& start)
    {
        Timing t;
        // Counters are reset so the line time and openings belong to this run alone.
        port_->ResetCounts();
        QEventLoop loop;
        const auto begin = std::chrono::steady_clock::now();
        auto end = begin;
        const bool started = start([&](void*, dst_CDrv_Result& result) {
            end = std::chrono::steady_clock::now();
            t.error = result.error;
            // The quit is queued rather than called, so even a completion that fires inside start,
            // before loop.exec, still ends the loop once it runs.
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        });
        if (!started) {
            return t;
        }
        loop.exec();
        t.wallMs = std::chrono::duration<double, std::milli>(end - begin).count();
        t.lineMs = port_->ReceivedMs();
        // One settle pause per successful opening, e.g. two openings cost twice kSettleMs.
        t.settleMs = port_->Openings() * static_cast<double>(cmcCloneDrv::kSettleMs);
        // Let the radio finish its last answer before the next run.
        QEventLoop settle;
        QTimer::singleShot(50, &settle, &QEventLoop::quit);
        settle.exec();
        return t;
    }

    indCloneMan& Manager() { return *manager_; }

private:
    QuietHost host_;
    testsupport::PtyHarness pty_;
    testsupport::SimulatedRadio radio_;
    CountingSerialPort* port_ = nullptr;
    std::unique_ptr<indCloneMan> manager_;
};

// The limit a run can reach is its line time plus the pauses the protocol
// itself prescribes (the line settles after every opening of the port); the
// ratio against the line time alone is printed beside it. A figure is the
// median of the runs, each run's own limit with it.
void Print(const std::string& what, const std::vector<Timing>& runs)
{
    std::vector<Timing> good;
    for (const Timing& t : runs) {
        // A single failed run drops the figures of the whole series.
        if (t.error != 0) {
            std::printf("%-22s failed with code %d\n", what.c_str(), t.error);
            return;
        }
        good.push_back(t);
    }
    // Sorted by wall time only, so the line and settle figures printed are the median run's own,
    // not medians of their own.
    std::sort(good.begin(), good.end(), [](const Timing& a, const Timing& b) { return a.wallMs < b.wallMs; });
    // With an even count the upper of the two middle runs is taken, e.g. four runs give index 2.
    const Timing& t = good[good.size() / 2];
    const double limit = t.lineMs + t.settleMs;
    char label[80];
    std::snprintf(label, sizeof label, "%s (%s)", what.c_str(),
                  runs.size() == 1 ? "one run" : ("median of " + std::to_string(runs.size())).c_str());
    std::printf("%-36s %8.0f ms wall %8.0f ms line + %4.0f ms settle  ratio %.3f  (%.3f x line alone)\n", label,
                t.wallMs, t.lineMs, t.settleMs, t.wallMs / limit, t.wallMs / t.lineMs);
}

int Failures(const std::vector<Timing>& runs)
{
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const Timing& t) { return t.error != 0; }));
}

}  // namespace

int RunCloneBench(int memorySize, int identifyRuns, int fullRuns)
{
    platform::QtTimerHost timers;
    // The previous host is kept and put back on both return paths.
    platform::TimerHost* previous = platform::SetCurrentTimerHost(&timers);
    testsupport::ScriptedMessageBox boxes;
    int failures = 0;
    {
        Rig rig(memorySize);
        if (!rig.Ok()) {
            std::printf("clone: no pseudo-terminal\n");
            platform::SetCurrentTimerHost(previous);
            return 1;
        }
        const cmcRangeList all{{0, memorySize - 1}, {1, 0}};
        cmcEeprom image;
        image.Resize(memorySize);
        for (int a = 0; a < memorySize; ++a) {
            // Each byte is 0xFF minus three times its address, cut to 8 bits, e.g. address 0 gives
            // 0xFF and address 90 gives 255 - 270 = -15, stored as 0xF1.
            image.SetByte(a, static_cast<uint8_t>(0xFF - a * 3));
        }
        std::printf("clone runs, %d bytes of memory: wall against the line time (what the radio sends: the echo of "
                    "every byte and its answers)\nplus the protocol's %u ms settle after each opening of the port "
                    "(goal: read <= 1.02, write <= 1.03, identify <= 1.3)\n",
                    memorySize, static_cast<unsigned>(cmcCloneDrv::kSettleMs));
        std::vector<Timing> identifies;
        // Identify runs only at 9600 baud.
        rig.SetSpeed(9600);
        for (int i = 0; i < identifyRuns; ++i) {
            identifies.push_back(rig.Run([&](auto done) { return rig.Manager().Identify(done, nullptr); }));
        }
        Print("identify", identifies);
        failures += Failures(identifies);
        // At each speed every read is followed by a write, so the radio's memory alternates
        // between its own pattern and the image.
        for (int baud : {38400, 9600}) {
            rig.SetSpeed(baud);
            std::vector<Timing> reads;
            std::vector<Timing> writes;
            for (int i = 0; i < fullRuns; ++i) {
                reads.push_back(rig.Run([&](auto done) { return rig.Manager().Read(&all, done, nullptr); }));
                writes.push_back(rig.Run([&](auto done) { return rig.Manager().Write(image, all, done, nullptr); }));
            }
            Print("full read at " + std::to_string(baud), reads);
            Print("full write at " + std::to_string(baud), writes);
            failures += Failures(reads) + Failures(writes);
        }
    }
    platform::SetCurrentTimerHost(previous);
    return failures;
}

}  // namespace bench
