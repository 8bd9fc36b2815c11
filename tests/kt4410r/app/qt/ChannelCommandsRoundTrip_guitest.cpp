// The channel commands used on runs of channel rows as a technician uses
// them, in the main form built as the program builds it, for each model type
// and the maker mode: channels made in three banks, rows selected with a
// click and a shift-click (or Shift+Down), the command chosen from the row's
// popup menu, the Edit menu or its key, then File > Save, File > New and the
// file opened again from File's list of recent files.
//
// After each command every bank sheet shows what the command did to the rows
// it showed before (rows copied, moved, cleared, inserted or deleted, each
// row's marks where the command leaves them) and nothing else; every other
// sheet shows what it showed, but the bank operation sheet's counts and the
// scan list cells declared to follow a channel; the status line says the
// command was done. After the reopen every sheet shows the same. A command
// that is cancelled or refused changes nothing and does not say it was done.
#include "RoundTripMainForm.h"
#include "app/FileResult.h"
#include "app/qt/iuiSh_ChBank.h"
#include "app/qt/iuiSheetFactory.h"
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using roundtrip::Mode;

// One channel row as its sheet shows it: each cell's text and mark, left to
// right.
using Row = std::vector<std::string>;

// A bank sheet as it shows: the header and the bank's channel rows (the
// new-channel row left out).
struct BankView {
    std::string header;
    std::vector<Row> rows;
};

// Every bank the tree offers, in tree order.
using BanksView = std::vector<BankView>;

std::string Join(const Row& row)
{
    std::string out;
    for (const std::string& cell : row) {
        out += "|" + cell;
    }
    return out;
}

// The header with its count of channels left moved by delta.
std::string HeaderLeft(const std::string& header, int delta)
{
    static const std::regex left(R"(\(Left CH - (\d+)\))");
    std::smatch m;
    if (!std::regex_search(header, m, left)) {
        return header + " (no count of channels left)";
    }
    return m.prefix().str() + "(Left CH - " + std::to_string(std::stoi(m[1].str()) + delta) + ")" +
           m.suffix().str();
}

class ChannelCommandsRoundTrip : public roundtrip::RoundTripMainForm, public testing::WithParamInterface<Mode> {
protected:
    int Type() const { return GetParam().modelType; }
    int FrequencyCell() const { return Type() == 1 ? CL_Mch_FreqR_Pmr : CL_Mch_FreqR; }
    int NumberCell() const { return Type() == 1 ? CL_Mch_No_Pmr : CL_Mch_No; }
    int MarksCell() const { return Type() == 1 ? CL_Mch_Atr_Pmr : CL_Mch_Atr; }

    void Start()
    {
        StartAs(Type(), GetParam().maker);
        ASSERT_EQ(Main().ModelType(), Type());
        // The columns of the row's number and marks, the same on every bank.
        const std::vector<std::string> links = BankLinks();
        ASSERT_FALSE(links.empty());
        QWidget holder;
        std::unique_ptr<cuiSheet> sheet =
            iuiSheetFactory::Make(&holder, form->SheetEnv(), Working(), links[0], &form->TreeImages());
        ASSERT_NE(dynamic_cast<iuiSh_ChBank*>(sheet.get()), nullptr);
        sheet->Build();
        const int top = dynamic_cast<iuiSh_ChBank&>(*sheet).LoopStartRow();
        columns = sheet->ColCount();
        numberCol = ColumnOf(*sheet, top, NumberCell());
        marksCol = ColumnOf(*sheet, top, MarksCell());
        ASSERT_GE(numberCol, 0);
        ASSERT_GE(marksCol, 0);
    }

    // ---- looking ----

    // The offered sheets other than the banks.
    std::vector<std::string> OtherLinks() const
    {
        std::vector<std::string> links;
        for (const std::string& link : OfferedSheetLinks()) {
            if (!link.starts_with("[St_ChBank]")) {
                links.push_back(link);
            }
        }
        return links;
    }
    // What the other sheets show before a command.
    void LookAtOthers() { others = SnapshotAll(OtherLinks()); }

    // The other sheets show what they showed before the command, but the
    // bank operation sheet's counts of channels: each bank's size is the
    // number of rows its sheet shows.
    void ExpectOtherSheets(const BanksView& expected, const std::string& what)
    {
        static const std::vector<int> counts = {CL_Mch_Bank,         CL_Mch_Bank_Total, CL_Mch_Bank_Left,
                                                CL_Mch_UsedCHs,      CL_Mch_UsedCHs_Total, CL_Mch_UsedCHs_Left,
                                                CL_Bank_UsedTotal,   CL_Bank_UsedLeft};
        const roundtrip::Snapshot now = SnapshotAll(OtherLinks());
        for (const auto& [place, shown] : now) {
            const bool bankOperation = place.link == "[St_Common]GI_Sheet_BankOperation";
            if (bankOperation && shown.cellId == CL_Mch_Bank && shown.index >= 0 &&
                shown.index < static_cast<int>(expected.size())) {
                EXPECT_EQ(shown.text, std::to_string(expected[static_cast<size_t>(shown.index)].rows.size()))
                    << what << ": the size of bank " << shown.index + 1 << " on the bank operation sheet";
                continue;
            }
            if (place.link == kScanSheet && shown.index == 0 && scanList1.count(shown.cellId) != 0) {
                EXPECT_EQ(shown.text, scanList1.at(shown.cellId))
                    << what << ": scan list 1's " << roundtrip::Describe(place, shown);
                continue;
            }
            const auto old = others.find(place);
            if (old == others.end()) {
                ADD_FAILURE() << roundtrip::Describe(place, shown) << " appeared after " << what;
            } else if (!(old->second == shown) &&
                       !(bankOperation && std::find(counts.begin(), counts.end(), shown.cellId) != counts.end())) {
                ADD_FAILURE() << roundtrip::Describe(place, shown) << " showed " << roundtrip::Quote(old->second)
                              << ", after " << what << " " << roundtrip::Quote(shown);
            }
        }
        others = now;
    }

    // What the bank sheet of link shows, built afresh as the main form
    // builds it.
    BankView LookAtBank(const std::string& link)
    {
        QWidget holder;
        std::unique_ptr<cuiSheet> made =
            iuiSheetFactory::Make(&holder, form->SheetEnv(), Working(), link, &form->TreeImages());
        auto* sheet = dynamic_cast<iuiSh_ChBank*>(made.get());
        EXPECT_NE(sheet, nullptr) << link;
        if (sheet == nullptr) {
            return {};
        }
        sheet->Build();
        return LookAt(*sheet);
    }
    static BankView LookAt(iuiSh_ChBank& sheet)
    {
        BankView view;
        view.header = sheet.TitleLabel() != nullptr ? sheet.TitleLabel()->text().toStdString() : "";
        const int top = sheet.LoopStartRow();
        for (int row = top; row < top + sheet.ChannelCount(); ++row) {
            Row cells;
            for (int col = 0; col < sheet.ColCount(); ++col) {
                const cuiCellPaint paint = sheet.PlanCell(col, row, false);
                cells.push_back(paint.text + (paint.mark != 0 ? " (mark " + std::to_string(paint.mark) + ")" : ""));
            }
            view.rows.push_back(cells);
        }
        return view;
    }
    BanksView LookAtBanks()
    {
        BanksView views;
        for (const std::string& link : BankLinks()) {
            views.push_back(LookAtBank(link));
        }
        return views;
    }

    // Every bank of actual shows what expected says, row by row.
    static void ExpectBanks(const BanksView& expected, const BanksView& actual, const std::string& what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what << ": banks offered";
        for (size_t b = 0; b < expected.size(); ++b) {
            const BankView& e = expected[b];
            const BankView& a = actual[b];
            EXPECT_EQ(a.header, e.header) << what << ": bank " << b + 1 << "'s header";
            if (a.rows.size() != e.rows.size()) {
                ADD_FAILURE() << what << ": bank " << b + 1 << " shows " << a.rows.size() << " channels, not "
                              << e.rows.size();
            }
            for (size_t r = 0; r < std::min(a.rows.size(), e.rows.size()); ++r) {
                if (a.rows[r] != e.rows[r]) {
                    ADD_FAILURE() << what << ": bank " << b + 1 << " row " << r + 1 << " shows\n  "
                                  << Join(a.rows[r]) << "\nnot\n  " << Join(e.rows[r]);
                }
            }
        }
    }

    // ---- what the commands should do to what the sheets show ----

    // The row number a bank sheet shows in its row: bank and place in it.
    static std::string RowNumber(int bank, int row)
    {
        const std::string place = std::to_string(row + 1);
        return std::to_string(bank + 1) + "-" + std::string(place.size() < 3 ? 3 - place.size() : 0, ' ') + place;
    }
    // Each row of the bank numbered by its place, as after rows came or went.
    void Renumber(BanksView& view, int bank) const
    {
        auto& rows = view[static_cast<size_t>(bank)].rows;
        for (size_t r = 0; r < rows.size(); ++r) {
            rows[r][static_cast<size_t>(numberCol)] = RowNumber(bank, static_cast<int>(r));
        }
    }
    // A row of an unused channel: nothing shown but its number and marks.
    Row EmptyLike(const Row& row) const
    {
        Row empty(row.size());
        empty[static_cast<size_t>(numberCol)] = row[static_cast<size_t>(numberCol)];
        empty[static_cast<size_t>(marksCol)] = row[static_cast<size_t>(marksCol)];
        return empty;
    }
    // The header of every bank with the count of channels left moved by delta.
    static void MoveLeftCount(BanksView& view, int delta)
    {
        for (BankView& b : view) {
            b.header = HeaderLeft(b.header, delta);
        }
    }

    // Rows copied to place at of bank (as many as fit in the bank); the
    // rows pasted over keep their marks.
    BanksView Pasted(BanksView view, const std::vector<Row>& clip, int bank, int at) const
    {
        auto& rows = view[static_cast<size_t>(bank)].rows;
        for (size_t i = 0; i < clip.size() && at + i < rows.size(); ++i) {
            Row& target = rows[at + i];
            Row pasted = clip[i];
            pasted[static_cast<size_t>(numberCol)] = target[static_cast<size_t>(numberCol)];
            pasted[static_cast<size_t>(marksCol)] = target[static_cast<size_t>(marksCol)];
            target = pasted;
        }
        return view;
    }
    BanksView Inserted(BanksView view, int bank, int at, int count) const
    {
        auto& rows = view[static_cast<size_t>(bank)].rows;
        rows.insert(rows.begin() + at, static_cast<size_t>(count), Row(static_cast<size_t>(columns)));
        Renumber(view, bank);
        MoveLeftCount(view, -count);
        return view;
    }
    BanksView Deleted(BanksView view, int bank, int first, int last) const
    {
        auto& rows = view[static_cast<size_t>(bank)].rows;
        rows.erase(rows.begin() + first, rows.begin() + last + 1);
        Renumber(view, bank);
        MoveLeftCount(view, last - first + 1);
        return view;
    }
    BanksView Cleared(BanksView view, int bank, int first, int last) const
    {
        auto& rows = view[static_cast<size_t>(bank)].rows;
        for (int r = first; r <= last; ++r) {
            rows[static_cast<size_t>(r)] = EmptyLike(rows[static_cast<size_t>(r)]);
        }
        return view;
    }
    // The run first..last moved one row by step (-1 up, +1 down), its marks
    // with it; the neighbour it passed takes the place the run left.
    BanksView Moved(BanksView view, int bank, int first, int last, int step) const
    {
        auto& rows = view[static_cast<size_t>(bank)].rows;
        if (step < 0) {
            std::rotate(rows.begin() + first - 1, rows.begin() + first, rows.begin() + last + 1);
        } else {
            std::rotate(rows.begin() + first, rows.begin() + last + 1, rows.begin() + last + 2);
        }
        Renumber(view, bank);
        return view;
    }

    // ---- acting ----

    // Whether the cell's centre shows the cell.
    static bool Under(cuiSheet& sheet, int col, int row)
    {
        const QPoint centre = sheet.CellCentre(col, row);
        int c = -1;
        int r = -1;
        sheet.GridControl()->GetMouseCoord(centre.x(), centre.y(), c, r);
        return c == col && r == row && sheet.GridControl()->viewport()->rect().contains(centre);
    }
    void Click(cuiSheet& sheet, int col, int row, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {})
    {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        if (!Under(sheet, col, row)) {
            // Scrolled into view, as a user scrolls to a cell before clicking it.
            sheet.SetCurrent(col, row);
            Settle();
        }
        ASSERT_TRUE(Under(sheet, col, row)) << "cell " << col << "," << row << " out of view";
        QTest::mouseClick(sheet.GridControl()->viewport(), button, modifiers, sheet.CellCentre(col, row));
        Settle();
    }

    // The bank's node clicked in the tree; the bank sheet that opened.
    iuiSh_ChBank* OpenBank(int bank)
    {
        const std::vector<std::string> links = BankLinks();
        if (bank >= static_cast<int>(links.size()) || !ClickTreeNodeByLink(links[static_cast<size_t>(bank)])) {
            ADD_FAILURE() << "no node for bank " << bank + 1;
            return nullptr;
        }
        auto* sheet = dynamic_cast<iuiSh_ChBank*>(form->Sheet());
        EXPECT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet == nullptr || sheet->Bank() == bank);
        return sheet;
    }

    // Text typed into the cell as a user types it: a click, the first key
    // opens the cell's editor, the rest goes into it, Enter commits.
    void TypeInto(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        Click(sheet, col, row);
        QTest::keyClick(sheet.GridControl(), text[0]);
        Settle();
        ASSERT_NE(sheet.Editor(), nullptr);
        ASSERT_TRUE(sheet.Editor()->isVisible()) << "the cell took no key";
        QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
        QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        Settle();
    }

    // A channel made in the bank's new-channel row: a frequency typed (the
    // nth of the model's fixed list chosen in digital PMR446).
    void MakeChannel(iuiSh_ChBank& sheet, int nth)
    {
        const int row = sheet.NewChannelRow();
        const int col = ColumnOf(sheet, row, FrequencyCell());
        ASSERT_GE(col, 0);
        const int before = sheet.ChannelCount();
        Click(sheet, col, row);
        if (Type() == 3) {
            QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
            Settle();
            auto* list = OpenWindow<cuiFlector>();
            ASSERT_NE(list, nullptr) << "Enter opens the fixed channel list";
            for (int i = 0; i < nth % 16; ++i) {
                QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Down);
            }
            QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Return);
            Settle();
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", 440.0125 + 0.0125 * nth);
            TypeInto(sheet, col, row, text);
        }
        ASSERT_EQ(sheet.ChannelCount(), before + 1) << "no channel made";
    }

    // The cell of the bank's row stepped on to its next choice: Space, and in
    // the list it opens, if any, the next row.
    void StepOn(iuiSh_ChBank& sheet, int row, int cellId)
    {
        const int r = sheet.LoopStartRow() + row;
        const int col = ColumnOf(sheet, r, cellId);
        ASSERT_GE(col, 0) << cellId;
        StepOnCell(sheet, col, r);
    }
    void StepOnCell(cuiSheet& sheet, int col, int r)
    {
        const int cellId = sheet.CellAt(col, r).cellId;
        const std::string before = roundtrip::Look(sheet, col, r).text;
        Click(sheet, col, r);
        QTest::keyClick(sheet.GridControl(), Qt::Key_Space);
        Settle();
        if (auto* list = OpenWindow<cuiFlector>()) {
            // A list opened: its next row taken.
            QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Down);
            QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Return);
            Settle();
        }
        ASSERT_NE(roundtrip::Look(sheet, col, r).text, before) << "cell " << cellId << " took no step";
    }

    // Rows first..last of the bank's open sheet selected: a click on the
    // first, a shift-click on the last.
    void SelectRows(iuiSh_ChBank& sheet, int first, int last)
    {
        const int top = sheet.LoopStartRow();
        const int col = ColumnOf(sheet, top + first, FrequencyCell());
        Click(sheet, col, top + first);
        if (first != last) {
            Click(sheet, col, top + last, Qt::LeftButton, Qt::ShiftModifier);
            ASSERT_TRUE(sheet.SelectionActive()) << "no run selected";
        }
    }

    static QAction* FindAction(QMenu* menu, const QString& item)
    {
        for (QAction* action : menu->actions()) {
            const QString text = action->text().remove('&');
            if (text == item || (item.endsWith(' ') && text.startsWith(item))) {
                return action;
            }
        }
        return nullptr;
    }

    // The item clicked in the popup menu a right click on row opened.
    void FromPopup(iuiSh_ChBank& sheet, int row, const QString& item)
    {
        const int top = sheet.LoopStartRow();
        const int col = ColumnOf(sheet, top + row, FrequencyCell());
        Click(sheet, col, top + row, Qt::RightButton);
        QMenu* menu = sheet.PopupMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible()) << "no popup menu";
        QAction* action = FindAction(menu, item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        Settle();
    }

    // The item clicked in the menu bar's menu top.
    void FromMenuBar(const QString& top, const QString& item)
    {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QMenuBar* bar = form->menuBar();
        QAction* topAction = nullptr;
        for (QAction* a : bar->actions()) {
            if (a->text().remove('&') == top) {
                topAction = a;
            }
        }
        ASSERT_NE(topAction, nullptr) << top.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(topAction).center());
        Settle();
        QMenu* menu = topAction->menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible()) << top.toStdString() << " did not open";
        QAction* action = FindAction(menu, item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        Settle();
    }

    enum class Via { Popup, EditMenu };

    // Rows first..last of the bank selected (last may lie above first: the
    // selection grows from first) and the command chosen, from the popup
    // menu of row last or from the Edit menu, with the answers given to what
    // it asks.
    void Command(int bank, int first, int last, const QString& item, Via via,
                 std::vector<platform::MsgResult> answers = {})
    {
        LookAtOthers();
        iuiSh_ChBank* sheet = OpenBank(bank);
        ASSERT_NE(sheet, nullptr);
        SelectRows(*sheet, first, last);
        boxes.ClearHistory();
        for (const platform::MsgResult a : answers) {
            boxes.Answer(a);
        }
        if (via == Via::Popup) {
            FromPopup(*sheet, last, item);
        } else {
            FromMenuBar("Edit", item);
        }
        said = StatusLine();
    }

    std::string StatusLine() const { return form->MessagePanel()->text().toStdString(); }
    std::string Message(const char* key) { return Main().Texts().GetMessage(key); }
    // The texts of the boxes shown since the command.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> out;
        for (const auto& shown : boxes.History()) {
            out.push_back(shown.text);
        }
        return out;
    }

    // The banks show what the command should have done, the status line says
    // done (or, for a command that did nothing, does not); then saved and
    // opened again from the menus, every bank shows the same. What the banks
    // show now.
    BanksView Expect(const BanksView& expected, const std::string& what, const char* done,
                     bool refused = false)
    {
        const BanksView now = LookAtBanks();
        ExpectBanks(expected, now, what);
        ExpectOtherSheets(expected, what);
        if (done == nullptr) {
            // A move says nothing.
        } else if (refused) {
            EXPECT_NE(said, Message(done)) << what << ": a command that did nothing says it was done";
        } else {
            EXPECT_EQ(said, Message(done)) << what;
        }
        const bool open = form->Sheet() != nullptr;
        SaveAndReopenFromMenus();
        if (HasFatalFailure()) {
            return now;
        }
        const BanksView reopened = LookAtBanks();
        ExpectBanks(now, reopened, what + ", saved and opened again");
        const roundtrip::Snapshot othersReopened = SnapshotAll(OtherLinks());
        ExpectSame(others, othersReopened, what + ", saved and opened again");
        others = othersReopened;
        // The sheet the tree opened again shows the same.
        if (auto* shown = dynamic_cast<iuiSh_ChBank*>(form->Sheet()); open && shown != nullptr) {
            const BankView seen = LookAt(*shown);
            ExpectBanks({reopened[static_cast<size_t>(shown->Bank())]}, {seen},
                        what + ", the sheet open after the reopen");
        }
        return reopened;
    }

    // File > Save, File > New, and the file chosen again from File's list of
    // recent files.
    void SaveAndReopenFromMenus()
    {
        FromMenuBar("File", "Save");
        ASSERT_FALSE(Main().Document().IsModified()) << "not saved";
        FromMenuBar("File", "New");
        FromMenuBar("File", "1 ");
        ASSERT_EQ(Main().Document().FilePath(), path);
        ASSERT_FALSE(Main().Document().IsModified());
    }

    // The document saved under a name first, as Save As saves it, so that
    // File > Save saves it without asking.
    void Name()
    {
        path = dir.File("channels.zqf");
        ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
        Settle();
    }

    // Channels in use in the first three banks, as a technician makes them:
    // bank 1's own unused priority channel and five after it, four in bank
    // 2 and two in bank 3. In Qros PMR some are Qros channels.
    void MakeChannels()
    {
        const int sizes[] = {5, 4, 2};
        int nth = 0;
        for (int bank = 0; bank < 3; ++bank) {
            iuiSh_ChBank* sheet = OpenBank(bank);
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sizes[bank]; ++i) {
                MakeChannel(*sheet, nth++);
                ASSERT_FALSE(HasFatalFailure());
            }
            // The channels differ in more than their frequencies: each has
            // one of a few cells stepped on (and in Qros PMR every second
            // one is a Qros channel), so rows that move show it in every
            // part of the channel's record.
            const int pmr = Type() == 1;
            const int cells[] = {pmr ? CL_Mch_Nar_Pmr : CL_Mch_Nar, pmr ? CL_Mch_RfPo_Pmr : CL_Mch_RfPo,
                                 pmr ? CL_Mch_Lockout_Pmr : CL_Mch_Lockout};
            const int first = bank == 0 ? 1 : 0;
            for (int row = first; row < sheet->ChannelCount(); ++row) {
                StepOn(*sheet, row, cells[(nth + row) % 3]);
                if (Type() == 2 && (row - first) % 2 == 1) {
                    StepOn(*sheet, row, CL_Mch_Msk_Sig);
                }
                ASSERT_FALSE(HasFatalFailure());
            }
        }
    }

    // Moves the open list's cursor to its row for index and takes it.
    static void Take(cuiFlector& list, int index)
    {
        cuiSheet& sheet = list.Sheet();
        for (int r = 0; r < sheet.RowCount(); ++r) {
            for (int c = 0; c < sheet.ColCount(); ++c) {
                if (sheet.CellAt(c, r).index == index && sheet.IsSelectable(c, r)) {
                    sheet.SetCurrent(c, r);
                    QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
                    Settle();
                    return;
                }
            }
        }
        ADD_FAILURE() << "the list offers no row " << index;
    }

    // Scan list 1 scans, and transmits on a fixed channel: the bank's
    // channel of that row, chosen as a user chooses it from the lists the
    // transmit channel cell opens (the mode, the bank, the channel).
    void TransmitOnFixedChannel(int bank, int row)
    {
        ASSERT_TRUE(ClickTreeNodeByLink(kScanSheet));
        cuiSheet* scan = form->Sheet();
        ASSERT_NE(scan, nullptr);
        int col = -1;
        int r = -1;
        ASSERT_TRUE(Find(*scan, CL_ScanList_ScanType, 0, col, r));
        StepOnCell(*scan, col, r);
        ASSERT_TRUE(Find(*scan, CL_ScanList_TX_CH, 0, col, r));
        Click(*scan, col, r);
        QTest::keyClick(scan->GridControl(), Qt::Key_Return);
        Settle();
        for (const int index : {kFixedChannelMode, bank, row}) {
            auto* list = OpenWindow<cuiFlector>();
            ASSERT_NE(list, nullptr) << "no list for " << index;
            Take(*list, index);
        }
    }
    static constexpr const char* kScanSheet = "[St_Common]GI_Sheet_ScanList";
    static constexpr int kFixedChannelMode = 5;
    // The marks list's row that marks the channel E.
    static constexpr int kEMark = 3;

    // The size of the last bank typed on the bank operation sheet, so that
    // the banks hold total channels; the last bank grows by unused channels.
    BanksView FillBanksTo(int total, const BanksView& before)
    {
        BanksView expected = before;
        const int last = static_cast<int>(before.size()) - 1;
        int others = 0;
        for (int b = 0; b < last; ++b) {
            others += static_cast<int>(before[static_cast<size_t>(b)].rows.size());
        }
        const int size = total - others;
        EXPECT_GE(size, static_cast<int>(before.back().rows.size()));
        LookAtOthers();
        EXPECT_TRUE(ClickTreeNodeByLink("[St_Common]GI_Sheet_BankOperation"));
        cuiSheet* sheet = form->Sheet();
        EXPECT_NE(sheet, nullptr);
        int col = -1;
        int row = -1;
        if (sheet == nullptr || !Find(*sheet, CL_Mch_Bank, last, col, row)) {
            ADD_FAILURE() << "no size cell for bank " << last + 1;
            return expected;
        }
        TypeInto(*sheet, col, row, std::to_string(size));
        const int grown = size - static_cast<int>(before.back().rows.size());
        std::vector<Row>& rows = expected.back().rows;
        Row empty(before.front().rows.front().size());
        for (int i = 0; i < grown; ++i) {
            rows.push_back(empty);
        }
        Renumber(expected, last);
        MoveLeftCount(expected, -grown);
        return expected;
    }

    int columns = 0;
    int numberCol = -1;
    int marksCol = -1;
    std::string path;
    std::string said;             // the status line right after the last command
    roundtrip::Snapshot others;   // what the other sheets showed before it
    std::map<int, std::string> scanList1;  // what cells of scan list 1 show after it, where they follow it
};

// Copy, paste, insert, move, clear and delete, each on a run of rows and
// each followed by a save and an open.
TEST_P(ChannelCommandsRoundTrip, EachCommandOnARunOfRowsDoesWhatItSaysAndTheReopenedDocumentShowsIt)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeChannels();
    ASSERT_FALSE(HasFatalFailure());
    Name();
    BanksView before = LookAtBanks();
    ASSERT_EQ(before[0].rows.size(), 6u);
    ASSERT_EQ(before[1].rows.size(), 4u);
    ASSERT_EQ(before[2].rows.size(), 2u);

    // Bank 1's rows 2-4 copied from the popup menu: nothing changes.
    Command(0, 1, 3, "Copy Channels", Via::Popup);
    const std::vector<Row> clip(before[0].rows.begin() + 1, before[0].rows.begin() + 4);
    before = Expect(before, "copy", "GI_AppMess_S_Copy");

    // Pasted over bank 2's rows 2-4 from the Edit menu, after the question
    // about channels in use.
    Command(1, 1, 1, "Paste Channels", Via::EditMenu);
    EXPECT_EQ(Asked(), std::vector<std::string>{Message("GI_AppMess_Conv_Overwrite")});
    before = Expect(Pasted(before, clip, 1, 1), "paste into bank 2", "GI_AppMess_S_Paste");

    // Pasted at bank 3's last row: only the first row fits.
    Command(2, 1, 1, "Paste Channels", Via::Popup);
    before = Expect(Pasted(before, clip, 2, 1), "paste at bank 3's last row", "GI_AppMess_S_Paste");

    // Two empty channels inserted before bank 2's second row.
    Command(1, 1, 2, "Insert Channel", Via::Popup);
    EXPECT_TRUE(Asked().empty());
    before = Expect(Inserted(before, 1, 1, 2), "insert into bank 2", "GI_AppMess_S_Insert");

    // Bank 2's first two rows moved down, bank 1's rows 4-5 up.
    Command(1, 0, 1, "Move Down", Via::EditMenu);
    before = Expect(Moved(before, 1, 0, 1, +1), "move down in bank 2", nullptr);
    Command(0, 3, 4, "Move Up", Via::Popup);
    before = Expect(Moved(before, 0, 3, 4, -1), "move up in bank 1", nullptr);

    // Bank 1's last two rows cleared, after the question.
    Command(0, 4, 5, "Clear Channels", Via::Popup, {platform::MsgResult::Ok});
    EXPECT_EQ(Asked(), std::vector<std::string>{Message("GI_AppMess_Conv_Clear")});
    before = Expect(Cleared(before, 0, 4, 5), "clear in bank 1", "GI_AppMess_S_Clear");

    // Bank 2's rows 3-5 deleted from the Edit menu, after the question.
    Command(1, 2, 4, "Delete Channels", Via::EditMenu, {platform::MsgResult::Ok});
    EXPECT_EQ(Asked(), std::vector<std::string>{Message("GI_AppMess_Conv_Delete")});
    before = Expect(Deleted(before, 1, 2, 4), "delete in bank 2", "GI_AppMess_S_Delete");

    // Every channel of bank 3 deleted with the keys: the first row clicked,
    // Shift+Down, Ctrl+Del.
    LookAtOthers();
    iuiSh_ChBank* bank3 = OpenBank(2);
    ASSERT_NE(bank3, nullptr);
    SelectRows(*bank3, 0, 0);
    QTest::keyClick(bank3->GridControl(), Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(bank3->SelectionActive());
    boxes.Answer(platform::MsgResult::Ok);
    QTest::keyClick(bank3->GridControl(), Qt::Key_Delete, Qt::ControlModifier);
    Settle();
    said = StatusLine();
    before = Expect(Deleted(before, 2, 0, 1), "delete of all of bank 3 with the keys", "GI_AppMess_S_Delete");

    // An empty channel inserted at an empty bank's only row, the new-channel
    // row of bank 4.
    Command(3, 0, 0, "Insert Channel", Via::Popup);
    before = Expect(Inserted(before, 3, 0, 1), "insert into an empty bank", "GI_AppMess_S_Insert");
}

// Bank 1's own channel carries the priority marks A and B: they go with it
// when channels are inserted before it and when it moves, and stay on their
// row when another channel is pasted over it.
TEST_P(ChannelCommandsRoundTrip, ThePriorityMarksGoWithTheirChannelAndStayWhereAChannelIsPastedOverIt)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeChannels();
    ASSERT_FALSE(HasFatalFailure());
    Name();
    BanksView before = LookAtBanks();
    // The digital PMR446 radio keeps priority channels of its own: its mark
    // cell shows none, wherever the channel goes.
    const std::string marks = before[0].rows[0][static_cast<size_t>(marksCol)];
    ASSERT_EQ(marks, Type() == 3 ? "" : "AB");

    Command(0, 0, 1, "Insert Channel", Via::Popup);
    before = Expect(Inserted(before, 0, 0, 2), "insert of two before the priority channel", "GI_AppMess_S_Insert");
    EXPECT_EQ(before[0].rows[2][static_cast<size_t>(marksCol)], marks);
    Command(0, 2, 3, "Move Down", Via::EditMenu);
    before = Expect(Moved(before, 0, 2, 3, +1), "move down of the priority channel and the next", nullptr);
    Command(0, 1, 3, "Move Up", Via::Popup);
    before = Expect(Moved(before, 0, 1, 3, -1), "move up of a run ending in the priority channel", nullptr);
    EXPECT_EQ(before[0].rows[2][static_cast<size_t>(marksCol)], marks);

    Command(1, 0, 1, "Copy Channels", Via::EditMenu);
    const std::vector<Row> clip(before[1].rows.begin(), before[1].rows.begin() + 2);
    Command(0, 2, 2, "Paste Channels", Via::Popup, {platform::MsgResult::Ok});
    before = Expect(Pasted(before, clip, 0, 2), "paste over the priority channel", "GI_AppMess_S_Paste");
    EXPECT_EQ(before[0].rows[2][static_cast<size_t>(marksCol)], marks);

    if (Type() == 3) {
        // There bank 1's own channel is deleted like any other.
        Command(0, 1, 2, "Delete Channels", Via::Popup, {platform::MsgResult::Ok});
        before = Expect(Deleted(before, 0, 1, 2), "delete of the priority channel", "GI_AppMess_S_Delete");
    }
}

// The E mark names one channel: it goes with its channel when the channel
// moves or channels are inserted elsewhere, and a delete of its channel takes
// the mark off, so that no other channel takes it over.
TEST_P(ChannelCommandsRoundTrip, TheEMarkGoesWithItsChannelAndADeleteOfItsChannelTakesItOff)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeChannels();
    ASSERT_FALSE(HasFatalFailure());
    // Bank 2's second channel marked E from its marks cell's list.
    iuiSh_ChBank* bank2 = OpenBank(1);
    ASSERT_NE(bank2, nullptr);
    const int row = bank2->LoopStartRow() + 1;
    Click(*bank2, marksCol, row);
    QTest::keyClick(bank2->GridControl(), Qt::Key_Return);
    Settle();
    auto* marks = OpenWindow<cuiFlector>();
    ASSERT_NE(marks, nullptr) << "Enter opens the marks list";
    Take(*marks, kEMark);
    Name();
    BanksView before = LookAtBanks();
    const auto marked = [this](const BanksView& view) {
        std::vector<std::string> rows;
        for (size_t b = 0; b < view.size(); ++b) {
            for (size_t r = 0; r < view[b].rows.size(); ++r) {
                if (view[b].rows[r][static_cast<size_t>(marksCol)].find('E') != std::string::npos) {
                    rows.push_back(RowNumber(static_cast<int>(b), static_cast<int>(r)));
                }
            }
        }
        return rows;
    };
    ASSERT_EQ(marked(before), std::vector<std::string>{RowNumber(1, 1)});

    Command(1, 0, 1, "Move Down", Via::Popup);
    before = Expect(Moved(before, 1, 0, 1, +1), "move down of a run holding the E mark", nullptr);
    EXPECT_EQ(marked(before), std::vector<std::string>{RowNumber(1, 2)});
    Command(0, 2, 3, "Insert Channel", Via::EditMenu);
    before = Expect(Inserted(before, 0, 2, 2), "insert into bank 1", "GI_AppMess_S_Insert");
    EXPECT_EQ(marked(before), std::vector<std::string>{RowNumber(1, 2)});

    Command(1, 2, 3, "Delete Channels", Via::Popup, {platform::MsgResult::Ok});
    before = Expect(Deleted(before, 1, 2, 3), "delete of the E-marked channel", "GI_AppMess_S_Delete");
    EXPECT_TRUE(marked(before).empty()) << "another channel took the E mark over";
}

// A scan list's fixed channel is a channel, not a place in the memory: it
// follows its channel when channels are inserted before it, in its bank or
// another, and when it moves; a paste or a clear over it keeps it; when its
// channel is deleted the scan list goes back to the selected channel.
TEST_P(ChannelCommandsRoundTrip, AScanListsFixedChannelFollowsItsChannelThroughTheCommands)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeChannels();
    ASSERT_FALSE(HasFatalFailure());
    TransmitOnFixedChannel(1, 2);
    ASSERT_FALSE(HasFatalFailure());
    Name();
    BanksView before = LookAtBanks();
    int col = -1;
    int row = -1;
    ASSERT_TRUE(Find(*form->Sheet(), CL_ScanList_TX_CH, 0, col, row));
    ASSERT_EQ(roundtrip::Look(*form->Sheet(), col, row).text, "2-3 ch");
    const auto follows = [this](const std::string& shown) { scanList1[CL_ScanList_TX_CH] = shown; };

    follows("2-5 ch");
    Command(1, 1, 2, "Insert Channel", Via::Popup);
    before = Expect(Inserted(before, 1, 1, 2), "insert of two before it", "GI_AppMess_S_Insert");
    Command(0, 1, 2, "Insert Channel", Via::EditMenu);
    before = Expect(Inserted(before, 0, 1, 2), "insert of two into bank 1", "GI_AppMess_S_Insert");
    follows("2-4 ch");
    Command(1, 3, 4, "Move Up", Via::Popup);
    before = Expect(Moved(before, 1, 3, 4, -1), "move up of a run ending in it", nullptr);
    follows("2-5 ch");
    Command(1, 1, 3, "Move Down", Via::EditMenu);
    before = Expect(Moved(before, 1, 1, 3, +1), "move down of a run holding it", nullptr);
    Command(0, 2, 3, "Delete Channels", Via::Popup, {platform::MsgResult::Ok});
    before = Expect(Deleted(before, 0, 2, 3), "delete in bank 1", "GI_AppMess_S_Delete");
    Command(2, 0, 1, "Copy Channels", Via::Popup);
    const std::vector<Row> clip(before[2].rows.begin(), before[2].rows.begin() + 2);
    Command(1, 4, 4, "Paste Channels", Via::EditMenu, {platform::MsgResult::Ok});
    before = Expect(Pasted(before, clip, 1, 4), "paste over it", "GI_AppMess_S_Paste");
    Command(1, 3, 4, "Clear Channels", Via::Popup, {platform::MsgResult::Ok});
    before = Expect(Cleared(before, 1, 3, 4), "clear of it", "GI_AppMess_S_Clear");
    // Back on the selected channel, the scan list has no talk-back to the
    // fixed channel.
    follows("Selected channel");
    scanList1[CL_ScanList_TX_TalkBack] = "----";
    Command(1, 4, 5, "Delete Channels", Via::Popup, {platform::MsgResult::Ok});
    before = Expect(Deleted(before, 1, 4, 5), "delete of it", "GI_AppMess_S_Delete");
}

// A command the user cancels, a move the run's edge forbids, a delete
// refused because the run holds a priority channel and an insert into full
// banks change nothing, and the status line does not say they were done; an
// insert that finds room for only some of its channels inserts those.
TEST_P(ChannelCommandsRoundTrip, RefusedAndCancelledCommandsChangeNothingAndDoNotSayTheyWereDone)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    MakeChannels();
    ASSERT_FALSE(HasFatalFailure());
    Name();
    BanksView before = LookAtBanks();
    const platform::MsgResult cancel = platform::MsgResult::Cancel;

    // Cancelled at the question: a delete, a clear, a paste over channels in use.
    Command(1, 1, 3, "Delete Channels", Via::Popup, {cancel});
    EXPECT_EQ(Asked(), std::vector<std::string>{Message("GI_AppMess_Conv_Delete")});
    before = Expect(before, "delete cancelled", "GI_AppMess_S_Delete", true);
    Command(1, 0, 2, "Clear Channels", Via::EditMenu, {cancel});
    EXPECT_EQ(Asked(), std::vector<std::string>{Message("GI_AppMess_Conv_Clear")});
    before = Expect(before, "clear cancelled", "GI_AppMess_S_Clear", true);
    Command(0, 1, 2, "Copy Channels", Via::Popup);
    before = Expect(before, "copy", "GI_AppMess_S_Copy");
    Command(2, 0, 0, "Paste Channels", Via::Popup, {cancel});
    EXPECT_EQ(Asked(), std::vector<std::string>{Message("GI_AppMess_Conv_Overwrite")});
    before = Expect(before, "paste cancelled", "GI_AppMess_S_Paste", true);

    // A move the run's edge forbids, offered for the row clicked (the run's
    // second row may move up, its last but one down): nothing moves.
    Command(1, 0, 2, "Move Up", Via::Popup);
    before = Expect(before, "move up of a run from the bank's first row", nullptr);
    Command(1, 3, 1, "Move Down", Via::Popup);
    before = Expect(before, "move down of a run to the bank's last row", nullptr);

    // A run that holds bank 1's priority channel is not deleted (the digital
    // PMR446 radio keeps no priority channel of the user's).
    if (Type() != 3) {
        Command(0, 0, 2, "Delete Channels", Via::EditMenu);
        EXPECT_EQ(Asked(), (std::vector<std::string>{Message("GI_AppMess_Conv_Delete"),
                                                     Message("GI_AppMess_ChErr_DelPrio")}));
        before = Expect(before, "delete of a priority channel", "GI_AppMess_S_Delete", true);
    }

    // Room for one channel more: an insert of two inserts one and says there
    // is no room for the other.
    before = Expect(FillBanksTo(kChannelCount - 1, before), "the last bank grown on the bank operation sheet",
                    nullptr);
    Command(2, 0, 1, "Insert Channel", Via::Popup);
    EXPECT_EQ(Asked(), std::vector<std::string>{Message("GI_AppMess_ChErr_Overflow")});
    before = Expect(Inserted(before, 2, 0, 1), "insert of two with room for one", "GI_AppMess_S_Insert");

    // No room at all: nothing is inserted.
    Command(1, 1, 1, "Insert Channel", Via::EditMenu);
    EXPECT_EQ(Asked(), std::vector<std::string>{Message("GI_AppMess_ChErr_Overflow")});
    before = Expect(before, "insert into full banks", "GI_AppMess_S_Insert", true);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ChannelCommandsRoundTrip, ::testing::ValuesIn(roundtrip::kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return roundtrip::ModeName(info.param); });

}  // namespace
