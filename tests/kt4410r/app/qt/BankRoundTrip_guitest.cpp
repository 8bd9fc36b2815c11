// Every channel value a user sets on a bank sheet comes back from a save and
// an open, and from the radio, and changes no other value on any sheet.
//
// For each model type (and the maker mode) a document is made as a user
// makes one: frequencies typed into the new-channel rows of the first, the
// second and the last bank, and in the Qros type every second channel of a
// bank switched to Qros signalling (its marked cells set to values the radio
// takes), so that conventional and Qros channels sit side by side. Then each
// of those banks' sheets is taken round: every channel cell the sheet lets
// the user edit is set to another value (left to right, from a column that
// turns with the channel, round to the one before it), which value turning
// with the channel and the column so that each cell of the layout gets each
// kind over the banks' channels: the next list row or number, a typed value in range, the
// top end of its range (the last list row, a typed value past the top) and
// the bottom end (the first list row, a typed value below the bottom). A
// cell the sheet shows disabled, greyed out or not selectable is left alone.
// After the sheet every cell of every offered sheet is compared with what it
// showed before: only the edited cells and their declared followers may
// differ. Then the document is saved and opened again, and every sheet must
// show exactly what it showed before the save. A sample of each bank goes to
// the simulated radio and comes back with Clone Read.
#include "RoundTripMainForm.h"
#include "app/FileResult.h"
#include "app/qt/iuiSh_ChBank.h"
#include "core/cmcCellCapsule.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace roundtrip;

// Channels made in each bank taken round.
constexpr int kChannelsPerBank = 4;

// Frequencies typed into the new-channel rows, the first one the bank takes
// without an error mark; each channel starts at another one, so that the
// banks hold different channels (in the digital PMR446 type analogue and
// digital ones).
const std::vector<std::string> kFrequencies = {"446.00625", "146.0125", "446.103125", "450.0125",
                                                "446.05625", "155.5",    "446.178125", "160.2"};

// The columns a channel row's cells are set from: every eighth of the row.
constexpr int kFirstColumns = 8;

// The kind of value a cell is set to.
enum class Value { Next, Typed, TopEnd, BottomEnd };
constexpr int kValueKinds = 4;

// Texts typed to reach an end of a cell's range: far past it, so that the
// cell takes its end.
const std::vector<std::string> kPastTheTop = {"99999999", "9999", "999"};
const std::vector<std::string> kBelowTheBottom = {"0", "00.0", "1"};

class BankRoundTrip : public RoundTripMainForm {
protected:
    // The channel rows whose edits began, and the cells they offered then.
    std::set<std::pair<const cuiSheet*, int>> rowsSeen_;
    std::set<int> offeredAtRowStart_;

    // The banks taken round: the first, the second and the last.
    std::vector<std::string> BanksTakenRound() const
    {
        const std::vector<std::string> banks = BankLinks();
        if (banks.size() < 3) {
            return banks;
        }
        return {banks[0], banks[1], banks.back()};
    }

    iuiSh_ChBank* OpenBank(const std::string& link)
    {
        Main().OpenSheet(link);
        Settle();
        auto* sheet = dynamic_cast<iuiSh_ChBank*>(form->Sheet());
        EXPECT_NE(sheet, nullptr) << link;
        return sheet;
    }

    // The column of the row's cell of one of the ids, or -1.
    static int ColumnOfAny(cuiSheet& sheet, int row, std::initializer_list<int> ids)
    {
        for (const int id : ids) {
            const int col = ColumnOf(sheet, row, id);
            if (col >= 0) {
                return col;
            }
        }
        return -1;
    }

    // ---- the document ----

    // The channels made as a user makes them: a frequency typed into the
    // new-channel row of each bank taken round until it holds
    // kChannelsPerBank; in the Qros type every second channel of each bank
    // switched to Qros signalling. Saved and opened again.
    void FillBanks()
    {
        const std::vector<std::string> banks = BanksTakenRound();
        ASSERT_EQ(banks.size(), 3u) << "fewer than three banks offered";
        int made = 0;
        for (const std::string& link : banks) {
            SCOPED_TRACE(link);
            iuiSh_ChBank* sheet = OpenBank(link);
            ASSERT_NE(sheet, nullptr);
            while (sheet->ChannelCount() < kChannelsPerBank) {
                const int row = sheet->NewChannelRow();
                ASSERT_GE(row, 0);
                const int col = ColumnOfAny(*sheet, row, {CL_Mch_FreqR, CL_Mch_FreqR_Pmr});
                ASSERT_GE(col, 0);
                ASSERT_TRUE(Editable(*sheet, col, row)) << "the new-channel row takes no frequency";
                const int count = sheet->ChannelCount();
                for (size_t i = 0; i < kFrequencies.size() && sheet->ChannelCount() == count; ++i) {
                    const std::string& text = kFrequencies[(static_cast<size_t>(made) + i) % kFrequencies.size()];
                    sheet->SetCurrent(col, row);
                    sheet->SendCommand(col, row, 0, 0, &text);
                    QApplication::processEvents();
                    if (sheet->ChannelCount() != count && Look(*sheet, col, row).mark == kErrorMark) {
                        // Taken with an error: the channel stays, another
                        // frequency goes over it.
                        const std::string& next = kFrequencies[(static_cast<size_t>(made) + i + 1) % kFrequencies.size()];
                        sheet->SendCommand(col, row, 0, 0, &next);
                        QApplication::processEvents();
                    }
                }
                ASSERT_EQ(sheet->ChannelCount(), count + 1) << "the bank takes none of the frequencies typed";
                ++made;
            }
            for (int rank = 1; rank < kChannelsPerBank && Main().ModelType() == 2; rank += 2) {
                MakeQros(*sheet, sheet->LoopStartRow() + rank);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
        SaveAndOpen(dir.File("banks.zqf"));
    }

    // The channel of the row switched to Qros signalling, as a user does:
    // its signalling cell stepped on until the row's Qros codes take input;
    // then every marked cell of the row stepped on until it shows no error.
    void MakeQros(cuiSheet& sheet, int row)
    {
        const int signalling = ColumnOf(sheet, row, CL_Mch_Msk_Sig);
        const int code = ColumnOf(sheet, row, CL_Mch_Msk_Rpt);
        ASSERT_GE(signalling, 0);
        ASSERT_GE(code, 0);
        ASSERT_FALSE(Editable(sheet, code, row)) << "a channel made new is not a Qros channel";
        for (int i = 0; i < 8 && !Editable(sheet, code, row); ++i) {
            sheet.SetCurrent(signalling, row);
            sheet.SendCommand(signalling, row, cmcCellCapsule::kStepOn);
            QApplication::processEvents();
        }
        ASSERT_TRUE(Editable(sheet, code, row)) << "no signalling value makes a Qros channel";
        ClearErrorMarks(sheet, row);
    }

    // Every cell of the row that shows an error mark stepped on until it
    // shows none, as a user puts right what the sheet marks.
    void ClearErrorMarks(cuiSheet& sheet, int row)
    {
        for (int col = 0; col < sheet.ColCount(); ++col) {
            for (int i = 0; i < 16 && Look(sheet, col, row).mark == kErrorMark && Editable(sheet, col, row); ++i) {
                sheet.SetCurrent(col, row);
                sheet.SendCommand(col, row, cmcCellCapsule::kStepOn);
                QApplication::processEvents();
            }
            ASSERT_NE(Look(sheet, col, row).mark, kErrorMark) << Describe({"", col, row}, Look(sheet, col, row));
        }
    }

    // ---- setting a cell ----

    // The column a channel row's cells are set from, left to right and round
    // to the one before. A cell that decides whether others apply (the
    // decode switch the receive codes, the call signalling and the data
    // system the log, the Qros signalling the codes) stands beside them on
    // the sheet: set after the switch they are set in what it made of the
    // channel, set before it while they still apply. The first column
    // moves on by an eighth of the row from one channel to the next, and by
    // three from one bank to the next, so that the banks' channels start at
    // each eighth and each cell comes both before and after its switches,
    // on conventional and on Qros channels.
    static int FirstColumn(cuiSheet& sheet, int row)
    {
        auto* bank = dynamic_cast<iuiSh_ChBank*>(&sheet);
        if (bank == nullptr || row < bank->LoopStartRow() || row >= bank->NewChannelRow()) {
            return 0;
        }
        const int turn = (bank->Bank() * 3 + row - bank->LoopStartRow()) % kFirstColumns;
        return turn * sheet.ColCount() / kFirstColumns;
    }

    // The kind of value the cell at col, row is set to.
    static Value KindAt(int col, int row) { return static_cast<Value>((col + row) % kValueKinds); }

    // The cell set as KindAt says; a cell that has no such value (a list
    // has no typed value, a frequency no typed end, a bit field no end) is
    // set to the next one instead.
    std::optional<std::string> SetCell(cuiSheet& sheet, int col, int row)
    {
        if (rowsSeen_.insert({&sheet, row}).second) {
            for (int c = 0; c < sheet.ColCount(); ++c) {
                if (Editable(sheet, c, row)) {
                    offeredAtRowStart_.insert(sheet.CellAt(c, row).cellId);
                }
            }
        }
        const Shown before = Look(sheet, col, row);
        bool set = false;
        switch (KindAt(col, row)) {
        case Value::Next:
            break;
        case Value::Typed:
            set = TypeOneOf(sheet, col, row, before, Candidates(before.text));
            break;
        case Value::TopEnd:
            set = ToAnEnd(sheet, col, row, before, true);
            break;
        case Value::BottomEnd:
            set = ToAnEnd(sheet, col, row, before, false);
            break;
        }
        return set ? std::nullopt : EditCell(sheet, col, row);
    }

    // Steps the list's cursor with forward while where grows; the step
    // that lowers it (the cursor came round) taken back with back.
    static void ToTheEnd(cuiSheet& list, Qt::Key forward, Qt::Key back, const std::function<int()>& where)
    {
        for (int i = 0; i < 512; ++i) {
            const int was = where();
            QTest::keyClick(list.GridControl(), forward);
            if (where() <= was) {
                if (where() < was) {
                    QTest::keyClick(list.GridControl(), back);
                }
                return;
            }
        }
    }

    // The cell set to an end of its range: in its drop-down list the last
    // (or first) row, else a number typed past it.
    bool ToAnEnd(cuiSheet& sheet, int col, int row, const Shown& before, bool top)
    {
        sheet.SetCurrent(col, row);
        sheet.SendCommand(col, row, cmcCellCapsule::kExecute);
        QApplication::processEvents();
        if (auto* list = qobject_cast<cuiFlector*>(OpenedWindow())) {
            // The list's keys wrap round: each goes on until the next step
            // would come back round, to the last (or first) row, then the
            // last (or first) cell of that row.
            cuiSheet& rows = list->Sheet();
            ToTheEnd(rows, top ? Qt::Key_Down : Qt::Key_Up, top ? Qt::Key_Up : Qt::Key_Down, [&rows, top] {
                return top ? rows.CursorRow() : -rows.CursorRow();
            });
            const int endRow = rows.CursorRow();
            ToTheEnd(rows, top ? Qt::Key_Right : Qt::Key_Left, top ? Qt::Key_Left : Qt::Key_Right,
                     [&rows, top, endRow] {
                         return rows.CursorRow() != endRow ? -1000 : top ? rows.CursorCol() : -rows.CursorCol();
                     });
            QWidget* grid = rows.GridControl();
            QTest::keyClick(grid, Qt::Key_Return);
            QTest::qWait(5);
            CloseOpenedWindows();
            const Shown now = Look(sheet, col, row);
            return now.text != before.text && now.mark != kErrorMark;
        }
        CloseOpenedWindows();
        const bool editor = sheet.Editor() != nullptr && sheet.Editor()->isVisible();
        if (editor) {
            CancelEditor(sheet);
        }
        if (!Changed(sheet, col, row, before)) {
            return editor && TypeOneOf(sheet, col, row, before, top ? kPastTheTop : kBelowTheBottom);
        }
        return false;
    }

    // ---- the round trip ----

    // The cells offered for editing on some channel in use of the bank's
    // sheet as it opens (a channel not in use takes only its frequency).
    std::set<int> OfferedChannelCells(const std::string& link)
    {
        std::set<int> offered;
        iuiSh_ChBank* sheet = OpenBank(link);
        if (sheet == nullptr) {
            return offered;
        }
        for (int row = sheet->LoopStartRow(); row < sheet->NewChannelRow(); ++row) {
            const int frequency = ColumnOfAny(*sheet, row, {CL_Mch_FreqR, CL_Mch_FreqR_Pmr});
            if (frequency < 0 || Look(*sheet, frequency, row).text.empty()) {
                continue;
            }
            for (int col = 0; col < sheet->ColCount(); ++col) {
                if (Editable(*sheet, col, row)) {
                    offered.insert(sheet->CellAt(col, row).cellId);
                }
            }
        }
        return offered;
    }

    // Every channel cell of each bank taken round edited, the document
    // saved and opened again, every offered sheet compared. Each cell
    // offered for editing on the sheet as it opened is set on some channel.
    void RoundTripOfBanks()
    {
        std::string previous = dir.File("banks.zqf");
        Snapshot before = SnapshotAll(OfferedSheetLinks());
        std::set<int> offered;
        std::set<int> setCells;
        int bank = 0;
        for (const std::string& link : BanksTakenRound()) {
            SCOPED_TRACE(link);
            offered.merge(OfferedChannelCells(link));
            const std::map<Place, Shown> set =
                EditSaveAndOpen(link, before, previous, dir.File("bank" + std::to_string(++bank) + ".zqf"),
                                {[this](cuiSheet& sheet, int col, int row) { return SetCell(sheet, col, row); },
                                 [](cuiSheet& sheet, int row) { return FirstColumn(sheet, row); }});
            if (HasFatalFailure()) {
                return;
            }
            for (const auto& [place, shown] : set) {
                setCells.insert(shown.cellId);
            }
            EXPECT_GT(set.size(), static_cast<size_t>(kChannelsPerBank * 20));
        }
        // A cell an edit of its own channel greyed before its turn (the log
        // once the call signalling is on) could not be set there; any other
        // cell the sheet offered must have been.
        for (const int id : offered) {
            EXPECT_TRUE(setCells.count(id) != 0 || offeredAtRowStart_.count(id) != 0)
                << CellNameOf(id) << " is offered for editing on a bank's sheet as it opens, but was set on no "
                << "channel: no channel offered it when its edits began";
        }
    }
};

class BankRoundTripIn : public BankRoundTrip, public ::testing::WithParamInterface<Mode> {};

TEST_P(BankRoundTripIn, EveryEditableChannelCellKeepsItsValueThroughSaveAndOpenAndChangesNoOtherCell)
{
    StartAs(GetParam().modelType, GetParam().maker);
    FillBanks();
    if (HasFatalFailure()) {
        return;
    }
    RoundTripOfBanks();
}

TEST_P(BankRoundTripIn, AValueFromEachBankComesBackFromTheRadio)
{
    StartAs(GetParam().modelType, GetParam().maker);
    FillBanks();
    if (HasFatalFailure()) {
        return;
    }
    AttachRadio(0);

    // A channel of each bank set as the round trip sets it, the marks
    // the radio refuses put right.
    int edited = 0;
    for (const std::string& link : BanksTakenRound()) {
        SCOPED_TRACE(link);
        iuiSh_ChBank* sheet = OpenBank(link);
        ASSERT_NE(sheet, nullptr);
        const int row = sheet->LoopStartRow() + 1;
        for (int col = 0; col < sheet->ColCount(); ++col) {
            if (Editable(*sheet, col, row)) {
                const Shown was = Look(*sheet, col, row);
                const std::optional<std::string> failed = SetCell(*sheet, col, row);
                edited += !failed && !(Look(*sheet, col, row) == was) ? 1 : 0;
            }
        }
        ClearErrorMarks(*sheet, row);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(edited, 3 * 20);
    ExpectSameThroughTheRadio();
}

// A cell greyed while its value does not apply reads in its own colour
// again once it applies, without the sheet being opened again: switching a
// channel to Qros signalling offers its Qros codes, switching it back its
// conventional codes; allowing transmission again offers the transmit
// frequency.
TEST_F(BankRoundTrip, ACellGreyedWhileItDidNotApplyIsOfferedAgainOnceItApplies)
{
    StartAs(2, false);
    iuiSh_ChBank* sheet = OpenBank(BankLinks().at(0));
    ASSERT_NE(sheet, nullptr);
    const int row = sheet->LoopStartRow();
    const int signalling = ColumnOf(*sheet, row, CL_Mch_Msk_Sig);
    const int qrosCode = ColumnOf(*sheet, row, CL_Mch_Msk_Rpt);
    const int position = ColumnOf(*sheet, row, CL_Mch_Pos_Pmr);
    const int transmitOnly = ColumnOf(*sheet, row, CL_Mch_TxInh);
    const int transmit = ColumnOf(*sheet, row, CL_Mch_FreqT);
    ASSERT_GE(signalling, 0);
    ASSERT_GE(qrosCode, 0);
    ASSERT_GE(position, 0);
    ASSERT_GE(transmitOnly, 0);
    ASSERT_GE(transmit, 0);
    const std::string frequency = "446.00625";
    const int rx = ColumnOf(*sheet, row, CL_Mch_FreqR);
    sheet->SetCurrent(rx, row);
    sheet->SendCommand(rx, row, 0, 0, &frequency);
    QApplication::processEvents();

    const auto step = [&](int col) {
        sheet->SetCurrent(col, row);
        sheet->SendCommand(col, row, cmcCellCapsule::kStepOn);
        QApplication::processEvents();
    };
    ASSERT_TRUE(Editable(*sheet, position, row)) << "a conventional channel offers its position";
    ASSERT_FALSE(Editable(*sheet, qrosCode, row)) << "a conventional channel has no Qros codes";
    step(signalling);
    EXPECT_TRUE(Editable(*sheet, qrosCode, row)) << "the Qros channel's repeater code is not offered";
    EXPECT_FALSE(Editable(*sheet, position, row));
    step(signalling);
    EXPECT_TRUE(Editable(*sheet, position, row)) << "the conventional channel's position is not offered";
    EXPECT_FALSE(Editable(*sheet, qrosCode, row));

    ASSERT_TRUE(Editable(*sheet, transmit, row));
    step(transmitOnly);
    EXPECT_FALSE(Editable(*sheet, transmit, row)) << "a receive-only channel greys its transmit frequency";
    step(transmitOnly);
    EXPECT_TRUE(Editable(*sheet, transmit, row)) << "the transmit frequency is not offered again";
}

INSTANTIATE_TEST_SUITE_P(Shipped, BankRoundTripIn, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return ModeName(info.param); });

}  // namespace
