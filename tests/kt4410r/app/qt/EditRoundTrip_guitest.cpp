// Every value a user sets on the main form comes back from a save and an
// open, and from the radio, and changes no other value on any sheet.
//
// For each model type (and the maker mode) the test walks the sheets the
// tree offers, in two runs: the channel memory's (every bank and the bank
// operation sheet), and all the others (settings, signalling and, in the
// maker mode, the maker's sheets). On each sheet it edits every cell the sheet lets the user edit, as a
// user does: a list cell steps to its next choice, a typed cell takes a typed
// value in range, a bit field gets one bit flipped, a text gets a new text, a
// character a new segment. A cell the sheet shows disabled, greyed out or not
// selectable is left alone, and so is one that takes no key, list or typed
// value; nothing else is skipped. After the sheet every cell of every offered
// sheet is compared with what it showed before: only the edited cells and
// their declared followers may differ. Then the document is saved and opened
// again, and every sheet must show exactly what it showed before the save.
// The settings sheets also go to the simulated radio every few sheets and
// come back with Clone Read, once from a new document (a radio of the older
// level) and once from what a radio of the newer level gave back, where the
// cells that only such a radio keeps take input.
#include "ShippedMainForm.h"
#include "app/FileResult.h"
#include "app/qt/iuiSheetFactory.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcEvCode.h"
#include "core/cmcEvMan.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "model/ReadOnlyCells.h"
#include "model/SegPainter.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFBitsR.h"
#include "ui/qt/cuiFSegText.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSegEdit.h"
#include "ui/qt/cuiSheet.h"
#include "app/indRadioLayout.h"
#include "core/cmcGTex.h"
#include "testsupport/SimulatedRadio.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The colour of a value that does not apply (shown grey).
constexpr uint32_t kGreyText = 0xC0C0C0;
// The mark of a value in error.
constexpr int kErrorMark = 9;
// The byte of the radio's identity that gives its level, and the first
// level that keeps the newer settings.
constexpr size_t kIdentityLevel = 34;
constexpr int kNewerRadioLevel = 18;

struct Mode {
    int modelType;
    bool maker;
};

std::string ModeName(const Mode& m)
{
    return "ModelType" + std::to_string(m.modelType) + (m.maker ? "Maker" : "");
}

// The test's name in the listings, not the structure's bytes.
void PrintTo(const Mode& m, std::ostream* out)
{
    *out << ModeName(m);
}

// ---- what one cell shows ----

// Where a cell sits: the sheet's link and its place on the sheet. A bank
// sheet's cell is known by its place: its row is the bank's channel of that
// rank, whatever its number in the memory, so places stay put while other
// banks grow. On the other sheets a cell is known by what it is, its cell,
// its record and how many of the same came before it on the sheet, so that
// a row a switch shows or hides moves no other cell.
struct Place {
    std::string link;
    int col;
    int row;
    int cellId = 0;
    int index = 0;
    int nth = 0;

    bool ByPlace() const { return link.starts_with("[St_ChBank]"); }
    auto Key() const
    {
        return ByPlace() ? std::tuple(link, col, row, 0) : std::tuple(link, cellId, index, nth);
    }
    bool operator<(const Place& o) const { return Key() < o.Key(); }
    bool operator==(const Place& o) const { return Key() == o.Key(); }
};

struct Shown {
    int category;
    int cellId;
    int index;
    std::string text;
    int mark;
    std::string drawn;  // what the cell draws besides its text (a character's segments)
    bool locked;        // disabled or greyed out: takes no input
    bool operator==(const Shown& o) const { return text == o.text && mark == o.mark && drawn == o.drawn; }
};

// Takes down what a cell draws on its canvas, in drawing order, from the
// cell's corner: a cell that moves to another row draws the same.
class DrawingRecorder : public SegPainter {
public:
    uint32_t FontColour() const override { return font_; }
    uint32_t BrushColour() const override { return brush_; }
    uint32_t PenColour() const override { return pen_; }
    void SetBrushColour(uint32_t colour) override { brush_ = colour; }
    void SetPenColour(uint32_t colour) override { pen_ = colour; }
    void FillPolygon(const std::array<SegPoint, 3>& corners) override
    {
        for (const SegPoint& p : corners) {
            drawn += std::to_string(p.x - left_) + "," + std::to_string(p.y - top_) + ";";
        }
        drawn += std::to_string(brush_) + "/" + std::to_string(pen_) + " ";
    }
    void SetFont(uint32_t colour) { font_ = colour; }
    void SetCorner(int left, int top)
    {
        left_ = left;
        top_ = top;
    }

    std::string drawn;

private:
    uint32_t font_ = 0;
    uint32_t brush_ = 0;
    uint32_t pen_ = 0;
    int left_ = 0;
    int top_ = 0;
};

// What the cell shows: its text, its mark and what it draws.
Shown Look(cuiSheet& sheet, int col, int row)
{
    DrawingRecorder recorder;
    const cuiCellPaint paint = sheet.PlanCell(col, row, false, [&recorder](const cuiCellPaint& p) -> void* {
        recorder.SetFont(p.font.colour);
        recorder.SetCorner(p.rect.left, p.rect.top);
        recorder.SetBrushColour(p.font.colour);
        recorder.SetPenColour(p.font.colour);
        return static_cast<SegPainter*>(&recorder);
    });
    const cmcCellObj& cell = sheet.CellAt(col, row);
    const bool locked = (cell.stateFlags & cmcCellObj::kDisabled) != 0 || paint.font.colour == kGreyText;
    return {cell.category, cell.cellId, cell.index, paint.text, paint.mark, recorder.drawn, locked};
}

// The place of the cell at col, row of the sheet of link.
Place PlaceOn(cuiSheet& sheet, const std::string& link, int col, int row)
{
    const cmcCellObj& cell = sheet.CellAt(col, row);
    Place place{link, col, row, cell.cellId, cell.index, 0};
    if (place.ByPlace()) {
        return place;
    }
    for (int r = 0; r <= row; ++r) {
        for (int c = 0; c < sheet.ColCount() && (r < row || c < col); ++c) {
            const cmcCellObj& other = sheet.CellAt(c, r);
            place.nth += other.cellId == cell.cellId && other.index == cell.index ? 1 : 0;
        }
    }
    return place;
}

using Snapshot = std::map<Place, Shown>;

std::string Describe(const Place& p, const Shown& s)
{
    std::ostringstream out;
    out << p.link << " " << CellNameOf(s.cellId) << "[" << s.index << "] (" << p.col << "," << p.row << ")";
    return out.str();
}

std::string Quote(const Shown& s)
{
    return "\"" + s.text + "\"" + (s.mark == kErrorMark ? " (error mark)" : s.mark == 8 ? " (warning mark)" : "");
}

// ---- cells that follow another ----

// An edit of one cell that changes what another shows, by design. Reviewed:
// each entry says why the other cells follow.
struct Follower {
    std::vector<int> edited;
    std::vector<int> followers;  // none: every cell of the bank sheets
    bool sameIndex;              // only the edited cell's own channel or record
    bool markOnly;               // only the error or warning mark, not the value
    const char* reason;
    bool whileLocked = false;    // only where the follower takes no input of its own
};

constexpr bool kWhileLocked = true;

const std::vector<int> kTwoToneTones = {CL_2T_RxFreq_1st, CL_2T_RxFreq_2nd, CL_2TTx_Freq_1st, CL_2TTx_Freq_2nd};
const std::vector<int> kUserToneCells = {CL_UTone_Encode,      CL_UTone_Dec_Low,     CL_UTone_Dec_High,
                                         CL_UTone_TonePeriod, CL_UTone_NotoneTimer, CL_UTone_Length};
const std::vector<int> kBeepRepeat = {CL_Comm_Vellring_BeepTimer, CL_2T_BeepRepeatTimer, CL_5TRx_BeepRepeatTimer};

const std::vector<int> kBankCounts = {CL_Mch_Bank,    CL_Mch_Bank_Total,    CL_Mch_Bank_Left,  CL_Mch_UsedCHs,
                                      CL_Mch_UsedCHs_Total, CL_Mch_UsedCHs_Left, CL_Bank_UsedTotal, CL_Bank_UsedLeft};

const std::vector<Follower>& Followers()
{
    static const std::vector<Follower> table = {
        {{CL_Mch_FreqR, CL_Mch_FreqR_Pmr}, {}, true, false,
         "A frequency typed into a bank's new-channel row makes the channel: the row shows its values."},
        {{CL_Mch_FreqR, CL_Mch_FreqR_Pmr}, kBankCounts, false, false,
         "The channel made in a bank's new-channel row grows the bank by one, and counts as in use."},
        {{CL_Mch_Bank, CL_Bank_SelBankFree}, kBankCounts, false, false,
         "The bank sizes add up to the total; banks instead of one list give each bank its size."},
        {{CL_Mch_Bank, CL_Bank_SelBankFree}, {}, false, false,
         "A bank's size is the number of channel rows its sheet shows."},
        {{CL_Mch_Atr, CL_Mch_Atr_Pmr}, {CL_Mch_Atr, CL_Mch_Atr_Pmr}, false, false,
         "The A, B and E marks each name one channel: marking a channel moves the mark from the one that had it."},
        {{CL_ScanComm_ModeSlaveScan},
         {CL_Mch_Scan_List, CL_Mch_Scan_ListSel, CL_Mch_Scan_List_Pmr, CL_Mch_Scan_ListSel_Pmr}, false, false,
         "A channel's own scan list applies only while scan lists per channel are switched on."},
        {{CL_ScanList_ScanType},
         {CL_ScanList_Prio1_CH, CL_ScanList_Prio2_CH, CL_ScanList_TX_CH, CL_ScanList_TX_TalkBack, CL_ScanList_TX_Action,
          CL_ScanList_Cancel_CH, CL_ScanList_Cancel_TalkBack, CL_ScanList_DispText, CL_ScanList_PwrSave},
         true, false, "A scan list's other settings apply only while it scans (some only to priority scanning)."},
        {{CL_Emer_Setting_Silent, CL_Comm_ManDown_Sairen}, {CL_Emer_Setting_Silent, CL_Comm_ManDown_Sairen}, false,
         false, "One switch: a silent emergency is also a man-down alarm without the siren."},
        {{CL_CTone_RX}, {CL_CTone_TX}, true, false,
         "A transmit tone left unset sends the receive tone, and shows that it follows it."},
        {{CL_2T_Code_Type}, {CL_2TTx_Freq_2nd}, true, false,
         "A code's type decides whether it transmits a second tone."},
        {{CL_5TTx_SpTone_Group}, {CL_5TRx_RxCode, CL_5TTx_TxCode}, false, false,
         "The codes show the tone the group tone names as the group sign."},
        {{CL_Msk_AdrRange_Individual, CL_Msk_AdrRange_Group, CL_Msk_AdrRange_Common, CL_Msk_AdrRange_CountryCode,
          CL_Msk_AdrRange_Killer},
         {CL_Msk_AdrRange_Individual, CL_Msk_AdrRange_Group, CL_Msk_AdrRange_Common}, false, false,
         "The address ranges follow one another: a range ends where the next begins."},
        {{CL_Msk_AdrRange_Individual, CL_Msk_AdrRange_Group, CL_Msk_AdrRange_Common, CL_Msk_AdrRange_CountryCode,
          CL_Msk_AdrRange_Killer},
         {CL_Msk_IdGroup_Adr, CL_Msk_Cfg_Status_FixBaseId, CL_Msk_Cfg_Gps_FixBaseId}, false, true,
         "The address ranges decide which addresses are valid: the marks of the addresses follow them."},
        {kTwoToneTones, kTwoToneTones, true, false,
         "A two-tone code has one tone per place: the receive and the transmit sheet show the same value."},
        {{CL_2T_RxFreq_1st, CL_2T_RxFreq_2nd, CL_2TTx_Freq_1st, CL_2TTx_Freq_2nd, CL_2T_1st_Period,
          CL_2T_2nd_Period, CL_2T_NotoneTimer, CL_Exp_UserCtcss, CL_UTone_TonePeriod, CL_UTone_NotoneTimer,
          CL_UTone_Length},
         kUserToneCells, false, false,
         "A user-tone cell over another cell's bytes (the two-tone windows and timers, the common timing row, the "
         "user CTCSS word, a neighbouring timing table) takes no input and shows those bytes as they are.",
         kWhileLocked},
        {kTwoToneTones, {CL_UTone_Dec_Low, CL_UTone_Dec_High}, false, true,
         "A user tone's decode bounds are checked against each other; where the low bound lies over a two-tone "
         "window and the high one is the tone's own, the warning of the pair follows the window."},
        {kBeepRepeat, kBeepRepeat, false, false,
         "The call-alert beep repeat is one setting shown on the common, the two-tone and the five-tone sheets."},
        {{CL_SetM_SqlLev}, {CL_Emer_Setting_Sql}, false, false,
         "A radio of the older level takes the emergency squelch from the set-mode squelch.", kWhileLocked},
        {{CL_SetM_MicGain}, {CL_Emer_Setting_MicGain}, false, false,
         "A radio of the older level takes the emergency microphone gain from the set-mode one.", kWhileLocked},
        {{CL_SetM_BeepLev}, {CL_Emer_Setting_MaxAlert}, false, false,
         "A radio of the older level takes the emergency alert level from the set-mode beep level.", kWhileLocked},
        {{CL_Exp_Emer_StartRepeat}, {CL_Emer_Timer_Start}, false, false,
         "A radio of the older level takes the emergency start delay from the repeat start time.", kWhileLocked},
        {{CL_Maker_Liion_Normal_Low1, CL_Maker_Liion_Normal_Low2, CL_Maker_Liion_Normal_Low3},
         {CL_Maker_Liion_Normal_DispNormal, CL_Maker_Liion_Normal_DispLow1, CL_Maker_Liion_Normal_DispLow2,
          CL_Maker_Liion_Normal_DispLow3},
         false, false, "The voltage range of a battery level runs between the thresholds on either side."},
        {{CL_Maker_Liion_Low_Low1, CL_Maker_Liion_Low_Low2, CL_Maker_Liion_Low_Low3},
         {CL_Maker_Liion_Low_DispNormal, CL_Maker_Liion_Low_DispLow1, CL_Maker_Liion_Low_DispLow2,
          CL_Maker_Liion_Low_DispLow3},
         false, false, "The voltage range of a battery level runs between the thresholds on either side."},
        {{CL_Maker_Liion_Dry_Low1, CL_Maker_Liion_Dry_Low2},
         {CL_Maker_Liion_Dry_DispNormal, CL_Maker_Liion_Dry_DispLow1, CL_Maker_Liion_Dry_DispLow2}, false, false,
         "The voltage range of a battery level runs between the thresholds on either side."},
    };
    return table;
}

bool Follows(const Shown& edited, const Place& where, const Shown& was, const Shown& changed)
{
    for (const Follower& f : Followers()) {
        if (std::find(f.edited.begin(), f.edited.end(), edited.cellId) == f.edited.end()) {
            continue;
        }
        const bool named = f.followers.empty()
                               ? where.link.starts_with("[St_ChBank]")
                               : std::find(f.followers.begin(), f.followers.end(), changed.cellId) != f.followers.end();
        if (named && (!f.sameIndex || edited.index == changed.index) && (!f.markOnly || was.text == changed.text) &&
            (!f.whileLocked || changed.locked)) {
            return true;
        }
    }
    return false;
}

// The sheets of the channel memory: the banks and the bank operation sheet.
bool MemorySheet(const std::string& link)
{
    return link.starts_with("[St_ChBank]") || link == "[St_Common]GI_Sheet_BankOperation";
}

// ---- typed values ----

// Texts to type into a cell that shows current: numbers next to the current
// one at its own precision first, then values common on these sheets.
std::vector<std::string> Candidates(const std::string& current)
{
    std::vector<std::string> out;
    std::string t = current;
    while (!t.empty() && t.front() == ' ') {
        t.erase(t.begin());
    }
    while (!t.empty() && t.back() == ' ') {
        t.pop_back();
    }
    size_t end = 0;
    size_t start = t.size() > 0 && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    end = start;
    int decimals = -1;
    while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.')) {
        if (t[end] == '.') {
            decimals = 0;
        } else if (decimals >= 0) {
            ++decimals;
        }
        ++end;
    }
    if (end > start) {
        const double value = std::strtod(t.substr(0, end).c_str(), nullptr);
        const int places = std::max(decimals, 0);
        const double unit = std::pow(10.0, -places);
        for (const double step : {1.0, -1.0, 10.0, -10.0, 100.0, -100.0, 1000.0, -1000.0, 125.0, 250.0}) {
            const double v = value + step * unit;
            if (v < 0) {
                continue;
            }
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.*f", places, v);
            out.emplace_back(buffer);
        }
    }
    for (const char* generic : {"1", "2", "10", "100", "1000", "1234", "450.0125", "446.00625", "146.0125",
                                "88.5", "1000.0", "5", "AB", "CD", "A", "0"}) {
        out.emplace_back(generic);
    }
    return out;
}

class EditRoundTrip : public ShippedMainForm, public ::testing::WithParamInterface<Mode> {
protected:
    ~EditRoundTrip() override
    {
        // The program goes before the radio at the line's far end.
        form.reset();
        context.reset();
        line.Attach(nullptr);
    }

    // ---- looking ----

    // What every cell of the sheets of links shows, each sheet built afresh
    // as the main form builds it.
    Snapshot SnapshotAll(const std::vector<std::string>& links)
    {
        Snapshot all;
        for (const std::string& link : links) {
            QWidget holder;
            std::unique_ptr<cuiSheet> sheet =
                iuiSheetFactory::Make(&holder, form->SheetEnv(), Working(), link, &form->TreeImages());
            if (!sheet) {
                continue;
            }
            sheet->Build();
            std::map<std::pair<int, int>, int> seen;  // cells of each cell and record so far
            for (int row = 0; row < sheet->RowCount(); ++row) {
                for (int col = 0; col < sheet->ColCount(); ++col) {
                    const cmcCellObj& cell = sheet->CellAt(col, row);
                    if (cell.cellId == cmcCellObj::kNoCell) {
                        continue;
                    }
                    Place place{link, col, row, cell.cellId, cell.index, 0};
                    if (!place.ByPlace()) {
                        place.nth = seen[{cell.cellId, cell.index}]++;
                    }
                    all[place] = Look(*sheet, col, row);
                }
            }
        }
        return all;
    }

    // ---- editing ----

    // A top-level window a cell opened, other than the main form.
    static QWidget* OpenedWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && (qobject_cast<cuiFlector*>(w) || qobject_cast<cuiFBitsR*>(w) ||
                                   qobject_cast<cuiFSegText*>(w) || qobject_cast<cuiSegEdit*>(w))) {
                return w;
            }
        }
        return nullptr;
    }

    static void CloseOpenedWindows()
    {
        for (int i = 0; i < 4; ++i) {
            QWidget* w = OpenedWindow();
            if (w == nullptr) {
                return;
            }
            w->close();
            QApplication::processEvents();
        }
    }

    // The cell may be edited as the sheet shows it: selectable, neither
    // hidden nor disabled, not greyed out.
    static bool Editable(cuiSheet& sheet, int col, int row)
    {
        const cmcCellObj& cell = sheet.CellAt(col, row);
        if (cell.cellId == cmcCellObj::kNoCell || !sheet.IsSelectable(col, row)) {
            return false;
        }
        const cuiCellPaint paint = sheet.PlanCell(col, row, false);
        return (cell.stateFlags & (cmcCellObj::kHidden | cmcCellObj::kDisabled)) == 0 &&
               paint.font.colour != kGreyText;
    }

    // What EditCell says of a cell that takes no input at all.
    static inline const std::string kTakesNoInput = "takes no input";

    // Escape in the in-place editor, as a user leaves it without a value.
    static void CancelEditor(cuiSheet& sheet)
    {
        QTest::keyClick(sheet.Editor(), Qt::Key_Escape);
        QApplication::processEvents();
    }

    static bool Changed(cuiSheet& sheet, int col, int row, const Shown& before)
    {
        return !(Look(sheet, col, row) == before);
    }

    // The key's command sent to the cell, and the edit carried on in what it
    // opened: a typed value into the in-place editor, the next value in a
    // window. Nothing when the key neither opened anything nor changed the
    // cell; else how the edit went (nullopt) or why it could not be made.
    using Outcome = std::optional<std::string>;
    std::optional<Outcome> Press(cuiSheet& sheet, int col, int row, const Shown& before, int key)
    {
        sheet.SendCommand(col, row, key);
        QApplication::processEvents();
        if (sheet.Editor() != nullptr && sheet.Editor()->isVisible()) {
            CancelEditor(sheet);
            return std::optional<Outcome>(std::in_place, TypeValue(sheet, col, row, before));
        }
        if (QWidget* w = OpenedWindow()) {
            return std::optional<Outcome>(std::in_place, EditInWindow(sheet, col, row, before, w));
        }
        if (Changed(sheet, col, row, before)) {
            return std::optional<Outcome>(std::in_place, std::nullopt);
        }
        return std::nullopt;
    }

    // Edits the cell as a user does, to a value other than the one it shows;
    // how it went, or the reason it could not be edited.
    std::optional<std::string> EditCell(cuiSheet& sheet, int col, int row)
    {
        const Shown before = Look(sheet, col, row);
        sheet.SetCurrent(col, row);
        // Space: a list steps to its next choice, other cells open their
        // editor. Enter, then: a drop-down list or an editor.
        for (const int key : {cmcCellCapsule::kStepOn, cmcCellCapsule::kExecute}) {
            if (const std::optional<Outcome> outcome = Press(sheet, col, row, before, key)) {
                return *outcome;
            }
        }
        // Typed straight into the cell. A cell that takes no key, no list
        // and no typed value offers the user nothing to edit.
        if (TypeValue(sheet, col, row, before)) {
            return kTakesNoInput;
        }
        return std::nullopt;
    }

    std::optional<std::string> TypeValue(cuiSheet& sheet, int col, int row, const Shown& before)
    {
        for (const std::string& text : Candidates(before.text)) {
            sheet.SetCurrent(col, row);
            sheet.SendCommand(col, row, 0, 0, &text);
            QApplication::processEvents();
            CloseOpenedWindows();
            if (sheet.Editor() != nullptr && sheet.Editor()->isVisible()) {
                CancelEditor(sheet);
            }
            const Shown now = Look(sheet, col, row);
            if (now.text != before.text && now.mark != kErrorMark) {
                return std::nullopt;
            }
        }
        return "no typed value taken (shows \"" + before.text + "\")";
    }

    std::optional<std::string> EditInWindow(cuiSheet& sheet, int col, int row, const Shown& before,
                                            QWidget* window)
    {
        const std::string kind = window->metaObject()->className();  // the window may go on closing
        if (auto* list = qobject_cast<cuiFlector*>(window)) {
            // The next choice: the row below, or to the right in a list of
            // one row; the first when the current one is the last.
            QWidget* rows = list->Sheet().GridControl();
            const int listRow = list->Sheet().CursorRow();
            const int listCol = list->Sheet().CursorCol();
            QTest::keyClick(rows, Qt::Key_Down);
            if (list->Sheet().CursorRow() == listRow) {
                QTest::keyClick(rows, Qt::Key_Right);
            }
            if (list->Sheet().CursorRow() == listRow && list->Sheet().CursorCol() == listCol) {
                QTest::keyClick(rows, Qt::Key_Home);
                QTest::keyClick(rows, Qt::Key_Up);
                QTest::keyClick(rows, Qt::Key_PageUp);
            }
            QTest::keyClick(rows, Qt::Key_Return);
        } else if (auto* bits = qobject_cast<cuiFBitsR*>(window)) {
            cuiSheet& b = bits->Sheet();
            bool flipped = false;
            for (int r = 0; r < b.RowCount() && !flipped; ++r) {
                for (int c = 0; c < b.ColCount() && !flipped; ++c) {
                    if (b.IsSelectable(c, r)) {
                        const int value = bits->Value();
                        b.SetCurrent(c, r);
                        b.SendCommand(c, r, cmcCellCapsule::kStepOn);
                        flipped = bits->Value() != value;
                    }
                }
            }
            QTest::mouseClick(&bits->OkButton(), Qt::LeftButton);
        } else if (auto* text = qobject_cast<cuiFSegText*>(window)) {
            const QString was = text->Memo().text();
            text->Memo().selectAll();
            QTest::keyClicks(&text->Memo(), was.trimmed() == QStringLiteral("AB") ? QStringLiteral("CD")
                                                                                  : QStringLiteral("AB"));
            QTest::mouseClick(&text->OkButton(), Qt::LeftButton);
        } else if (auto* seg = qobject_cast<cuiSegEdit*>(window)) {
            const auto& t = seg->Glyph().segments[1].triangles[0].corners;
            const QPoint p =
                (seg->ToBox(t[0].x, t[0].y) + seg->ToBox(t[1].x, t[1].y) + seg->ToBox(t[2].x, t[2].y)) / 3;
            QTest::mouseClick(&seg->PaintBox(), Qt::LeftButton, {}, p);
            QTest::mouseClick(&seg->OkButton(), Qt::LeftButton);
        }
        QTest::qWait(5);
        CloseOpenedWindows();
        if (Changed(sheet, col, row, before)) {
            return std::nullopt;
        }
        return "its " + kind + " gave no other value";
    }

    testsupport::SimulatedRadio radio;

    // Edits every editable cell of the sheet of link in turn, left to
    // right, top to bottom; rows a channel made are not edited again. Calls
    // done with each cell's place, what it showed, and what it shows after.
    void EditSheet(const std::string& link,
                   const std::function<void(const Place&, const Shown&, const Shown&)>& done)
    {
        Main().OpenSheet(link);
        Settle();
        cuiSheet* sheet = form->Sheet();
        ASSERT_NE(sheet, nullptr);
        const int rows = sheet->RowCount();
        for (int row = 0; row < rows && row < sheet->RowCount(); ++row) {
            for (int col = 0; col < sheet->ColCount(); ++col) {
                if (!Editable(*sheet, col, row)) {
                    continue;
                }
                const Place place = PlaceOn(*sheet, link, col, row);
                const Shown was = Look(*sheet, col, row);
                const std::optional<std::string> failed = EditCell(*sheet, col, row);
                ASSERT_EQ(form->Sheet(), sheet) << "the sheet was replaced";
                const Shown now = Look(*sheet, col, row);
                if (failed == kTakesNoInput) {
                    ASSERT_EQ(now, was) << Describe(place, was) << " changed though it took nothing";
                    continue;
                }
                if (failed) {
                    ADD_FAILURE() << Describe(place, was) << " is offered for editing but " << *failed;
                    continue;
                }
                done(place, was, now);
            }
        }
    }

    // The edits of the sheet of link made again one at a time from the
    // document in file, each followed by a look at the cells that changed
    // unexplained in the batch: names the edit that changed each.
    void NameCulprits(const std::string& link, const std::string& file, const Snapshot& start,
                      const std::set<Place>& suspects)
    {
        // The sheet's edits are dropped, not saved.
        boxes.Answer(platform::MsgResult::No);
        ASSERT_EQ(Main().Document().LoadFile(file), FileResult::Done);
        Settle();
        std::set<std::string> links;
        for (const Place& p : suspects) {
            links.insert(p.link);
        }
        const std::vector<std::string> watched(links.begin(), links.end());
        Snapshot last = start;
        std::set<Place> named;
        EditSheet(link, [&](const Place& place, const Shown& was, const Shown& now) {
            const Snapshot look = SnapshotAll(watched);
            for (const Place& p : suspects) {
                const auto a = last.find(p);
                const auto b = look.find(p);
                if (a == last.end() || b == look.end() || a->second == b->second || Follows(now, p, a->second, b->second)) {
                    continue;
                }
                named.insert(p);
                ADD_FAILURE() << "editing " << Describe(place, was) << " from " << Quote(was) << " to "
                              << Quote(now) << " changed " << Describe(p, b->second) << " from "
                              << Quote(a->second) << " to " << Quote(b->second);
            }
            for (const auto& [p, shown] : look) {
                last[p] = shown;
            }
        });
        for (const Place& p : suspects) {
            if (named.count(p) == 0) {
                ADD_FAILURE() << "editing " << link << " changed " << Describe(p, last[p]) << " from "
                              << Quote(start.at(p)) << " to " << Quote(last[p]) << " (no single edit did)";
            }
        }
    }

    // Every cell of expected shows the same in actual.
    static void ExpectSame(const Snapshot& expected, const Snapshot& actual, const std::string& what,
                           const std::map<Place, Shown>* set = nullptr)
    {
        for (const auto& [place, shown] : expected) {
            const auto back = actual.find(place);
            if (back == actual.end()) {
                ADD_FAILURE() << Describe(place, shown) << " is gone after " << what;
            } else if (!(back->second == shown)) {
                ADD_FAILURE() << Describe(place, shown)
                              << (set != nullptr && set->count(place) != 0 ? " was set to " : " showed ")
                              << Quote(shown) << ", after " << what << " " << Quote(back->second);
            }
        }
    }

    // Where the edits go and come back from.
    enum class Route {
        File,        // saved and opened again after each sheet
        OlderRadio,  // that, and every few sheets written to a radio of the older level and read back
        NewerRadio,  // the same with a radio of the newer level, from what it gave back
    };
    // Sheets edited between two clone writes: a write and a read take
    // seconds.
    static constexpr int kSheetsPerClone = 4;

    // Edits the sheets of links inScope takes one after another, each
    // sheet's edits sent round the route, and compares every offered sheet
    // each time. The document is a new one, or on the route of a newer
    // radio what that radio gives back after a new document was written to
    // it.
    void RoundTrip(const std::function<bool(const std::string&)>& inScope, Route route = Route::File)
    {
        const Mode mode = GetParam();
        StartAs(mode.modelType, mode.maker);
        ASSERT_EQ(Main().ModelType(), mode.modelType);
        ASSERT_EQ(Main().MakerMode(), mode.maker);
        if (route != Route::File) {
            AttachRadio(route == Route::NewerRadio ? kNewerRadioLevel : 0);
            MakeChannel();
            if (HasFatalFailure()) {
                return;
            }
        }
        if (route == Route::NewerRadio) {
            // Saved first, so that the read does not ask about unsaved changes.
            ASSERT_EQ(Main().Document().SaveFile(dir.File("written.zqf")), FileResult::Done);
            WriteToRadio();
            ReadFromRadio();
            if (HasFatalFailure()) {
                return;
            }
            ASSERT_TRUE(readonly::NewerRadioLevel(Working())) << "the radio read back is of the older level";
        }

        // The document saved and opened again shows what it showed.
        std::vector<std::string> links = OfferedSheetLinks();
        const Snapshot fresh = SnapshotAll(links);
        std::string previous = dir.File("start.zqf");
        SaveAndOpen(previous);
        Snapshot before = SnapshotAll(links);
        ExpectSame(fresh, before, "save and open of the document as it came");

        std::set<std::string> done;
        int edited = 0;
        int unwritten = 0;  // sheets edited since the last clone write
        int written = 0;    // sheets whose edits went to the radio and came back
        std::string kept;   // why edits waited
        for (;;) {
            const std::string link = NextLink(done, inScope);
            if (link.empty()) {
                break;
            }
            done.insert(link);
            SCOPED_TRACE(link);

            std::map<Place, Shown> set;
            EditSheet(link, [&](const Place& place, const Shown& was, const Shown& now) {
                (void)was;
                set[place] = now;
            });
            if (HasFatalFailure()) {
                return;
            }
            edited += static_cast<int>(set.size());

            // Nothing but the edited cells and their followers changed.
            const std::vector<std::string> offered = OfferedSheetLinks();
            const Snapshot after = SnapshotAll(offered);
            std::set<Place> unexplained;
            for (const auto& [place, shown] : after) {
                const auto old = before.find(place);
                if (old == before.end() || old->second == shown || set.count(place) != 0) {
                    continue;
                }
                bool declared = false;
                for (const auto& [p, e] : set) {
                    declared = declared || Follows(e, place, old->second, shown);
                }
                if (!declared) {
                    unexplained.insert(place);
                }
            }
            if (!unexplained.empty()) {
                NameCulprits(link, previous, before, unexplained);
                // The replay made the same edits: the document is where the
                // sheet's edits left it.
            }

            // Saved and opened again, every sheet shows what it showed.
            previous = dir.File("sheet" + std::to_string(done.size()) + ".zqf");
            SaveAndOpen(previous);
            const Snapshot reopened = SnapshotAll(offered);
            ExpectSame(after, reopened, "save and open", &set);
            before = reopened;
            links = offered;

            // Every few sheets, and after the last, written to the radio
            // and read back: every sheet shows what it showed. Data in error
            // (an address range edited past the addresses in use) is not
            // written; it waits for data the radio takes.
            ++unwritten;
            if (route != Route::File && (unwritten >= kSheetsPerClone || NextLink(done, inScope).empty())) {
                int errors = 0;
                Main().CountDataErrors(&errors, nullptr);
                if (errors != 0 && unwritten == kSheetsPerClone) {
                    kept += "\nafter " + link + ":" + CellsInError();
                }
                if (errors == 0) {
                    WriteToRadio();
                    ReadFromRadio();
                    if (HasFatalFailure()) {
                        return;
                    }
                    const Snapshot read = SnapshotAll(offered);
                    ExpectSame(before, read, "clone write and read");
                    before = read;
                    written += unwritten;
                    unwritten = 0;
                }
            }
        }
        EXPECT_GT(edited, 20);
        if (route != Route::File) {
            EXPECT_GT(written * 2, static_cast<int>(done.size()))
                << "most sheets' edits never went to the radio; data in error" << kept;
        }
    }

    // The first link of the tree inScope takes and done does not hold, or
    // none.
    std::string NextLink(const std::set<std::string>& done,
                         const std::function<bool(const std::string&)>& inScope) const
    {
        for (const std::string& l : OfferedSheetLinks()) {
            if (done.count(l) == 0 && inScope(l)) {
                return l;
            }
        }
        return {};
    }

    // ---- the radio ----

    // The simulated radio on the line at the port the settings name, of
    // the identity level given, holding what the working image holds.
    void AttachRadio(int level)
    {
        radio.SetModel(0x2926, 0);
        radio.SetMemorySize(indRadioLayout::kRadioSize);
        radio.SetPacing(false);
        std::vector<uint8_t> identity = radio.Identity();
        identity[kIdentityLevel] = static_cast<uint8_t>(level);
        radio.SetIdentity(identity);
        for (int a = 0; a < indRadioLayout::kRadioSize; ++a) {
            radio.Memory()[static_cast<size_t>(a)] = Working().GetByte(a);
        }
        line.Attach(&radio);
        line.SetPortNumber(2);
    }

    // A channel made as a user makes one, a frequency typed into a bank's
    // new-channel row: a clone write refuses an image without a channel.
    void MakeChannel()
    {
        for (const std::string& link : OfferedSheetLinks()) {
            if (!link.starts_with("[St_ChBank]")) {
                continue;
            }
            Main().OpenSheet(link);
            Settle();
            cuiSheet* sheet = form->Sheet();
            ASSERT_NE(sheet, nullptr);
            for (int row = 0; row < sheet->RowCount(); ++row) {
                for (int col = 0; col < sheet->ColCount(); ++col) {
                    const int id = sheet->CellAt(col, row).cellId;
                    if ((id != CL_Mch_FreqR && id != CL_Mch_FreqR_Pmr) || !Editable(*sheet, col, row)) {
                        continue;
                    }
                    const Shown before = Look(*sheet, col, row);
                    for (const char* frequency : {"450.0125", "446.00625", "146.0125"}) {
                        const std::string text = frequency;
                        sheet->SetCurrent(col, row);
                        sheet->SendCommand(col, row, 0, 0, &text);
                        QApplication::processEvents();
                        const Shown now = Look(*sheet, col, row);
                        if (now.text != before.text && now.mark != kErrorMark) {
                            return;
                        }
                    }
                    FAIL() << link << " takes none of the frequencies typed";
                }
            }
        }
        FAIL() << "no bank offers a new-channel row";
    }

    // Clone Write as the user starts it, every question answered yes; it
    // must say it succeeded.
    void WriteToRadio()
    {
        boxes.ClearHistory();
        Main().CloneWrite();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Main().Clone().Manager().IsBusy(); }, 120000));
        Settle();
        ASSERT_FALSE(boxes.History().empty());
        ASSERT_EQ(boxes.History().back().text, Main().Texts().GetMessage("GI_Mess_CloneWrite_Succeeded"))
            << "cells in error:" << CellsInError();
    }

    // The cells of the offered sheets that show an error mark, a line each.
    std::string CellsInError()
    {
        std::string marked;
        for (const auto& [place, shown] : SnapshotAll(OfferedSheetLinks())) {
            if (shown.mark == kErrorMark) {
                marked += "\n  " + Describe(place, shown) + " " + Quote(shown);
            }
        }
        return marked;
    }

    // Clone Read as the user starts it; it must read without a word.
    void ReadFromRadio()
    {
        boxes.ClearHistory();
        Main().Clone().CloneRead();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Main().Clone().Manager().IsBusy(); }, 120000));
        Settle();
        for (const auto& shown : boxes.History()) {
            ADD_FAILURE() << "the read showed: " << shown.text;
        }
        ASSERT_EQ(Main().ModelType(), GetParam().modelType);
    }

    // A value from each sheet inScope takes goes to the radio with Clone
    // Write and comes back with Clone Read: after the read every sheet shows
    // what it showed before the write.
    void CloneSamples(const std::function<bool(const std::string&)>& inScope, size_t atLeast)
    {
        AttachRadio(0);

        std::vector<std::string> samples;
        for (const std::string& link : OfferedSheetLinks()) {
            if (!inScope(link)) {
                continue;
            }
            SCOPED_TRACE(link);
            Main().OpenSheet(link);
            Settle();
            cuiSheet* sheet = form->Sheet();
            ASSERT_NE(sheet, nullptr);
            bool sampled = false;
            for (int row = 0; row < sheet->RowCount() && !sampled; ++row) {
                for (int col = 0; col < sheet->ColCount() && !sampled; ++col) {
                    if (!Editable(*sheet, col, row)) {
                        continue;
                    }
                    const std::string unedited = dir.File("unedited.zqf");
                    ASSERT_EQ(Main().Document().SaveFile(unedited), FileResult::Done);
                    if (EditCell(*sheet, col, row)) {
                        continue;  // not edited
                    }
                    int errors = 0;
                    Main().CountDataErrors(&errors, nullptr);
                    if (errors == 0) {
                        samples.push_back(Describe({link, col, row}, Look(*sheet, col, row)));
                        sampled = true;
                        continue;
                    }
                    // A value that puts others in error (an address range
                    // leaving addresses outside) stops the write: the next
                    // cell is the sample.
                    boxes.Answer(platform::MsgResult::No);
                    ASSERT_EQ(Main().Document().LoadFile(unedited), FileResult::Done);
                    Settle();
                    Main().OpenSheet(link);
                    Settle();
                    sheet = form->Sheet();
                    ASSERT_NE(sheet, nullptr);
                }
            }
        }
        EXPECT_GE(samples.size(), atLeast);
        std::string edits;
        for (const std::string& sample : samples) {
            edits += "\n  " + sample;
        }
        SCOPED_TRACE("edited:" + edits);
        // Saved first, so that a read that asks about unsaved changes is not
        // answered by a dialog; the save packs what the write packs.
        ASSERT_EQ(Main().Document().SaveFile(dir.File("written.zqf")), FileResult::Done);
        const std::vector<std::string> links = OfferedSheetLinks();
        const Snapshot written = SnapshotAll(links);

        WriteToRadio();
        if (HasFatalFailure()) {
            return;
        }
        ReadFromRadio();
        if (HasFatalFailure()) {
            return;
        }
        const Snapshot read = SnapshotAll(links);
        for (const auto& [place, shown] : written) {
            const auto back = read.find(place);
            if (back == read.end()) {
                ADD_FAILURE() << Describe(place, shown) << " is gone after the clone read";
            } else if (!(back->second == shown)) {
                ADD_FAILURE() << Describe(place, shown) << " showed " << Quote(shown) << " when written, read back "
                              << Quote(back->second);
            }
        }
    }

    // ---- files ----

    void SaveAndOpen(const std::string& path)
    {
        const std::string name = path;
        ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done) << name;
        Main().Document().FileNew();
        Settle();
        ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done) << name;
        Settle();
    }
};

TEST_P(EditRoundTrip, EveryEditableMemoryCellKeepsItsValueThroughSaveAndOpenAndChangesNoOtherCell)
{
    RoundTrip(MemorySheet);
}

TEST_P(EditRoundTrip, EveryEditableSettingsCellKeepsItsValueThroughSaveOpenAndTheRadioAndChangesNoOtherCell)
{
    RoundTrip([](const std::string& link) { return !MemorySheet(link); }, Route::OlderRadio);
}

// A radio of the newer level keeps settings an older one takes from others
// (the second data-signalling system, the emergency settings, option keys):
// a document read from one offers them for editing.
TEST_P(EditRoundTrip, EveryEditableSettingsCellFromANewerRadioKeepsItsValueThroughSaveAndOpenAndChangesNoOtherCell)
{
    RoundTrip([](const std::string& link) { return !MemorySheet(link); }, Route::NewerRadio);
}


TEST_P(EditRoundTrip, AValueFromEachMemorySheetComesBackFromTheRadio)
{
    StartAs(GetParam().modelType, GetParam().maker);
    CloneSamples(MemorySheet, 8);
}

TEST_P(EditRoundTrip, AValueFromEachSettingsSheetComesBackFromTheRadio)
{
    StartAs(GetParam().modelType, GetParam().maker);
    MakeChannel();
    if (HasFatalFailure()) {
        return;
    }
    CloneSamples([](const std::string& link) { return !MemorySheet(link); }, 10);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EditRoundTrip,
                         ::testing::Values(Mode{0, false}, Mode{1, false}, Mode{2, false}, Mode{3, false},
                                           Mode{0, true}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return ModeName(info.param); });

}  // namespace
