/*
 * Drives a radio adjustment console: it builds the console items from a fixed table, finds areas
 * of the radio's image through its parameter table, and runs a polled state machine. task() must
 * be called repeatedly; each call waits out a running sequence operation and any pending post-send
 * wait, then steps states 0 to 29 until one has to wait or state 28 is reached. The states read
 * the image, send changed items as E8 commands, and poll A/D and D/A channels into two panels.
 * State 27 runs sub-state sub_ for three automatic adjustments: an RSSI capture, a BPF peak sweep
 * and an LVA bisection search. Enter events start them and ResetItemWaits aborts them.
 */
#include "model/clsIndOp_RigL71G.h"

#include <cmath>
#include <cstdio>

namespace kt4411r {
namespace {

// One row per console item. Min and max are applied only when they are zero or more. Disp, send
// and enter are the event numbers that ConsEv_Disp, ConsEv_SendE8 and ConsEv_Enter switch on, and
// -1 gives the item no event.
struct ItemDef {
    const char* title;
    int32_t eeAdr;
    int e8;
    int min, max;
    bool bar, wrap;
    int disp, send, enter;
};

// The console's items, in list order (-1: the console's default).
constexpr ItemDef kItems[] = {
    {"    CH No.", -1, 0, 0, 0, false, true, 0, 0, -1},
    {" Power(Hi)", 0xA8, 9, -1, -1, true, false, -1, -1, -1},
    {" Power(L2)", 0xA7, 10, -1, -1, true, false, -1, -1, -1},
    {" Power(L1)", 0xA6, 11, -1, -1, true, false, -1, -1, -1},
    {"       BAL", 0x6A, 17, -1, -1, true, false, -1, -1, -1},
    {"     MOD N", 0x69, 13, -1, -1, true, false, -1, -1, -1},
    {" MOD Ratio", -1, -1, -1, -1, true, false, -1, -1, -1},
    {" CTCS/DTCS", 0x53, 15, -1, -1, true, false, -1, -1, -1},
    {"       SQL", 0x131, 8, -1, -1, true, false, -1, -1, -1},
    {"       REF", 0xAD, 5, -1, -1, true, false, -1, -1, -1},
    {"   BPF ALL", -1, -1, -1, -1, false, false, 2, -1, 7},
    {"    BPF T1", 0x54, 19, 0, 255, true, false, 3, -1, 3},
    {"    BPF T2", 0x55, 20, 0, 255, true, false, 3, -1, 4},
    {"    RX LVA", 0x5C, 6, 0, 255, true, false, 6, -1, 8},
    {"    TX LVA", 0x5D, 7, 0, 255, true, false, 6, -1, 9},
    {"LV(RX LVA)", -1, -1, -1, -1, true, false, 7, -1, -1},
    {"LV(TX LVA)", -1, -1, -1, -1, true, false, 7, -1, -1},
    {"      RSSI", -1, -1, -1, -1, false, false, 4, -1, 1},
};

// Slot labels for the two panels. Slot 4 of the A/D panel is blank, and AdLine gives it an empty
// line.
constexpr const char* kAdLabels[] = {"VIN  :", "TEMPS:", "LVIN :", "SD   :", ""};
constexpr const char* kDaLabels[] = {"T1/POW :", "BPF T2 :", "TX LVA :", "RX LVA :", "REF    :",
                                     "MOD BAL:", "Dev    :", "CTCSS  :", "SQL Lev:"};

// Inclusive on both ends, so Between(sub_, 12, 16) covers five sub-states.
bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

std::string HexUpper(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
    return buf;
}

}  // namespace

// The record-size callback handed to eep_ looks up object id in this object's parameter table and
// yields 0 when the table lacks it. Only 21 of the 22 border slots are filled, so slot 21 keeps
// its zero.
clsIndOp_RigL71G::clsIndOp_RigL71G(clsCmcRadio& radio, clsCmcZqf3Sequence& sequence, clsConsole& console,
                                   MainView& view)
    : radio_(radio), seq_(sequence), console_(console), view_(view),
      eep_(radio.eepImage(), [this](int id) { return RigL71GFunc_Obj_Size(id).value_or(0); })
{
    RigOpFunc_ResetAll();
    const int16_t borders[21] = {0, 16, 24, 32, 40, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 216, 224, 232, 240, 255};
    for (int i = 0; i < 21; ++i) tempBorder_[static_cast<size_t>(i)] = borders[i];
}

int16_t clsIndOp_RigL71G::RigL71GOp_Table_Txf_TempBorder(int index) const
{
    // Indexes 0 to 21 are accepted, and anything else reads as 0.
    return index >= 0 && index < 22 ? tempBorder_[static_cast<size_t>(index)] : 0;
}

// Titles are right-aligned with leading spaces, so they are trimmed before the exact compare.
// "Power(Hi)" gives 1, and an unknown name gives -1.
int clsIndOp_RigL71G::ItemIndex(const std::string& name) const
{
    for (int i = 0; i < static_cast<int>(std::size(kItems)); ++i) {
        std::string title = kItems[i].title;
        title.erase(0, title.find_first_not_of(' '));
        if (title == name) return i;
    }
    return -1;
}

void clsIndOp_RigL71G::RigOpFunc_ResetAll()
{
    // Returns everything to idle state 0. lastAd_ and lastDa_ become -1, a value no two-hex-digit
    // answer (0 to 255) can equal, so the first poll of each channel always redraws its line. The
    // console is pointed back at this object before the items are rebuilt.
    seq_.easyReset(portNo_);
    state_ = 0;
    entry_ = true;
    dispParaRequest_ = false;
    lastAd_.fill(-1);
    lastDa_.fill(-1);
    errorFlag_ = false;
    sub_ = 0;  // a fresh console has nothing of an adjustment to restore
    RigOpFunc_FormResource();
    console_.myListBox = &view_.lboConsole();
    console_.myEventClass = this;
    console_.myZqf3Seq = &seq_;
    console_.myEeprom = &radio_.eepImage();
    BuildItems();
    ResetItemWaits();
}

void clsIndOp_RigL71G::BuildItems()
{
    // Items are appended in kItems order, so a row's position in kItems is its console index, the
    // one Indexes relies on.
    console_.Clear();
    for (const ItemDef& d : kItems) {
        console_.AddItem();
        const int i = console_.ListCount() - 1;
        console_.SetTitle(i, d.title);
        console_.SetEeAdr(i, d.eeAdr);
        console_.SetE8Command(i, d.e8);
        if (d.min >= 0) console_.SetMin(i, d.min);
        if (d.max >= 0) console_.SetMax(i, d.max);
        console_.SetBarExist(i, d.bar);
        console_.SetLoopVal(i, d.wrap);
        console_.SetEvent_SendE8(i, d.send);
        console_.SetEvent_Enter(i, d.enter);
        console_.SetEvent_Disp(i, d.disp);
    }
    // The channel item starts unflagged, so nothing is sent for it before an image has been read.
    console_.SetFlgChanged(idx_.ch, false);
}

void clsIndOp_RigL71G::ResetItemWaits()
{
    // The restore must run before sub_ is cleared, because it decides what to put back from sub_.
    // The BPF items (11, 12) wait 200 and the LVA items (13, 14) wait 500 after each E8 send. All
    // pending Enter flags are dropped and every line is redrawn.
    RestoreAbortedAdjust();
    sub_ = 0;
    console_.SetWaitAfterE8(idx_.bpfT1, 200);
    console_.SetWaitAfterE8(idx_.bpfT1 + 1, 200);
    console_.SetWaitAfterE8(idx_.rxLva, 500);
    console_.SetWaitAfterE8(idx_.rxLva + 1, 500);
    for (int i = 0; i < console_.ListCount(); ++i) {
        console_.SetFlgEnterOn(i, false);
        console_.Disp(i);
    }
}

void clsIndOp_RigL71G::RestoreAbortedAdjust()
{
    // A key that stops a sweep or search part-way puts back the value the
    // item had before, so the radio is not left on a probe setting. Before
    // the sweep's set-up has run nothing was changed and nothing was kept.
    if (Between(sub_, 14, 16)) {
        // Only items still pending are restored. A finished item has had its flag cleared and
        // keeps its swept value.
        if (bpfT1_) console_.SetValue(idx_.bpfT1, bpfBefore_[0]);
        if (bpfT2_) console_.SetValue(idx_.bpfT1 + 1, bpfBefore_[1]);
        bpfT1_ = bpfT2_ = false;
    } else if (Between(sub_, 18, 25)) {
        // Sub-state 26 is left out on purpose: by then a failed search has restored lvaKept_
        // itself, and a successful one keeps the found value.
        console_.SetValue(SelectedLva(), lvaKept_);
    }
}

void clsIndOp_RigL71G::RigOpFunc_FormResource()
{
    // The A/D panel gets a header and 5 placeholder lines, and the D/A panel a header and 9. Poll
    // slot n writes line n+1.
    view_.SetCmdCaption(0, "Connect");
    view_.SetCmdCaption(1, "Reload(F5)");
    view_.SetCmdCaption(2, "Disp para");
    for (int panel = 0; panel < 2; ++panel) {
        ListView& list = view_.lbo01(panel);
        list.Clear();
        list.AddItem(panel == 0 ? "[A/D]" : "[D/A]");
        for (int k = 0; k < (panel == 0 ? 5 : 9); ++k) list.AddItem("----");
    }
    view_.SetProgress(std::string(32, ' '));
}

bool clsIndOp_RigL71G::RigOpFunc_CheckSubNameLegal(const std::string& sub) const
{
    // This is a plain string compare on the first four characters. "0099" passes and "0101" fails.
    // Shorter names compare as prefixes, so "01" and an empty name both pass.
    return sub.substr(0, 4) <= "0100";
}

void clsIndOp_RigL71G::RigOpFunc_SetComPortNo(int port)
{
    // Choosing the same port again is a no-op. Any other port resets the whole session onto it.
    if (port == portNo_) return;
    portNo_ = static_cast<int16_t>(port);
    RigOpFunc_ResetAll();
}

void clsIndOp_RigL71G::RigOpFunc_ClickCmd00(int index)
{
    // Any button first aborts a running automatic adjustment. Connect then resets and sets state
    // 1, so the next task() moves to state 2 and starts the image read. Button 2 toggles: in the
    // edit states it asks for the parameter view, and in state 29 it withdraws the request so
    // state 29 hands back to 28.
    ResetItemWaits();
    if (index == 0) {
        RigOpFunc_ResetAll();
        state_ = 1;
        entry_ = true;
    } else if (index == 1) {
        if (RigL71GProp_EditEnabled()) reloadRequest_ = true;
    } else if (index == 2) {
        if (RigL71GProp_EditEnabled()) {
            dispParaRequest_ = true;
        } else if (RigL71GProp_DispPara()) {
            dispParaRequest_ = false;
        }
    }
}

int clsIndOp_RigL71G::Word(int32_t address) const
{
    // Words are big-endian: bytes 0x12 then 0x34 give 0x1234.
    return Image(address) * 256 + Image(address + 1);
}

int32_t clsIndOp_RigL71G::RigL71GFunc_Ptbl_Search(int id) const
{
    // The table header holds the entry size at 0x122, the entry count at 0x124 and the first entry
    // at 0x126. Each entry starts with its id word. With start 0x130, size 8 and count 3, the loop
    // checks 0x130, 0x138, 0x140 and 0x148. A later match overwrites an earlier one, and 0 means
    // not found.
    const int32_t start = Word(0x126);
    const int count = Word(0x124);
    const int size = Word(0x122);
    const int64_t end = radio_.eepImage().eeSize();
    int32_t result = 0;
    int64_t address = start;
    // The entry after the last is looked at too. Past the image nothing can
    // match, so a garbled table does not walk on through the address space.
    for (int i = 0; i <= count && address < end; ++i) {
        if (Word(static_cast<int32_t>(address)) == id) result = static_cast<int32_t>(address);
        address += size;
    }
    return result;
}

std::optional<int32_t> clsIndOp_RigL71G::ObjWord(int id, int offset) const
{
    const int32_t entry = RigL71GFunc_Ptbl_Search(id);
    // Entry address 0 doubles as "not found", so it yields no value. The header offsets are 2 for
    // size, 4 for number and 6 for address.
    if (entry == 0) return std::nullopt;
    return Word(entry + offset);
}

int16_t clsIndOp_RigL71G::ScaleFromImage(int a, int b)
{
    // Ratio a/b in 64ths, rounded half up and capped at 255. For a=32, b=128 the result is 16. For
    // a=200, b=50 the result is 256, capped to 255. Either input below 1 gives 0.
    if (a < 1 || b < 1) return 0;
    return static_cast<int16_t>(std::min(255, static_cast<int>(std::floor(a * 64.0 / b + 0.5))));
}

int16_t clsIndOp_RigL71G::ScaleToImage(int a, int r)
{
    // Inverse of ScaleFromImage: a*r/64, rounded and capped. For a=128, r=16 the result is 32.
    return static_cast<int16_t>(std::min(255, static_cast<int>(std::floor(a * r / 64.0 + 0.5))));
}

void clsIndOp_RigL71G::ShowProgress(int n)
{
    // The bar is always 32 characters: n of 'o' followed by dots.
    n = std::max(0, std::min(32, n));
    view_.SetProgress(std::string(static_cast<size_t>(n), 'o') + std::string(static_cast<size_t>(32 - n), '.'));
}

void clsIndOp_RigL71G::task()
{
    if (seq_.OpRunning()) {
        if (state_ == 2) {
            // Read progress is 33*done/end, so a finished read (done == end) gives 33, which
            // ShowProgress clamps to 32. An end of 0 shows an empty bar.
            const int32_t end = seq_.com().zqf3D().EndAddress();
            const int64_t done = seq_.com().zqf3D().lastEeAdr();
            ShowProgress(end > 0 ? static_cast<int>(33 * done / end) : 0);
        }
        return;
    }
    // The start-up polls fill the bar in sevenths: state 3 shows 4 and state 9 shows 32.
    if (Between(state_, 3, 9)) ShowProgress((state_ - 2) * 32 / 7);
    // A wait asked for by the console is loaded into the tick once. task() then does nothing while
    // the counter is still 1 or more.
    if (waitE8Required_ > 0) {
        waitTick_.SetCounter(waitE8Required_);
        waitE8Required_ = 0;
    }
    if (waitTick_.counter() >= 1) return;
    bool advanced = false;
    do {
        // RunState may change next: states 28 and 29 jump instead of stepping. When a state does
        // not advance, entry_ goes false, so its next run waits for the answer instead of sending
        // again.
        int next = (state_ + 1) % 30;
        advanced = RunState(next);
        if (advanced) {
            state_ = next;
            entry_ = true;
        } else {
            entry_ = false;
        }
        if (errorFlag_) {
            // On any error the shell's box is shown and the session is reset. The loop stops, but
            // the controls are still updated below.
            if (errorBox_) errorBox_();
            RigOpFunc_ResetAll();
            break;
        }
    } while (!seq_.OpRunning() && advanced && state_ != 28);
    UpdateControlStates();
}

bool clsIndOp_RigL71G::RunState(int& next)
{
    switch (state_) {
    // State 0 never advances. Only Connect (state 1) leaves it.
    case 0: return false;
    case 1: return true;
    case 2:
        // The first run starts the clone read. task() returns early while it runs, so
        // SetupAfterRead sees the finished image.
        if (entry_) {
            seq_.easyCloneRead();
            return false;
        }
        return SetupAfterRead();
    // States 3 to 7 poll A/D slots 0 to 4 once after the read, with no reload needed.
    case 3: case 4: case 5: case 6: case 7: return PollAdChannel(state_ - 3, entry_);
    case 8:
        SendCommand(2, 1);
        return true;
    case 9: case 25: return SendChangedItems();
    case 10:
        // A reload request is latched for one whole pass of states 11 to 24. A request made during
        // the pass waits for the next one.
        reloadInProgress_ = reloadRequest_;
        reloadRequest_ = false;
        return true;
    case 26:
        for (int i = 0; i < console_.ListCount(); ++i) {
            // Only the first pending Enter is run each pass, so each pass starts at most one Enter
            // action.
            if (console_.item(i).flgEnterOn && console_.item(i).Event_Enter >= 0) {
                console_.SetFlgEnterOn(i, false);
                console_.EnterExec(i);
                break;
            }
        }
        return true;
    case 27: return AutoAdjustStep();
    case 28:
        if (dispParaRequest_) {
            ResetItemWaits();
            next = 29;
        } else {
            next = 10;
        }
        return true;
    case 29:
        if (entry_) view_.SetDispPara(eep_.RigL71GEep_DispPara());
        if (dispParaRequest_) return false;
        next = 28;
        view_.FocusCmd(2);
        return true;
    default:
        // Without a latched reload the short-circuit skips the poll and the state advances at
        // once.
        if (Between(state_, 11, 15)) return !reloadInProgress_ || PollAdChannel(state_ - 11, entry_);
        if (Between(state_, 16, 24)) return !reloadInProgress_ || PollDaChannel(state_ - 16, entry_);
        return true;
    }
}

bool clsIndOp_RigL71G::SetupAfterRead()
{
    // The 4-byte header that every A/D or D/A answer must start with comes from the radio's name
    // fields.
    e8Header_ = HexTextToBytes(radio_.radioNameM() + radio_.radionameS());
    const auto common = RigL71GFunc_Obj_Address(6);
    const auto channels = RigL71GFunc_Obj_Address(2);
    const auto powers = RigL71GFunc_Obj_Address(3);
    const auto count = RigL71GFunc_Obj_Number(2);
    // Each check tests whether the object exists, not its value, so a count of 0 still passes.
    if (!common || !channels || !powers || !count) {
        // Without its parameter table the image cannot be read as this model.
        seq_.com().zqf3D().SetLastError(clsCmcZqf3Drv::kErrIllegalData);
        errorFlag_ = true;
        return true;
    }
    eep_.RigL71GEep_SetCommonAddress(*common);
    mid_ = eep_.RigL71GEep_GetMid();
    for (int i = 0; i < console_.ListCount(); ++i) {
        console_.ReadFromEe(i);
        if (i == idx_.modRatio) {
            // MOD Ratio has no image address of its own. It is derived from the mid (0x70) or
            // normal (0x62) byte over MOD N's byte 0x69. midRatio_ always uses 0x70, for the
            // follow-up in FollowSent.
            console_.SetValue(i, ScaleFromImage(Image(mid_ ? 0x70 : 0x62), Image(0x69)));
            midRatio_ = ScaleFromImage(Image(0x70), Image(0x69));
        } else if (i == idx_.lvRx) {
            console_.SetValue(i, Image(0xAE));
        } else if (i == idx_.lvTx) {
            console_.SetValue(i, Image(0xAF));
        }
        // Every item is flagged, so state 9 sends the whole console once.
        console_.SetFlgChanged(i, true);
    }
    reloadRequest_ = true;
    chArea_ = *channels;
    powerArea_ = *powers;
    rxBase_ = chArea_;
    // TX frequencies sit 4 bytes into each channel record, RX ones at its start.
    txBase_ = chArea_ + 4;
    appearing_.clear();
    // At most 40 channels are scanned. The console's channel values index appearing_, which maps
    // them to channel numbers.
    for (int ch = 0; ch < std::min(*count, 40); ++ch) {
        if (eep_.RigL71GEep_GetChAppear(rxBase_, ch)) appearing_.push_back(ch);
    }
    // With no channel marked as appearing, channel 0 alone is offered, so the channel item's max
    // stays at least 0.
    if (appearing_.empty()) appearing_.push_back(0);
    console_.SetMax(idx_.ch, static_cast<int>(appearing_.size()) - 1);
    console_.SetValue(idx_.ch, console_.item(idx_.ch).Min);
    console_.SetFlgChanged(idx_.ch, true);
    modFollow1_ = modFollow2_ = 0;
    firstSync_ = true;
    return true;
}

void clsIndOp_RigL71G::SendCommand(int command, int value)
{
    // Two hex characters for the command, then the value as ASCII hex.
    seq_.easySendE8NoAnswer(ByteToHex2(command) + ByteToAsciiHex(value));
}

bool clsIndOp_RigL71G::SendChangedItems()
{
    // When a send starts an operation, the state returns false and is re-entered later. The scan
    // then restarts at item 0, so items flagged by FollowSent meanwhile are also picked up.
    // firstSync_ ends only after a full scan sends nothing that is still running.
    for (int i = 0; i < console_.ListCount(); ++i) {
        if (console_.item(i).flgChanged) {
            console_.SetFlgChanged(i, false);
            console_.SendE8(i);
            FollowSent(i);
            if (seq_.OpRunning()) return false;
        }
    }
    firstSync_ = false;
    return true;
}

void clsIndOp_RigL71G::FollowSent(int i)
{
    auto& image = radio_.eepImage();
    if (firstSync_) {
        // Right after a read the radio already holds what the image holds:
        // send its own bytes back, never values recomputed from them.
        if (i == idx_.modRatio) SendCommand(mid_ ? 14 : 12, Image(mid_ ? 0x70 : 0x62));
        return;
    }
    const int v = console_.item(i).Value;
    // A MOD N change runs a four-send sequence over the passes: N (both followers become -1), then
    // Ratio sends midRatio_ scaled to the new N as command 14 into 0x70 and re-flags N, then N
    // again (followers back to 0), then Ratio with its own value through the normal branch.
    if (i == idx_.modN) {
        console_.SetFlgChanged(idx_.modRatio, true);
        if (modFollow1_ == -1) {
            modFollow1_ = modFollow2_;
        } else {
            modFollow1_ = modFollow2_ = -1;
        }
    } else if (i == idx_.modRatio && modFollow1_ == -1) {
        console_.SetFlgChanged(idx_.modN, true);
        const int r = ScaleToImage(console_.item(idx_.modN).Value, midRatio_);
        SendCommand(14, r);
        image.WriteByte(0x70, r);
        modFollow2_ = 0;
    } else if (i == idx_.modRatio) {
        // In mid mode the ratio goes out as command 14 and into 0x70, otherwise as command 12 into
        // 0x62.
        const int r = ScaleToImage(console_.item(idx_.modN).Value, v);
        SendCommand(mid_ ? 14 : 12, r);
        image.WriteByte(mid_ ? 0x70 : 0x62, r);
    } else if (i == idx_.bal) {
        // One follower byte a pass until all three equal the BAL value.
        const std::pair<int, int> followers[] = {{0x71, 18}, {0x63, 16}, {0x78, 27}};
        for (const auto& [address, command] : followers) {
            // If all three followers differ, BAL is sent four times: once with each follower, then
            // a last time that finds nothing left to do.
            if (Image(address) != (v & 0xFF)) {
                console_.SetFlgChanged(idx_.bal, true);
                SendCommand(command, v);
                image.WriteByte(address, v);
                break;
            }
        }
    }
}

bool clsIndOp_RigL71G::ParseAnswerStatus(const Bytes& answer) const
{
    // Returns true on error. The answer must be exactly 7 bytes, start with the 4-byte header, and
    // end in two hex digits at positions 5 and 6.
    if (answer.size() != 7) return true;
    if (e8Header_.size() != 4 || !std::equal(e8Header_.begin(), e8Header_.end(), answer.begin())) return true;
    return HexDigitValue(answer[5]) < 0 || HexDigitValue(answer[6]) < 0;
}

int clsIndOp_RigL71G::ParseAnswerValue(const Bytes& answer)
{
    // Only valid after ParseAnswerStatus returned false. It reads two hex digits, 0 to 255.
    return HexDigitValue(answer[5]) * 16 + HexDigitValue(answer[6]);
}

std::string clsIndOp_RigL71G::AdLine(int slot, int v) const
{
    // The prefix is the decimal value right-aligned in 3 characters plus two uppercase hex digits:
    // 200 gives "200:C8h:".
    const std::string prefix = Right("   " + (" " + std::to_string(v)), 3) + ":" + Right("00" + HexUpper(v), 2) + "h:";
    switch (slot) {
    // VIN scales 0 to 255 onto 0 to 10 V, so 200 reads about 7.84 V.
    case 0: return kAdLabels[0] + prefix + Right("   " + FormatNumber(v * 10.0 / 255, "##0.#0V"), 7);
    case 1: {
        // The ends are rejected because 0 would make u zero and 255 would make r zero in the
        // formula below.
        if (v == 0 || v == 255) return kAdLabels[1] + prefix + "*Error";
        const double u = v * 5.0 / 255;
        // Beta-form thermistor conversion with B=4000 and 47000 at 298.15 K. For v=128, u is about
        // 2.510 and r about 99,219, which gives roughly 9.27 °C.
        const double r = (500000 - u * 100000) / u;
        const double t = 1 / (std::log(r / 47000) / 4000 + 1 / 298.15) - 273.15;
        return kAdLabels[1] + prefix + Right("   " + FormatNumber(t, "###.#0'C"), 8);
    }
    case 2: case 3: return kAdLabels[slot] + prefix + Right("   " + FormatNumber(v * 5.0 / 255, "##0.#0V"), 7);
    default: return "";
    }
}

std::string clsIndOp_RigL71G::DaLine(int slot, int v) const
{
    const std::string prefix = Right("   " + (" " + std::to_string(v)), 3) + ":" + Right("00" + HexUpper(v), 2) + "h:";
    // MOD BAL (slot 5) and SQL Lev (slot 8) read as a fraction of 255. The other slots read as 0
    // to 5 V.
    const bool percent = slot == 5 || slot == 8;
    const std::string reading = percent ? FormatNumber(v / 255.0, "0.00%") : FormatNumber(v * 5.0 / 255, "##0.#0V");
    return kDaLabels[slot] + prefix + Right("   " + reading, 7);
}

bool clsIndOp_RigL71G::PollAdChannel(int slot, bool entry)
{
    // adChannels_ and daChannels_ map panel slots to the channel numbers sent with command 3.
    return PollChannel(adChannels_[static_cast<size_t>(slot)], lastAd_[static_cast<size_t>(slot)], 0, slot, entry,
                       &clsIndOp_RigL71G::AdLine);
}

bool clsIndOp_RigL71G::PollDaChannel(int slot, bool entry)
{
    return PollChannel(daChannels_[static_cast<size_t>(slot)], lastDa_[static_cast<size_t>(slot)], 1, slot, entry,
                       &clsIndOp_RigL71G::DaLine);
}

bool clsIndOp_RigL71G::PollChannel(int channel, int& last, int panel, int slot, bool entry, LineFormat format)
{
    // On entry, command 3 asks for the channel and returns false. Later runs return false while
    // the operation runs, then check the answer. A bad answer sets errorFlag_, which makes task()
    // reset the session.
    if (entry) {
        seq_.easySendE8ReqAnswer(ByteToHex2(3) + ByteToAsciiHex(channel));
        return false;
    }
    if (seq_.OpRunning()) return false;
    const Bytes& answer = seq_.com().zqf3D().varLastE8Answer();
    if (ParseAnswerStatus(answer)) {
        errorFlag_ = true;
        return true;
    }
    const int v = ParseAnswerValue(answer);
    // The panel line is redrawn only when the reading changed. The last reading is also what the
    // automatic adjustments use.
    if (v != last) {
        last = v;
        view_.lbo01(panel).SetLine(slot + 1, (this->*format)(slot, v));
    }
    return true;
}

void clsIndOp_RigL71G::UpdateControlStates()
{
    const bool shielding = RigL71GProp_Shielding();
    const bool edit = RigL71GProp_EditEnabled();
    const bool para = RigL71GProp_DispPara();
    view_.SetFrameVisible(0, shielding);
    view_.SetFrameVisible(1, edit);
    // The console gets focus only when the edit frame first appears, not on every task().
    if (edit && !frame1Visible_) view_.FocusConsole();
    frame1Visible_ = edit;
    view_.SetFrameVisible(3, para);
    view_.SetCmdEnabled(0, !para);
    view_.SetCmdEnabled(1, edit);
    view_.SetCmdEnabled(2, !shielding);
    view_.SetCmdDefault(2, para);
}

void clsIndOp_RigL71G::SetSub(int s)
{
    // Marks the new sub-state so its first SubPoll sends a fresh request.
    sub_ = s;
    subEntry_ = true;
}

bool clsIndOp_RigL71G::SubPoll(int slot)
{
    // The first call after SetSub sends the request. Later calls return false until the answer is
    // in.
    const bool handled = PollAdChannel(slot, subEntry_);
    subEntry_ = false;
    return handled;
}

bool clsIndOp_RigL71G::AutoAdjustStep()
{
    // Sub-states outside the three ranges advance with nothing to do. When a step ends its
    // adjustment (sub_ drops to 0), the item waits and flags are reset. Nothing is restored then,
    // because sub_ is already 0.
    const int before = sub_;
    bool advance = true;
    if (Between(sub_, 6, 8)) {
        advance = RssiLevelStep();
    } else if (Between(sub_, 12, 16)) {
        advance = BpfSweepStep();
    } else if (Between(sub_, 17, 26)) {
        advance = LvaSearchStep();
    }
    if (before != 0 && sub_ == 0) ResetItemWaits();
    return advance;
}

bool clsIndOp_RigL71G::RssiLevelStep()
{
    if (seq_.OpRunning()) return false;
    switch (sub_) {
    case 6:
        // Sub-state 6 opens a capture stage. Stage one shows "S3" and, on a second Enter, writes
        // the SD reading (A/D slot 3) as command 22 into 0xAA. Stage two shows "S1" and writes
        // command 21 into 0xA9.
        rssiEnterAgain_ = false;
        rssiMark_ = false;
        SetSub(7);
        return true;
    case 7: {
        if (!SubPoll(3)) return false;
        if (rssiEnterAgain_) {
            const int r = lastAd_[3];
            SendCommand(rssiSecond_ ? 21 : 22, r);
            radio_.eepImage().WriteByte(rssiSecond_ ? 0xA9 : 0xAA, r);
        }
        // Without a second Enter, sub-state 8 loops back to 7 and keeps polling. With one, the
        // next sub-state 8 moves to stage two or, after stage two, ends with a beep.
        rssiMark_ = rssiEnterAgain_;
        SetSub(8);
        return true;
    }
    default:
        if (!rssiMark_) {
            SetSub(7);
        } else if (rssiSecond_) {
            rssiSecond_ = rssiEnterAgain_ = rssiMark_ = false;
            SetSub(0);
            view_.Beep();
        } else {
            rssiSecond_ = true;
            console_.Disp(idx_.rssi);
            SetSub(6);
        }
        return true;
    }
}

bool clsIndOp_RigL71G::BpfSweepStep()
{
    if (seq_.OpRunning()) return false;
    const int t2 = idx_.bpfT1 + 1;
    switch (sub_) {
    case 12:
        SetSub(13);
        return true;
    case 13:
        // The values from before the sweep are kept for RestoreAbortedAdjust. Each pending item
        // then starts at 64 for BPF ALL or at 0 otherwise.
        bpfBefore_ = {console_.item(idx_.bpfT1).Value, console_.item(t2).Value};
        for (int item : {idx_.bpfT1, t2}) {
            if ((item == idx_.bpfT1 && bpfT1_) || (item == t2 && bpfT2_)) {
                console_.SetValue(item, bpfAll_ ? 64 : 0);
                console_.Disp(item);
            }
        }
        SetSub(14);
        return true;
    case 14: {
        // T1 is swept before T2. When neither is pending, sub-state 16 ends the sweep with a beep.
        bpfItem_ = bpfT1_ ? idx_.bpfT1 : bpfT2_ ? t2 : -1;
        if (bpfItem_ < 0) {
            SetSub(16);
            return true;
        }
        // The sweep starts where the set-up put it: 64 with BPF ALL, else the bottom.
        const int start = bpfAll_ ? 64 : console_.item(bpfItem_).Min;
        console_.SetValue(bpfItem_, start);
        bpfBest_ = -1;
        bpfFirst_ = bpfLast_ = start;
        bpfPhase_ = 0;
        SetSub(15);
        return true;
    }
    case 15:
        // Each point takes three passes. Phase 0 (or a new step) sends the value, phase 1 requests
        // the SD reading, and phase 2 scores it and steps on.
        if (bpfPhase_ == 1) {
            SubPoll(3);
            bpfPhase_ = 2;
            return false;
        }
        if (bpfPhase_ == 2) {
            if (!PollAdChannel(3, false)) return false;
            // After the first send of the sweep, the item's post-send wait is dropped to 0 for the
            // remaining points.
            console_.SetWaitAfterE8(bpfItem_, 0);
            const int e = console_.item(bpfItem_).Value;
            const int r = lastAd_[3];
            // A new best reading restarts the range. A tie extends it, so the result is the
            // midpoint between the first and last values that gave the best reading: a peak held
            // from 100 to 104 ends at 102.
            if (r >= bpfBest_) {
                if (r > bpfBest_) bpfFirst_ = e;
                bpfLast_ = e;
                bpfBest_ = r;
            }
            // BPF ALL steps by 2 from 64 and stops after 128 (64, 66, ... 128). A single item
            // steps by 1 up to its Max.
            if (e >= console_.item(bpfItem_).Max || (bpfAll_ && e > 126)) {
                console_.SetValue(bpfItem_, (bpfFirst_ + bpfLast_) / 2);
                (bpfItem_ == idx_.bpfT1 ? bpfT1_ : bpfT2_) = false;
                console_.Disp(bpfItem_);
                SetSub(14);
                return true;
            }
            console_.SetValue(bpfItem_, e + (bpfAll_ ? 2 : 1));
        }
        console_.SendE8(bpfItem_);
        bpfPhase_ = 1;
        subEntry_ = true;
        return true;
    default:
        SetSub(0);
        view_.Beep();
        return true;
    }
}

int clsIndOp_RigL71G::SelectedLva() const
{
    return lvaTx_ ? idx_.rxLva + 1 : idx_.rxLva;
}

bool clsIndOp_RigL71G::LvaSearchStep()
{
    if (seq_.OpRunning()) return false;
    const int item = SelectedLva();
    bool& running = lvaTx_ ? lvaRunTx_ : lvaRunRx_;
    switch (sub_) {
    case 17:
        lvaLow_ = 0;
        lvaHigh_ = 255;
        // The target is the LV item's value, read at load time from 0xAE or 0xAF. The LVA value
        // from before the search is kept for an abort or a failure.
        lvaTarget_ = console_.item(lvaTx_ ? idx_.lvTx : idx_.lvRx).Value;
        running = true;
        lvaKept_ = console_.item(item).Value;
        SetSub(18);
        return true;
    case 18:
        console_.SetValue(item, lvaLow_);
        SetSub(19);
        return true;
    case 19:
        if (!SubPoll(2)) return false;
        // The LVIN reading (A/D slot 2) at both ends of the range brackets the target.
        rLow_ = lastLvin_ = lastAd_[2];
        SetSub(20);
        return true;
    case 20:
        console_.SetValue(item, lvaHigh_);
        SetSub(21);
        return true;
    case 21:
        if (!SubPoll(2)) return false;
        rHigh_ = lastLvin_ = lastAd_[2];
        SetSub(22);
        return true;
    case 22:
        // The ends are ordered by reading, so the bisection below holds whether the reading rises
        // or falls with the setting.
        if (rLow_ > rHigh_) {
            std::swap(lvaLow_, lvaHigh_);
            std::swap(rLow_, rHigh_);
        }
        // A target outside the bracket, or equal to either end, cannot be reached.
        if (lvaTarget_ <= rLow_ || rHigh_ <= lvaTarget_) {
            console_.SetValue(item, lvaKept_);
            SetSub(26);  // the running mark stays: the line tells the search failed
        } else {
            SetSub(23);
        }
        return true;
    case 23:
        // Midpoint rounded half up: 0 and 255 give 128.
        lvaMid_ = static_cast<int>(std::floor((lvaLow_ + lvaHigh_) / 2.0 + 0.5));
        console_.SetValue(item, lvaMid_);
        console_.SetWaitAfterE8(item, 500);
        SetSub(24);
        return true;
    case 24:
        if (!SubPoll(2)) return false;
        rMid_ = lastLvin_ = lastAd_[2];
        console_.SetWaitAfterE8(item, 0);
        SetSub(25);
        return true;
    case 25:
        // Stops when the span is 2 or less or the reading hits the target exactly, then clears the
        // running mark. Otherwise it keeps the half that still brackets the target.
        if (std::abs(lvaHigh_ - lvaLow_) <= 2 || lvaTarget_ == rMid_) {
            running = false;
            SetSub(26);
        } else if (lvaTarget_ < rMid_) {
            lvaHigh_ = lvaMid_;
            rHigh_ = rMid_;
            SetSub(23);
        } else {
            lvaLow_ = lvaMid_;
            rLow_ = rMid_;
            SetSub(23);
        }
        return true;
    default:
        SetSub(0);
        view_.Beep();
        return true;
    }
}

std::string clsIndOp_RigL71G::ChannelLine(int index, int value)
{
    // A console value outside appearing_ falls back to channel 0.
    const int ch = value >= 0 && value < static_cast<int>(appearing_.size()) ? appearing_[static_cast<size_t>(value)] : 0;
    const int rec = RigL71GFunc_Obj_Size(2).value_or(0);
    const int32_t rxAddr = rxBase_ + ch * rec;
    const int32_t txAddr = txBase_ + ch * rec;
    std::string name = eep_.RigL71GEep_GetChName(ch);
    // The zero is added for channels 0 to 8, that is, for displayed numbers below 10.
    if (ch + 1 < 10) name = "0" + name;
    auto mhz = [](uint32_t hz) { return FormatNumber(hz / 1000000.0, "###0.#####0"); };
    const bool rxInh = eep_.Check_Inh(rxAddr);
    const uint32_t rx = eep_.RigL71GEep_GetChFreqRxReal(rxBase_, ch);
    const uint32_t tx = eep_.RigL71GEep_GetChFreqTxReal(txBase_, ch);
    std::string line = console_.item(index).Title + ": " + name;
    line += " RX = " + (rxInh ? std::string("Inhibit   ") : mhz(rx));
    line += ", TX = ";
    if (eep_.Check_Inh(txAddr)) {
        line += "Inhibit   ";
    } else if (rxInh || tx != rx) {
        line += mhz(tx);
    } else {
        line += "  <-      ";
    }
    const int power = eep_.RigL71GEep_GetChRFPower(powerArea_, ch);
    // Power code 0 reads High, 1 reads Low2, and any other code Low1.
    line += std::string("  RF Power: ") + (power == 0 ? "High" : power == 1 ? "Low2" : "Low1");
    line += std::string("  Mode:") + (eep_.RigL71GEep_GetChMode(rxBase_, ch) ? " Narrow" : " Wide");
    return line;
}

std::string clsIndOp_RigL71G::ConsEv_Disp(clsConsole& console, int16_t& index, int16_t evNo, int16_t value)
{
    const std::string title = console.item(index).Title;
    const std::string plain = console.DefaultString(index);
    // The event numbers follow the disp column of kItems: 0 channel, 2 BPF ALL, 3 BPF T1/T2, 4
    // RSSI, 6 RX/TX LVA, 7 LV.
    const bool sweeping = Between(sub_, 12, 16);
    const bool searching = Between(sub_, 17, 26);
    switch (evNo) {
    case 0: return ChannelLine(index, value);
    // "Sweeping" shows only when BPF ALL itself started the sweep.
    case 2: return title + (sweeping && bpfStarter_ == index ? ": Sweeping" : ": [Enter] to Sweep");
    case 3: {
        if (!sweeping) return plain + " [Enter] to Sweep";
        const bool pending = index == idx_.bpfT1 ? bpfT1_ : bpfT2_;
        return plain + (pending ? " Sweeping" : "");
    }
    case 4:
        if (!Between(sub_, 6, 8)) return title + ": [Enter] to Start";
        return title + (rssiSecond_ ? ": RSSI S1 Level " : ": RSSI S3 Level ");
    case 6: {
        const bool isRx = index == idx_.rxLva;
        if (!searching) {
            // A running mark left after the search ended, whether it failed at sub-state 22 or was
            // aborted, is shown as a failed adjustment.
            const bool failed = isRx ? lvaRunRx_ : lvaRunTx_;
            return plain + " [Enter] to Sweep" + (failed ? " (Auto Adjust Failed)" : "");
        }
        return plain + ((isRx ? lvaRx_ : lvaTx_) ? " Sweeping" : "");
    }
    case 7: return plain + Right(": [" + FormatNumber(value * 5.0 / 255, "##0.#0V"), 7) + "]";
    default: return "???";
    }
}

void clsIndOp_RigL71G::ConsEv_SendE8(clsConsole& console, int16_t& index, int16_t evNo, int16_t value)
{
    if (evNo != 0) return;
    // Sends the item's E8 command with the 1-based channel number. With appearing_ {0, 3, 5},
    // value 2 sends 6.
    const int ch = value >= 0 && value < static_cast<int>(appearing_.size()) ? appearing_[static_cast<size_t>(value)] : 0;
    seq_.easySendE8NoAnswer(ByteToHex2(console.item(index).E8Command) + ByteToAsciiHex(ch + 1));
}

void clsIndOp_RigL71G::ConsEv_Enter(clsConsole&, int16_t& index, int16_t evNo, int16_t)
{
    // The event numbers follow the enter column of kItems: 1 RSSI, 3 T1, 4 T2, 7 BPF ALL, 8 RX
    // LVA, 9 TX LVA. While an RSSI stage runs, a second Enter marks the reading to be written.
    if (evNo == 1) {
        if (!Between(sub_, 6, 8)) {
            ResetItemWaits();
            rssiSecond_ = false;
            SetSub(6);
        } else {
            rssiEnterAgain_ = true;
        }
    } else if (evNo == 3 || evNo == 4 || evNo == 7) {
        // Enter during a sweep, or a search of the same kind, is ignored. Any other Enter first
        // aborts whatever is running, restoring its values, and then starts the new adjustment.
        if (Between(sub_, 12, 16)) return;
        ResetItemWaits();
        bpfT1_ = evNo == 3 || evNo == 7;
        bpfT2_ = evNo == 4 || evNo == 7;
        bpfAll_ = evNo == 7;
        bpfStarter_ = index;
        SetSub(12);
    } else if (evNo == 8 || evNo == 9) {
        if (Between(sub_, 17, 26)) return;
        ResetItemWaits();
        lvaRx_ = evNo == 8;
        lvaTx_ = evNo == 9;
        SetSub(17);
    }
}

}  // namespace kt4411r
