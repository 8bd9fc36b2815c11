#pragma once
#include "platform/SerialPort.h"
#include "testsupport/SerialPeer.h"

#include <atomic>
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
};

}  // namespace testsupport
