#pragma once
#include "platform/SerialPort.h"
#include "testsupport/SerialPeer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A pseudo-terminal standing in for a serial cable. The slave side is what the
// program under test opens (MapPort points COM<n> at it); the master side is
// the far end, driven either by the test (WriteMaster / ReadMaster) or by a
// SerialPeer that a pump thread feeds in real time.
//
// The harness keeps a descriptor of the slave open for its whole life: the
// program may close and reopen the slave as often as it likes without the
// master seeing a hang-up, and the harness can see the line speed the program
// set, which the peer uses to pace its bytes.
//
// The peer runs on the line's time: real time, as long as the pump runs every
// few milliseconds. When a busy machine leaves the pump waiting longer, the
// line's time moves on by at most kLineStepMs a round, so that the peer
// answers as promptly, in the line's time, as it would have on an idle
// machine. A test whose program reads its clock from the line (LineClock)
// then sees the peer's answers in time however late the pump runs.
class PtyHarness {
public:
    PtyHarness();
    ~PtyHarness();
    PtyHarness(const PtyHarness&) = delete;
    PtyHarness& operator=(const PtyHarness&) = delete;

    // False when no pseudo-terminal could be made (the reason is in Error()).
    bool Ok() const { return master_ >= 0 && slave_ >= 0; }
    const std::string& Error() const { return error_; }
    const std::string& SlavePath() const { return slavePath_; }

    // Sets COM<n> to the slave's path until the harness goes.
    void MapPort(int portNumber);

    // Starts the pump thread: bytes from the program go to peer.FromHost, the
    // peer's bytes go back, the program's line settings go to HostSettings.
    void Start(SerialPeer& peer);
    void Stop();
    // Runs fn while the pump is held off the peer (to look at or change it).
    template <class Fn>
    void WithPeer(Fn&& fn)
    {
        std::lock_guard<std::mutex> lock(peerMutex_);
        fn();
    }

    // The line's time in milliseconds: the time of the pump's last whole
    // round while it runs, real time otherwise.
    uint32_t LineMs() const;
    // Waits until the line's time has reached targetMs (a pump's round at that
    // time or later is over: what the peer had to send by then is sent).
    void WaitLineMs(uint32_t targetMs);
    static constexpr uint32_t kLineStepMs = 20;

    // The far end driven by hand (only while no pump runs).
    bool WriteMaster(const std::vector<uint8_t>& bytes);
    // Reads until count bytes came or timeoutMs passed.
    std::vector<uint8_t> ReadMaster(int count, int timeoutMs);

    // The speed the program set on the line (0 when unknown).
    int HostBaud() const;
    // The program's line settings as the slave holds them.
    std::optional<platform::SerialSettings> HostSettings() const;

private:
    void Pump();
    static uint32_t NowMs();

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string error_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;

    SerialPeer* peer_ = nullptr;
    std::mutex peerMutex_;
    std::thread pump_;
    std::atomic<bool> running_{false};

    mutable std::mutex lineMutex_;
    std::condition_variable lineMoved_;
    uint32_t lineMs_ = 0;
};

}  // namespace testsupport
