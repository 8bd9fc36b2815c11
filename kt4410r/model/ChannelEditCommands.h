#pragma once
#include <functional>

class cmcCellCapsule;
class cmcEeprom;
class datCh;
class datClipCh;
struct ConvEnv;

// The seven edit commands of the record sheets (popup cells 81-87: copy,
// paste, move up, move down, clear, delete, insert) on the current record or
// the selected run of records.
struct ChannelEditEnv {
    ConvEnv& conv;                // texts, event bus, model type
    cmcEeprom& templateImage;     // where cleared and inserted records come from
    datClipCh& clipboard;         // the program's channel clipboard
    // The plain repack of the radio layout after a record command, a channel
    // opened by typing or a bank resize, given the image as it was before the
    // change. False when the channels no longer fit: the user has been told,
    // the working image is before again and the open sheet is shown anew from
    // it. Empty: nothing is repacked.
    std::function<bool(const cmcEeprom& before)> repack;
    bool deleting = false;        // on while the channel deletes of one command run
    // The channel that a key opened in a bank's new-channel row, while its
    // frequency is still being typed; bank -1 when there is none.
    int openedBank = -1;
    int openedIndex = -1;
};

namespace EditCmd {
constexpr int kCopy = 81;
constexpr int kPaste = 82;
constexpr int kUp = 83;
constexpr int kDown = 84;
constexpr int kClear = 85;
constexpr int kDelete = 86;
constexpr int kInsert = 87;
}  // namespace EditCmd

// What an edit command did: nothing (refused, its question not answered OK,
// no row it may act on), or done, with the text key of the status line's
// message that says so (none for a move). A message that follows a cursor
// move the command asked for is posted, so that it lands after the move
// (which clears the status line).
struct ChannelEditOutcome {
    bool done = false;
    const char* said = nullptr;
    bool saidAfterCursorMove = false;
};

// Runs the command of the capsule's edit event on the record's kind, within
// the list indexes lo..hi, and re-reads the record. bank names the bank of a
// channel sheet that the channel insert and delete act on; each deleted
// channel sends EV_RemoveBankRow, EV_RefreshBankHeader and EV_RedrawIndexFrom. The run shown
// selected afterwards goes back in the capsule (range and select-range bit);
// a row the sheet should move to goes back as a go-to request. Says nothing
// on the status line: the caller reports the outcome once it stands (see
// ReportChannelEdit).
ChannelEditOutcome ChannelEditCommand(ChannelEditEnv& env, cmcCellCapsule& capsule, datCh& record, int lo, int hi,
                                      int bank);

// The status line after an edit command: its message when it was done and
// kept; otherwise empty, so that no earlier message reads as its answer.
// Pass a default outcome for a command that was taken back.
void ReportChannelEdit(ChannelEditEnv& env, const ChannelEditOutcome& outcome);

// Moves records first..last of the record's kind by step (-1 or +1) within
// lo..hi, swapping them with the neighbour record and keeping the scan lists'
// channel references in step. False when the run cannot move.
bool MoveRecordRun(datCh& record, int first, int last, int step, int lo, int hi);

// Runs the environment's repack (see ChannelEditEnv::repack); true when the
// layout fits or there is no repack.
[[nodiscard]] bool Repack(ChannelEditEnv& env, const cmcEeprom& before);

// Opens a channel at index of bank (typing into the row just after a bank, or
// the insert command) through InsertBankChannel: refused with the overflow
// message when RoomForChannels says no. Once the channel is in, the layout is
// repacked, and when it fits the bus carries EV_AddBankRow and
// EV_RefreshBankHeader to the open bank sheet. True when the channel was
// opened; a layout that does not fit takes the channel back.
bool OpenChannelRow(ChannelEditEnv& env, int category, int bank, int index);

// Takes back a channel that OpenChannelRow opened and that never took a
// value: removes it from the bank, repacks the layout and tells the open bank
// sheet (EV_RemoveBankRow, EV_RefreshBankHeader, EV_RedrawIndexFrom, then
// EV_RedrawAll posted).
void CloseChannelRow(ChannelEditEnv& env, int bank, int index);
