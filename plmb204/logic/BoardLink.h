#pragma once
#include "logic/BoardImage.h"
#include "logic/BoardLinkHost.h"
#include "logic/BoardProduct.h"
#include "platform/SerialPort.h"

#include <cstddef>
#include <string>

namespace plmb204 {

enum class EstablishResult { Established, NoLink, InvalidAccessCode };
// BadReply: the board sent something that is not a board word where a word
// belongs; the read stops there.
enum class TransferResult { Complete, Cancelled, PortError, BadReply };

// Talks to a logic board over an open serial port in the protocol of its
// product: plain ASCII (Alinco), ASCII with echo (Vertex) or the commands
// wrapped in E8 frames (boards fitted to Tyvo radios). Every wait polls the
// port, pumps the host's events and sleeps through platform::CurrentClock();
// transfers have no time limit and end on data or on the host's cancel.
class BoardLink {
public:
    BoardLink(platform::SerialPort& port, BoardLinkHost& host) : port_(port), host_(host) {}

    // Probe and access code.
    EstablishResult Establish(int product, const std::string& accessCode);
    // Words 0 to the product's last word. The image changes only when every
    // word has arrived and each is four hex digits.
    TransferResult Read(int product, BoardImage& image);
    TransferResult Write(int product, const BoardImage& image);
    // Tells the board to start over from its factory state; nothing is awaited.
    bool ForceInitialisation(int product);

    // The E8 frame that carries a sub-command and its text to a Tyvo board.
    static std::string TyvoFrame(char subCommand, const std::string& text);

private:
    enum class Wait { Ready, Cancelled, PortError };

    bool Send(const std::string& bytes);      // 8 ms and one event pass per byte
    bool SendFast(const std::string& bytes);  // all at once
    bool Fill();                              // moves what has arrived into pending_
    bool Discard();
    std::string TakeAll();
    std::string Take(size_t count);

    Wait WaitBytes(size_t count);
    // One reply line: at least minBytes long and ended by LF CR.
    Wait WaitUnit(size_t minBytes, std::string& unit);
    // One frame ended by FD, at least minBytes long, whose end matches tail;
    // other frames are dropped.
    Wait WaitFrame(const std::string& tail, size_t minBytes, std::string& frame);
    Wait Idle();
    static TransferResult Stopped(Wait wait);

    EstablishResult PingAscii(BoardProtocol protocol, const std::string& accessCode);
    EstablishResult PingTyvo(const std::string& accessCode);
    TransferResult ReadAscii(BoardProtocol protocol, int lastWord, BoardImage& image);
    TransferResult WriteAscii(BoardProtocol protocol, int lastWord, const BoardImage& image);
    TransferResult ReadTyvo(int lastWord, BoardImage& image);
    TransferResult WriteTyvo(int lastWord, const BoardImage& image);

    platform::SerialPort& port_;
    BoardLinkHost& host_;
    std::string pending_;  // arrived, not yet consumed
};

}  // namespace plmb204
