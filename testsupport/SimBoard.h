#pragma once
#include "testsupport/SerialPeer.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace testsupport {

// A logic board at the far end of the serial line, written from the board
// protocols: plain ASCII lines (product 1), E8 frames (products 2 and 3) or
// ASCII lines with every byte echoed (products 4 and 5). It keeps its own
// memory of words, wants its access code before it reads or writes, and paces
// its replies at the line speed. The echo can be switched for any board (the
// framed boards sit on radios that hear their own line). Faults can be
// switched on: silence, a read's replies in one burst, the reply to one word
// dropped, a few stray bytes after every reply.
class SimBoard : public SerialPeer {
public:
    enum class Kind { Alinco, Tyvo, Vertex };

    explicit SimBoard(int product);

    Kind BoardKind() const { return kind_; }
    int Baud() const { return baud_; }
    int WordCount() const { return static_cast<int>(memory_.size()); }

    const std::vector<std::string>& Memory() const { return memory_; }
    void SetWord(int index, const std::string& word) { memory_.at(static_cast<size_t>(index)) = word; }
    // A recognisable word for every address (the marker in word 0).
    void FillPattern();

    void SetAccessCode(const std::string& code) { accessCode_ = code; }
    bool Unlocked() const { return unlocked_; }
    void Unlock() { unlocked_ = true; }
    // A wrong access code leaves the board deaf to codes until its power is cycled.
    void PowerCycle();
    int ForceInitCount() const { return forceInits_; }
    int WordsWritten() const { return wordsWritten_; }

    // Every byte heard is sent back before anything else.
    void SetEcho(bool echo) { echo_ = echo; }
    bool Echo() const { return echo_; }

    // Faults.
    void SetSilent(bool silent) { silent_ = silent; }
    // Bytes sent right after every reply (after its LF CR, or after its frame).
    void SetStrayBytes(const std::string& bytes) { stray_ = bytes; }
    void SetBurst(bool burst) { burst_ = burst; }
    void DropReplyTo(int word) { dropWord_ = word; }

    // SerialPeer
    void FromHost(uint32_t nowMs, const uint8_t* data, int count) override;
    void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) override;
    void HostSettings(const platform::SerialSettings& settings) override;

private:
    enum class Mode { Command, Writing };

    void Byte(char c);
    void AsciiByte(char c);
    void TyvoByte(char c);
    void Line(const std::string& line);
    void Emit(const std::string& bytes);
    void Reply(const std::string& text);  // a line, or a frame for the Tyvo board
    void StreamMemory();
    std::string Marker() const;

    Kind kind_;
    int baud_;
    std::vector<std::string> memory_;
    std::string marker_;
    std::string accessCode_ = "60418";
    bool unlocked_ = false;
    bool refused_ = false;
    Mode mode_ = Mode::Command;
    int writeIndex_ = 0;
    int forceInits_ = 0;
    int wordsWritten_ = 0;

    bool echo_ = false;
    bool silent_ = false;
    std::string stray_;
    bool burst_ = false;
    int dropWord_ = -1;
    bool lineMatches_ = true;

    std::string line_;   // ASCII boards: the line being received
    std::string frame_;  // Tyvo board: the frame being received
    double now_ = 0;
    struct Timed {
        double due;
        uint8_t byte;
    };
    std::deque<Timed> out_;
};

}  // namespace testsupport
