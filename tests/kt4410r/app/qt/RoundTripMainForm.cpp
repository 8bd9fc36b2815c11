/*
 * Checks the program through its sheets the way a user edits them. Every offered sheet is
 * snapshotted into a map of what each cell shows, keyed by its Place. Each editable cell is then
 * edited by pressing keys, working the window that opens or typing candidate values. After a sheet
 * is edited, the snapshot must differ only at the edited cells and the cells that follow them; if
 * it does not, the edits are replayed from the previous file to name the edit that caused the
 * change. Save-and-open and a clone write and read through a simulated radio must then give back
 * the same snapshot.
 */
#include "RoundTripMainForm.h"

#include "app/FileResult.h"
#include "app/indRadioLayout.h"
#include "app/qt/iuiSheetFactory.h"
#include "core/cmcCellCapsule.h"
#include "model/CellId.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFBitsR.h"
#include "ui/qt/cuiFSegText.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSegEdit.h"
#include "ui/qt/cuiSheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace roundtrip {

// Joins the model type and the maker flag, e.g. model type 3 with maker set gives
// "ModelType3Maker".
std::string ModeName(const Mode& m)
{
    return "ModelType" + std::to_string(m.modelType) + (m.maker ? "Maker" : "");
}

// Lets googletest print a Mode parameter under the same name ModeName gives it.
void PrintTo(const Mode& m, std::ostream* out)
{
    *out << ModeName(m);
}

// True for every channel-bank sheet link and for the common bank-operation sheet, and for no other
// link.
bool MemorySheet(const std::string& link)
{
    return link.starts_with("[St_ChBank]") || link == "[St_Common]GI_Sheet_BankOperation";
}

// Builds texts to type in place of the current one, numeric neighbours first and then a fixed
// list. For " 12.5 " the trimmed text has one decimal, so the unit is 0.1 and the steps give 12.6,
// 12.4, 13.5, 11.5, 22.5, 2.5, 112.5, 25.0 and 37.5. The 1000-step down gives -87.5 and is
// dropped. The list can hold duplicates.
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
    // A leading sign is skipped for the digit scan but kept in the text handed to strtod.
    size_t start = t.size() > 0 && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    end = start;
    // Stays -1 while no point has been seen; otherwise counts the digits after the last point.
    int decimals = -1;
    while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.')) {
        if (t[end] == '.') {
            decimals = 0;
        } else if (decimals >= 0) {
            ++decimals;
        }
        ++end;
    }
    // Text that does not start with a number, such as "Off", gets only the fixed list.
    if (end > start) {
        const double value = std::strtod(t.substr(0, end).c_str(), nullptr);
        const int places = std::max(decimals, 0);
        const double unit = std::pow(10.0, -places);
        for (const double step : {1.0, -1.0, 10.0, -10.0, 100.0, -100.0, 1000.0, -1000.0, 125.0, 250.0}) {
            const double v = value + step * unit;
            // Negative neighbours are never offered, so "0" yields only upward steps.
            if (v < 0) {
                continue;
            }
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.*f", places, v);
            out.emplace_back(buffer);
        }
    }
    // Appended in every case, after the numeric neighbours; TypeOneOf tries them in this order.
    for (const char* generic : {"1", "2", "10", "100", "1000", "1234", "450.0125", "446.00625", "146.0125",
                                "88.5", "1000.0", "5", "AB", "CD", "A", "0"}) {
        out.emplace_back(generic);
    }
    return out;
}

RoundTripMainForm::~RoundTripMainForm()
{
    // The program goes before the radio at the line's far end.
    form.reset();
    context.reset();
    line.Attach(nullptr);
}

// Builds each sheet afresh from the working document under a throwaway holder widget, so the
// snapshot does not depend on the sheet open in the form. Links the factory makes no sheet for are
// skipped. The sheet is declared after the holder and so is destroyed before it.
Snapshot RoundTripMainForm::SnapshotAll(const std::vector<std::string>& links)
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
                // Only for places where ByPlace is false does nth count the earlier cells with the
                // same cell id and index, in row-major order; the third such cell gets 2. The
                // other places keep nth 0.
                if (!place.ByPlace()) {
                    place.nth = seen[{cell.cellId, cell.index}]++;
                }
                all[place] = Look(*sheet, col, row);
            }
        }
    }
    return all;
}

// Returns the first visible top-level window of the four editing-window kinds, or null when none
// is open.
QWidget* RoundTripMainForm::OpenedWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && (qobject_cast<cuiFlector*>(w) || qobject_cast<cuiFBitsR*>(w) ||
                               qobject_cast<cuiFSegText*>(w) || qobject_cast<cuiSegEdit*>(w))) {
            return w;
        }
    }
    return nullptr;
}

// Closes at most four windows, processing events after each close so the next look sees the window
// gone. The bound ends the loop even if a window stays visible.
void RoundTripMainForm::CloseOpenedWindows()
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

// A cell counts as editable only when it is a real, selectable cell that is neither hidden nor
// disabled and is not painted in the grey text colour.
bool RoundTripMainForm::Editable(cuiSheet& sheet, int col, int row)
{
    const cmcCellObj& cell = sheet.CellAt(col, row);
    if (cell.cellId == cmcCellObj::kNoCell || !sheet.IsSelectable(col, row)) {
        return false;
    }
    const cuiCellPaint paint = sheet.PlanCell(col, row, false);
    return (cell.stateFlags & (cmcCellObj::kHidden | cmcCellObj::kDisabled)) == 0 &&
           paint.font.colour != kGreyText;
}

// Escape drops the editor without committing what it holds.
void RoundTripMainForm::CancelEditor(cuiSheet& sheet)
{
    QTest::keyClick(sheet.Editor(), Qt::Key_Escape);
    QApplication::processEvents();
}

bool RoundTripMainForm::Changed(cuiSheet& sheet, int col, int row, const Shown& before)
{
    return !(Look(sheet, col, row) == before);
}

// The result has three states. Empty means the key did nothing, so the caller tries the next key.
// An Outcome holding nullopt means the cell changed. An Outcome holding text is the reason the
// edit failed. An editor that opened is cancelled and replaced by typed candidates; a window that
// opened is worked by EditInWindow.
std::optional<RoundTripMainForm::Outcome> RoundTripMainForm::Press(cuiSheet& sheet, int col, int row, const Shown& before, int key)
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

// Returns nullopt when the cell changed, kTakesNoInput when no key, window or typed value moved
// it, and otherwise the reason the edit failed.
std::optional<std::string> RoundTripMainForm::EditCell(cuiSheet& sheet, int col, int row)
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

// nullopt means one of the candidates was taken.
std::optional<std::string> RoundTripMainForm::TypeValue(cuiSheet& sheet, int col, int row, const Shown& before)
{
    if (TypeOneOf(sheet, col, row, before, Candidates(before.text))) {
        return std::nullopt;
    }
    return "no typed value taken (shows \"" + before.text + "\")";
}

// Sends each text as a typed command with the cursor put back on the cell, then closes any window
// and cancels any editor the text left open. The first text that changes the shown text without
// the error mark counts as taken.
bool RoundTripMainForm::TypeOneOf(cuiSheet& sheet, int col, int row, const Shown& before,
                                  const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        sheet.SetCurrent(col, row);
        sheet.SendCommand(col, row, 0, 0, &text);
        QApplication::processEvents();
        CloseOpenedWindows();
        if (sheet.Editor() != nullptr && sheet.Editor()->isVisible()) {
            CancelEditor(sheet);
        }
        const Shown now = Look(sheet, col, row);
        if (now.text != before.text && now.mark != kErrorMark) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> RoundTripMainForm::EditInWindow(cuiSheet& sheet, int col, int row, const Shown& before,
                                                           QWidget* window)
{
    const std::string kind = window->metaObject()->className();  // the window may go on closing
    // For a list, a key that leaves the cursor where it was means the list cannot move that way.
    // If neither Down nor Right moves it, Home, Up and PageUp take it back to the first choice
    // before Return picks.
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
        // Types "CD" over a memo that already reads "AB" and "AB" otherwise, so the new text
        // always differs from the old.
        QTest::keyClicks(&text->Memo(), was.trimmed() == QStringLiteral("AB") ? QStringLiteral("CD")
                                                                              : QStringLiteral("AB"));
        QTest::mouseClick(&text->OkButton(), Qt::LeftButton);
    } else if (auto* seg = qobject_cast<cuiSegEdit*>(window)) {
        // Clicks at the centroid of the first triangle of segment 1, mapped into the paint box,
        // then confirms with OK.
        const auto& t = seg->Glyph().segments[1].triangles[0].corners;
        const QPoint p =
            (seg->ToBox(t[0].x, t[0].y) + seg->ToBox(t[1].x, t[1].y) + seg->ToBox(t[2].x, t[2].y)) / 3;
        QTest::mouseClick(&seg->PaintBox(), Qt::LeftButton, {}, p);
        QTest::mouseClick(&seg->OkButton(), Qt::LeftButton);
    }
    // A short wait and a second close let a window that is still closing go before the cell is
    // compared.
    QTest::qWait(5);
    CloseOpenedWindows();
    if (Changed(sheet, col, row, before)) {
        return std::nullopt;
    }
    return "its " + kind + " gave no other value";
}

// Opens the link in the form and visits every editable cell. Each row's columns start where
// how.firstColumn says and wrap round. The cell is edited by how.edit, or by EditCell when none is
// given. Place and look are taken before the edit. done receives only the edits that changed
// something.
void RoundTripMainForm::EditSheet(const std::string& link,
                                  const std::function<void(const Place&, const Shown&, const Shown&)>& done,
                                  const SheetEdit& how)
{
    Main().OpenSheet(link);
    Settle();
    cuiSheet* sheet = form->Sheet();
    ASSERT_NE(sheet, nullptr);
    const int rows = sheet->RowCount();
    // Row count is checked against both the count at the start and the current one, since an edit
    // can change how many rows the sheet has.
    for (int row = 0; row < rows && row < sheet->RowCount(); ++row) {
        const int first = how.firstColumn ? how.firstColumn(*sheet, row) : 0;
        for (int step = 0; step < sheet->ColCount(); ++step) {
            // With first 3 and five columns the visit order is 3, 4, 0, 1, 2.
            const int col = (first + step) % sheet->ColCount();
            if (!Editable(*sheet, col, row)) {
                continue;
            }
            const Place place = PlaceOn(*sheet, link, col, row);
            const Shown was = Look(*sheet, col, row);
            const std::optional<std::string> failed =
                how.edit ? how.edit(*sheet, col, row) : EditCell(*sheet, col, row);
            ASSERT_EQ(form->Sheet(), sheet) << "the sheet was replaced";
            const Shown now = Look(*sheet, col, row);
            // A cell that took nothing must show exactly what it showed before.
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

// Reloads the file saved before this sheet's edits and replays them, snapshotting after each edit
// only the sheets that hold a suspect. A suspect whose change its own edit's Follows does not
// excuse is reported against that edit. A suspect never reported changed only across several
// edits.
void RoundTripMainForm::NameCulprits(const std::string& link, const std::string& file, const Snapshot& start,
                                     const std::set<Place>& suspects, const SheetEdit& how)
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
            if (a == last.end() || b == look.end() || a->second == b->second || Follows({was, now}, p, a->second, b->second)) {
                continue;
            }
            named.insert(p);
            ADD_FAILURE() << "editing " << Describe(place, was) << " from " << Quote(was) << " to "
                          << Quote(now) << " changed " << Describe(p, b->second) << " from "
                          << Quote(a->second) << " to " << Quote(b->second);
        }
        // The comparison base moves on after each edit, so each change is blamed on the edit that
        // made it.
        for (const auto& [p, shown] : look) {
            last[p] = shown;
        }
    }, how);
    for (const Place& p : suspects) {
        if (named.count(p) == 0) {
            ADD_FAILURE() << "editing " << link << " changed " << Describe(p, last[p]) << " from "
                          << Quote(start.at(p)) << " to " << Quote(last[p]) << " (no single edit did)";
        }
    }
}

// Expects before to be the snapshot of all offered sheets and previous to be a file holding that
// state. It edits the sheet and collects the values set. Every other place whose look changed
// without an edit's Follows allowing it is sent to NameCulprits. Afterwards the state is saved to
// file and opened again, and before and previous are moved on for the next call.
std::map<Place, Shown> RoundTripMainForm::EditSaveAndOpen(const std::string& link, Snapshot& before,
                                                          std::string& previous, const std::string& file,
                                                          const SheetEdit& how)
{
    std::map<Place, Shown> set;
    std::vector<Edit> edits;
    EditSheet(link, [&](const Place& place, const Shown& was, const Shown& now) {
        set[place] = now;
        edits.push_back({was, now});
    }, how);
    // A fatal failure inside EditSheet returns only from it, so it is checked here before anything
    // else goes on.
    if (::testing::Test::HasFatalFailure()) {
        return set;
    }

    // Nothing but the edited cells and their followers changed.
    const std::vector<std::string> offered = OfferedSheetLinks();
    const Snapshot after = SnapshotAll(offered);
    std::set<Place> unexplained;
    for (const auto& [place, shown] : after) {
        const auto old = before.find(place);
        // Places new after the edits, unchanged places and places that were themselves set are not
        // questioned.
        if (old == before.end() || old->second == shown || set.count(place) != 0) {
            continue;
        }
        bool declared = false;
        for (const Edit& e : edits) {
            // One edit that declares the change is enough to excuse it.
            declared = declared || Follows(e, place, old->second, shown);
        }
        if (!declared) {
            unexplained.insert(place);
        }
    }
    if (!unexplained.empty()) {
        NameCulprits(link, previous, before, unexplained, how);
        // The replay made the same edits: the document is where the
        // sheet's edits left it.
    }

    // Saved and opened again, every sheet shows what it showed.
    previous = file;
    SaveAndOpen(previous);
    const Snapshot reopened = SnapshotAll(offered);
    ExpectSame(after, reopened, "save and open", &set);
    before = reopened;
    return set;
}

// Checks only the places in expected; places found only in actual are ignored. set chooses the
// wording for places the edits set.
void RoundTripMainForm::ExpectSame(const Snapshot& expected, const Snapshot& actual, const std::string& what,
                                   const std::map<Place, Shown>* set)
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

// Sets up the simulated radio with pacing off and the given level in its identity. Its memory is
// filled byte by byte from the working image, so it starts with what the document holds, and it is
// then attached to the line at port 2.
void RoundTripMainForm::AttachRadio(int level)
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

// Finds the first editable receive-frequency cell in any bank sheet and types the three
// frequencies in turn, stopping at the first one taken. If that cell takes none, the test fails at
// once; later cells are not tried.
void RoundTripMainForm::MakeChannel()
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

// Clears the message history before the write, so the last message seen belongs to this write. It
// then waits up to 120 seconds for the clone manager to go idle.
void RoundTripMainForm::WriteToRadio()
{
    boxes.ClearHistory();
    Main().CloneWrite();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Main().Clone().Manager().IsBusy(); }, 120000));
    Settle();
    ASSERT_FALSE(boxes.History().empty());
    ASSERT_EQ(boxes.History().back().text, Main().Texts().GetMessage("GI_Mess_CloneWrite_Succeeded"))
        << "cells in error:" << CellsInError();
}

// Lists every place on any offered sheet that shows the error mark, one per line.
std::string RoundTripMainForm::CellsInError()
{
    std::string marked;
    for (const auto& [place, shown] : SnapshotAll(OfferedSheetLinks())) {
        if (shown.mark == kErrorMark) {
            marked += "\n  " + Describe(place, shown) + " " + Quote(shown);
        }
    }
    return marked;
}

// Any message box during the read counts as a failure, and the model type must be the same after
// the read as before it.
void RoundTripMainForm::ReadFromRadio()
{
    const int modelType = Main().ModelType();
    boxes.ClearHistory();
    Main().Clone().CloneRead();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Main().Clone().Manager().IsBusy(); }, 120000));
    Settle();
    for (const auto& shown : boxes.History()) {
        ADD_FAILURE() << "the read showed: " << shown.text;
    }
    ASSERT_EQ(Main().ModelType(), modelType);
}

// For each sheet in scope, keeps as its sample the first editable cell that edits without leaving
// data errors. The document is saved as unedited before each try. Then every sample goes through
// one clone write and read.
void RoundTripMainForm::CloneSamples(const std::function<bool(const std::string&)>& inScope, size_t atLeast)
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
                // EditCell yields a value only when the cell was not edited.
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
                // The form's sheet is fetched again after the reload, and the scan goes on from
                // the next cell on that sheet.
                sheet = form->Sheet();
                ASSERT_NE(sheet, nullptr);
            }
        }
    }
    // Fewer samples than atLeast fail the test, but the radio check still runs.
    EXPECT_GE(samples.size(), atLeast);
    std::string edits;
    for (const std::string& sample : samples) {
        edits += "\n  " + sample;
    }
    SCOPED_TRACE("edited:" + edits);
    ExpectSameThroughTheRadio();
}

// Saves the state, snapshots it, writes it to the radio and reads it back, then expects the same
// snapshot. Fatal failures inside the helpers end only those helpers, hence the checks after each
// call.
void RoundTripMainForm::ExpectSameThroughTheRadio()
{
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
    ExpectSame(written, SnapshotAll(links), "clone write and read");
}

// Clears the document with FileNew between the save and the load, so what the sheets show
// afterwards comes from the file and not from the document left in memory.
void RoundTripMainForm::SaveAndOpen(const std::string& path)
{
    const std::string name = path;
    ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done) << name;
    Main().Document().FileNew();
    Settle();
    ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done) << name;
    Settle();
}

}  // namespace roundtrip
