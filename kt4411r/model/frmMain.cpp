/*
 * Connects the main window's view to the serial link, clone sequence, console, adjustment
 * operation and radio objects, all held by reference. The option setters store the port and hold
 * time, pass them on to the operation or the sequence, and call com_.Wake(). task() runs each
 * tick. It steps the sequence and the operation, then refreshes the menu checks, the port label
 * and the title. Link errors become message text in one order: com flags first, then the zqf3D
 * last error, then the sequence error. loadData limits profile values to the ones the menus offer.
 */
#include "model/frmMain.h"

#include <algorithm>

namespace kt4411r {
namespace {

// kListA adds the COM port settings to the checklist. kListB, below, leaves that line out and is
// used where the port is not suspected.
const std::string kListA = "Check the following:\r\n- The COM port settings.\r\n- Cloning cable connections.\r\n"
                           "- Transceiver power is ON.";
const std::string kListB = "Check the following:\r\n- Cloning cable connections.\r\n- Transceiver power is ON.";

// Joins lines with CRLF. For example, {"a","","b"} gives "a\r\n\r\nb". The separator test looks at
// whether the output is still empty, so leading empty lines add nothing.
std::string Lines(std::initializer_list<std::string> lines)
{
    std::string out;
    for (const auto& line : lines) out += (out.empty() ? "" : "\r\n") + line;
    return out;
}

}  // namespace

frmMain::frmMain(MainView& view, frmCom& com, clsCmcZqf3Sequence& sequence, clsConsole& console,
                 clsIndOp_RigL71G& rigOp, clsCmcRadio& radio)
    : view_(view), com_(com), seq_(sequence), console_(console), rigOp_(rigOp), radio_(radio)
{
    // The setters run here so that the operation gets port 1 and the sequence gets a hold reload
    // of 0 from the start.
    SetComPortNo(1);
    SetComAutoRelease(0);
}

void frmMain::SetComPortNo(int port)
{
    // Stored as int16_t. The menu passes 1 to 4, and loadData passes a port it has range-checked.
    comPortNo_ = static_cast<int16_t>(port);
    rigOp_.RigOpFunc_SetComPortNo(port);
    com_.Wake();
}

void frmMain::SetComAutoRelease(int seconds)
{
    autoRelease_ = static_cast<int16_t>(seconds);
    // Seconds become milliseconds, so 3 gives 3000.
    seq_.SetComHoldReload(seconds * 1000);
    com_.Wake();
}

std::string frmMain::TitleText() const
{
    // When Shielding is true, the third title line says not connected. Otherwise it carries the
    // radio's model and sub-code names.
    const std::string radio = rigOp_.RigL71GProp_Shielding()
                                  ? "Transceiver: not connected"
                                  : "Transceiver: model " + radio_.radioNameM() + ", sub-code " + radio_.radionameS();
    return Lines({kAppTitle, "Adjust Utility for QZ-L7410", radio});
}

void frmMain::Load()
{
    view_.SetCaption(kAppTitle);
    // The title is cached so that task() pushes it to the view only when it changes.
    title_ = TitleText();
    view_.SetTitle(title_);
    rigOp_.RigOpFunc_FormResource();
    rigOp_.RigOpFunc_FormLayout();
}

bool frmMain::ConsoleKey(int key, bool shift)
{
    com_.Wake();
    const int line = view_.lboConsole().Selected();
    if (key == kKeyLeft || key == kKeyRight) {
        // Left gives -1 and Right gives +1, multiplied by 5 with Shift, so Shift+Left steps the
        // selected line by -5. With no selection (-1) nothing changes, but the key still counts as
        // used.
        if (line >= 0) console_.UpDown(line, (key == kKeyLeft ? -1 : 1) * (shift ? 5 : 1));
        return true;
    }
    if (key == kKeyReturn || key == kKeySeparator) {
        if (line >= 0) console_.EnterPushed(line);
        return true;
    }
    return false;
}

void frmMain::ConsoleFocused()
{
    // Selects the first row on focus, so arrow and Enter keys have a line to act on.
    if (view_.lboConsole().Selected() < 0 && view_.lboConsole().Count() > 0) view_.lboConsole().SetSelected(0);
}

bool frmMain::WindowKey(int key)
{
    if (key != kKeyF5) return false;
    // F5 acts as a click on command 1.
    rigOp_.RigOpFunc_ClickCmd00(1);
    com_.Wake();
    return true;
}

void frmMain::task()
{
    seq_.task();
    rigOp_.task();
    // While an operation runs, the sequence gets a second step in the same tick, after the
    // operation's step.
    if (seq_.OpRunning()) seq_.task();
    view_.SetMenuChecks(comPortNo_, autoRelease_);
    const bool open = com_.comOpen();
    // For example, "COM3: OPEN" or "COM3: CLOSE".
    view_.SetComBusy("COM" + std::to_string(comPortNo_) + (open ? ": OPEN" : ": CLOSE"), open);
    const std::string title = TitleText();
    if (title != title_) {
        title_ = title;
        view_.SetTitle(title_);
    }
}

std::string frmMain::CloneErrorText(const clsCmcZqf3Sequence& sequence) const
{
    // The com flags are checked before any protocol error. Port 3 gives "Cannot access COM3.", a
    // blank line, then the checklist.
    if (com_.errCannotOpen()) return Lines({"Cannot access COM" + std::to_string(com_.comPortNum()) + ".", "", kListA});
    if (com_.errOverflow()) return Lines({"COM buffer overflow.", "", kListA});
    switch (com_.zqf3D().lastError()) {
    // A zqf3D error of 0 falls through to the sequence's own error code.
    case 0: break;
    case 1: return Lines({"Cannot access COM port", "", kListA});
    case 2: return Lines({"No answer from transceiver.", "", kListA});
    case 3: return Lines({"Illegal data.", "", kListA});
    case 4: return Lines({"Data counter error.", "", kListA});
    case 5: return Lines({"Data overflow.", "", kListA});
    // Write failures leave out the COM port check.
    case 6: case 7: return Lines({"Cannot write cloning data.", "", kListB});
    default:
        // This text spells the checklist out, with a blank line after its heading.
        return Lines({"Cannot Clone.", "", "Check the following:", "", "- The COM port settings.",
                      "- Cloning cable connections.", "- Transceiver power is ON."});
    }
    switch (sequence.error()) {
    case 0: return Lines({"Communication failed.", "", kListB});
    // A version mismatch gets no checklist.
    case 2: return Lines({"Version number does not match", "for this transceiver."});
    case 3:
        return Lines({"Connected transceiver is not compatible model.", "", "Check the following:",
                      "- Appropriate cloning software for the transceiver is being used.",
                      "- The revision number of the transceiver."});
    default: return Lines({"Cannot Clone.", "", kListA});
    }
}

void frmMain::MsgBoxCloneErr(clsCmcZqf3Sequence& sequence)
{
    const std::string text = CloneErrorText(sequence);
    // The operation is reset before the box is shown.
    rigOp_.RigOpFunc_ResetAll();
    if (!text.empty()) ShowError(text);
}

void frmMain::saveData(clsCmcProfileIO& profile)
{
    profile.SetSection("OPTION");
    // Both values are written as 32-bit integers under the OPTION section.
    profile.saveData("ComPort", int32_t{comPortNo_});
    profile.saveData("ComAutoRelease", int32_t{autoRelease_});
}

void frmMain::loadData(clsCmcProfileIO& profile)
{
    profile.SetSection("OPTION");
    int16_t port = 1;
    // A missing key gives port 1.
    profile.loadData("ComPort", port, int16_t{1});
    // A hand-edited profile must not select a port or a hold time the
    // program does not offer. The serial host ignores a port number outside
    // its range and stays on port 1, so that is the port such a profile gets.
    const bool portInRange = port >= frmCom::kMinPort && port <= frmCom::kMaxPort;
    SetComPortNo(portInRange ? port : frmCom::kMinPort);
    int16_t release = 0;
    profile.loadData("ComAutoRelease", release, int16_t{0});
    // Limits the value to the menu's OFF to 5 sec, so 9 gives 5 and -2 gives 0.
    SetComAutoRelease(std::clamp<int>(release, 0, 5));
}

}  // namespace kt4411r
