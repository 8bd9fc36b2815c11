// The bank sheets used as a technician uses them, in the main form built as
// the program builds it: a bank opened from the tree, a frequency typed into
// its new-channel row, channels copied, pasted, inserted and deleted through
// the sheet's popup menu and the Edit menu, a bank resized on the bank
// operation sheet.
#include "MainFormFixture.h"
#include "app/indRadioLayout.h"
#include "app/qt/iuiSh_ChBank.h"
#include "app/qt/iuiSh_Mch.h"
#include "core/cmcEeprom.h"
#include "core/cmcEvMan.h"
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "model/datCh.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/PlaceBelowCell.h"
#include "ui/qt/cuiSheet.h"

#include <QLabel>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const char* const kModelWords[] = {"Lmr", "Pmr", "PmrB", "DPmr446"};

class BankSheets : public MainFormFixture, public testing::WithParamInterface<int> {
protected:
    int Type() const { return GetParam(); }
    cmcEeprom& Image() { return context->Main().Working(); }
    int Kind() const { return ChannelKindOf(Type()); }
    int RxCell() const { return Type() == 1 ? CL_Mch_FreqR_Pmr : CL_Mch_FreqR; }
    int TxCell() const { return Type() == 1 ? CL_Mch_FreqT_Pmr : CL_Mch_FreqT; }
    int FirstCell() const { return Type() == 1 ? CL_Mch_Atr_Pmr : CL_Mch_Atr; }

    datCh Channel(int index)
    {
        datCh ch(&Image());
        ch.Read(Kind(), index);
        return ch;
    }

    // The bank's node clicked in the tree; the bank sheet that opened.
    iuiSh_ChBank* OpenBank(int bank)
    {
        const std::string suffix = ",Bank " + std::to_string(bank);
        for (QTreeWidgetItem* node : TreeNodes()) {
            const std::string link = NodeLink(node);
            if (link.starts_with("[St_ChBank]") && link.ends_with(suffix)) {
                ClickTreeNode(node);
                auto* sheet = dynamic_cast<iuiSh_ChBank*>(form->Sheet());
                EXPECT_NE(sheet, nullptr) << link;
                if (sheet != nullptr) {
                    EXPECT_EQ(sheet->LayoutName(), std::string("GI_Sheet_Mch_") + kModelWords[Type()]);
                    EXPECT_EQ(sheet->Bank(), bank);
                }
                return sheet;
            }
        }
        ADD_FAILURE() << "no node for bank " << bank;
        return nullptr;
    }

    // Types into the cell as a user does: the first key opens the cell's
    // editor (or, for a PMR446 frequency, its list, where Enter takes the
    // row shown), the rest goes into the editor, Enter commits.
    void TypeInto(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        Click(sheet, col, row);
        QTest::keyClick(sheet.GridControl(), text[0]);
        Settle();
        if (auto* list = OpenWindow<cuiFlector>()) {
            QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Return);
            Settle();
            return;
        }
        if (sheet.Editor() != nullptr && sheet.Editor()->isVisible()) {
            QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
            QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        }
        Settle();
    }

    // The popup item clicked, after a right click on the cell.
    void PopupCommand(cuiSheet& sheet, int col, int row, const QString& item)
    {
        Click(sheet, col, row);
        PopupOnSelection(sheet, col, row, item);
    }

    // Rows first..last selected as a user selects them: a click on the first,
    // then Shift+Down to the last.
    void SelectRows(cuiSheet& sheet, int col, int first, int last)
    {
        Click(sheet, col, first);
        for (int row = first; row < last; ++row) {
            QTest::keyClick(sheet.GridControl(), Qt::Key_Down, Qt::ShiftModifier);
        }
        Settle();
        ASSERT_EQ(sheet.CursorRow(), last);
        ASSERT_EQ(sheet.SelectionActive(), last > first);
    }
    // The popup item clicked after a right click on row, which the selection
    // (if any) holds.
    void PopupOnSelection(cuiSheet& sheet, int col, int row, const QString& item)
    {
        Click(sheet, col, row, Qt::RightButton);
        QMenu* menu = sheet.PopupMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible()) << "no popup menu on the cell";
        QAction* action = FindAction(menu, item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        Settle();
    }

    static QAction* FindAction(QMenu* menu, const QString& item)
    {
        for (QAction* action : menu->actions()) {
            if (action->text().remove('&') == item) {
                return action;
            }
        }
        return nullptr;
    }
    QMenu* EditMenu() const
    {
        for (QAction* top : form->menuBar()->actions()) {
            if (top->text().remove('&') == "Edit") {
                return top->menu();
            }
        }
        return nullptr;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& shown : boxes.History()) {
            out.push_back(shown.text);
        }
        return out;
    }
};

TEST_P(BankSheets, ChannelsAreMadeCopiedInsertedAndDeletedThroughTheSheets)
{
    ShowModel(Type());
    ASSERT_EQ(BankSize(Image(), 0), 1) << "a new document: one channel in bank 1";

    // A receive frequency typed into bank 3's new-channel row.
    iuiSh_ChBank* bank3 = OpenBank(2);
    ASSERT_NE(bank3, nullptr);
    const int top = bank3->LoopStartRow();
    const int rx = ColumnOf(*bank3, top, RxCell());
    ASSERT_GE(rx, 0);
    const cmcEeprom before = Image();
    TypeInto(*bank3, rx, top, "145.5");
    ASSERT_EQ(BankSize(Image(), 2), 1);
    EXPECT_EQ(BankSize(Image(), 0), 1);
    EXPECT_EQ(BankSize(Image(), 1), 0);
    const int made = BankFirstChannel(Image(), 2);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Channel(made).used);
    if (Type() != 3) {
        EXPECT_EQ(Channel(made).rxFreq, 145500000u);
    }
    const uint32_t madeFreq = Channel(made).rxFreq;
    EXPECT_TRUE(std::equal(Image().Data() + 32640, Image().Data() + 32640 + 22, before.Data() + 32640))
        << "bank 1's channel is unchanged";
    EXPECT_EQ(bank3->RowCount(), top + 2) << "the sheet shows the channel and a new row";

    // Copy it and paste it over bank 1's channel through the popup menus.
    PopupCommand(*bank3, rx, top, "Copy Channels");
    iuiSh_ChBank* bank1 = OpenBank(0);
    ASSERT_NE(bank1, nullptr);
    PopupCommand(*bank1, rx, top, "Paste Channels");
    EXPECT_EQ(Channel(0).rxFreq, madeFreq);
    EXPECT_EQ(BankSize(Image(), 0), 1);

    // Insert a channel before it, and delete the inserted one again.
    PopupCommand(*bank1, rx, top, "Insert Channel");
    EXPECT_EQ(BankSize(Image(), 0), 2);
    EXPECT_FALSE(Channel(0).used);
    EXPECT_EQ(Channel(1).rxFreq, madeFreq);
    EXPECT_EQ(BankFirstChannel(Image(), 2), 2) << "bank 3 moved on";
    PopupCommand(*bank1, rx, top, "Delete Channels");
    EXPECT_EQ(BankSize(Image(), 0), 1);
    EXPECT_EQ(Channel(0).rxFreq, madeFreq);

    // The Edit menu offers the same commands for the cell under the cursor.
    Click(*bank1, rx, top);
    QMenu* edit = EditMenu();
    ASSERT_NE(edit, nullptr);
    QAction* copy = FindAction(edit, "Copy Channels");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(copy->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_NE(FindAction(edit, "Delete Channels"), nullptr);

    // With 128 channels in the banks the new row refuses and nothing changes.
    SetBankSize(Image(), 1, 126);
    boxes.ClearHistory();
    iuiSh_ChBank* full = OpenBank(2);
    ASSERT_NE(full, nullptr);
    const cmcEeprom packed = Image();
    const int newRow = full->NewChannelRow();
    TypeInto(*full, rx, newRow, "146.5");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("no room for another channel"), std::string::npos) << Messages()[0];
    EXPECT_TRUE(Image().Equals(packed));
}

// A row without a channel starts with its receive frequency: a key typed into
// another of its cells moves the cursor to the receive frequency and starts
// the value there. An unused channel's transmit frequency and the first cell
// of the new-channel row are typed into here.
TEST_P(BankSheets, AKeyTypedBesideTheReceiveFrequencyOfAnEmptyRowGoesToIt)
{
    if (Type() == 3) {
        GTEST_SKIP() << "a digital PMR446 bank offers its frequencies in a list";
    }
    ShowModel(Type());
    iuiSh_ChBank* bank1 = OpenBank(0);
    ASSERT_NE(bank1, nullptr);
    const int top = bank1->LoopStartRow();
    const int rx = ColumnOf(*bank1, top, RxCell());
    const int tx = ColumnOf(*bank1, top, TxCell());
    ASSERT_GE(rx, 0);
    ASSERT_GE(tx, 0);
    PopupCommand(*bank1, rx, top, "Insert Channel");
    ASSERT_EQ(BankSize(Image(), 0), 2);
    ASSERT_FALSE(Channel(0).used);
    const uint32_t kept = Channel(1).rxFreq;

    TypeInto(*bank1, tx, top, "146.5");
    EXPECT_EQ(bank1->CursorCol(), rx);
    EXPECT_EQ(bank1->CursorRow(), top);
    EXPECT_TRUE(Channel(0).used);
    EXPECT_EQ(Channel(0).rxFreq, 146500000u);
    EXPECT_EQ(Channel(1).rxFreq, kept);
    EXPECT_EQ(BankSize(Image(), 0), 2);

    const int newRow = bank1->NewChannelRow();
    const int first = ColumnOf(*bank1, newRow, FirstCell());
    ASSERT_GE(first, 0);
    ASSERT_NE(first, rx);
    TypeInto(*bank1, first, newRow, "147.5");
    EXPECT_EQ(bank1->CursorCol(), rx);
    EXPECT_EQ(bank1->CursorRow(), newRow);
    ASSERT_EQ(BankSize(Image(), 0), 3);
    EXPECT_EQ(Channel(2).rxFreq, 147500000u);
}

// The bank sheets' refresh events sent on the bus ("code:value"), for as long
// as the log lives. Posted ones are left out: the data check posts a header
// refresh whenever it has run.
class BankRowEvents {
public:
    explicit BankRowEvents(cmcEvMan& bus) : bus_(bus) { bus_.Listen(&BankRowEvents::Hear, this); }
    ~BankRowEvents() { bus_.Unlisten(&BankRowEvents::Hear, this); }
    BankRowEvents(const BankRowEvents&) = delete;
    BankRowEvents& operator=(const BankRowEvents&) = delete;

    std::vector<std::string> Take() { return std::exchange(heard_, {}); }

private:
    static void Hear(void* user, const cmcEvMsg& m)
    {
        const bool bankRefresh = m.code == EV_AddBankRow || m.code == EV_RemoveBankRow ||
                                 m.code == EV_RefreshBankHeader || m.code == EV_RedrawIndexFrom;
        if (bankRefresh && m.mode != EVM_Queued) {
            static_cast<BankRowEvents*>(user)->heard_.push_back(std::to_string(m.code) + ":" +
                                                                std::to_string(m.value));
        }
    }
    cmcEvMan& bus_;
    std::vector<std::string> heard_;
};

// The open bank sheet follows an insert and a delete from its popup menu at
// once: a row more or less, the header's count of channels left rewritten,
// the rows from the deleted channel on redrawn. An empty bank's new-channel
// row offers no delete, and an insert into full banks changes nothing.
// The receive frequency takes 0 < f <= 799.99995 MHz on the channel raster.
// Text outside it, typed into a bank's new-channel row, is refused and leaves
// the bank as it was: the channel the first key opened for it is taken back.
// A frequency inside it makes the channel, and the next new-channel row then
// takes the next one.
TEST_P(BankSheets, AFrequencyTheNewChannelRowRefusesLeavesTheBankAsItWas)
{
    if (Type() == 3) {
        GTEST_SKIP() << "a digital PMR446 bank offers its frequencies in a list";
    }
    ShowModel(Type());
    iuiSh_ChBank* bank3 = OpenBank(2);
    ASSERT_NE(bank3, nullptr);
    const int top = bank3->LoopStartRow();
    const int rx = ColumnOf(*bank3, top, RxCell());
    ASSERT_GE(rx, 0);
    const auto workingAreas = [this] {
        return std::string(reinterpret_cast<const char*>(Image().Data()) + indRadioLayout::kRadioSize,
                           static_cast<size_t>(Image().Size() - indRadioLayout::kRadioSize));
    };
    for (const char* refused : {"900", "800.0025", "145.10313", "0.0000", "1-5"}) {
        SCOPED_TRACE(refused);
        const std::string before = workingAreas();
        const int rows = bank3->RowCount();
        TypeInto(*bank3, rx, top, refused);
        EXPECT_EQ(BankSize(Image(), 2), 0);
        EXPECT_TRUE(workingAreas() == before) << "the channels or the banks changed";
        EXPECT_EQ(bank3->RowCount(), rows);
        EXPECT_EQ(bank3->CursorRow(), top);
        EXPECT_EQ(bank3->PlanCell(rx, top, false).text, "");
    }
    TypeInto(*bank3, rx, top, "1");
    ASSERT_EQ(BankSize(Image(), 2), 1);
    const int first = BankFirstChannel(Image(), 2);
    EXPECT_EQ(Channel(first).rxFreq, 1000000u);
    TypeInto(*bank3, rx, top + 1, "146.5");
    EXPECT_EQ(BankSize(Image(), 2), 2);
    EXPECT_EQ(Channel(first).rxFreq, 1000000u) << "the frequency went into the channel above";
    EXPECT_EQ(Channel(first + 1).rxFreq, 146500000u);
}

TEST_P(BankSheets, TheOpenBankSheetFollowsInsertAndDeleteAndFullBanksRefuseAnInsert)
{
    ShowModel(Type());
    BankRowEvents events(context->Main().Events());
    iuiSh_ChBank* bank1 = OpenBank(0);
    ASSERT_NE(bank1, nullptr);
    const int top = bank1->LoopStartRow();
    const int rx = ColumnOf(*bank1, top, RxCell());
    ASSERT_GE(rx, 0);
    ASSERT_NE(bank1->TitleLabel(), nullptr);
    auto header = [&] { return bank1->TitleLabel()->text().toStdString(); };
    // The sheet's channel count is the image's, and the new-channel row stays the last row.
    auto inStep = [&] {
        EXPECT_EQ(bank1->ChannelCount(), BankSize(Image(), 0));
        EXPECT_EQ(bank1->NewChannelRow(), bank1->RowCount() - 1);
    };
    EXPECT_NE(header().find("(Left CH - 127)"), std::string::npos) << header();
    ASSERT_EQ(bank1->RowCount(), top + 2);
    inStep();
    events.Take();

    // Two empty channels before bank 1's own channel (a priority channel).
    PopupCommand(*bank1, rx, top, "Insert Channel");
    EXPECT_EQ(BankSize(Image(), 0), 2);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"30:0", "29:0"}));
    EXPECT_EQ(bank1->RowCount(), top + 3);
    EXPECT_NE(header().find("(Left CH - 126)"), std::string::npos) << header();
    inStep();
    PopupCommand(*bank1, rx, top + 1, "Insert Channel");
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"30:0", "29:0"}));
    EXPECT_EQ(bank1->RowCount(), top + 4);
    EXPECT_NE(header().find("(Left CH - 125)"), std::string::npos) << header();
    inStep();
    const auto priority = [this](int index) {
        return Channel(index).attributes & (datCh::kAttrPrioA | datCh::kAttrPrioB);
    };
    ASSERT_NE(priority(2), 0);

    PopupCommand(*bank1, rx, top + 1, "Delete Channels");
    EXPECT_EQ(BankSize(Image(), 0), 2);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"31:0", "29:0", "18:1"}));
    EXPECT_EQ(bank1->RowCount(), top + 3);
    EXPECT_NE(header().find("(Left CH - 126)"), std::string::npos) << header();
    inStep();
    EXPECT_NE(priority(1), 0) << "bank 1's own channel moved up";
    EXPECT_TRUE(boxes.History().empty()) << "an unused channel goes without a question";

    // Bank 2 is empty: its only row is the new-channel row.
    iuiSh_ChBank* bank2 = OpenBank(1);
    ASSERT_NE(bank2, nullptr);
    ASSERT_EQ(bank2->RowCount(), top + 1);
    events.Take();
    const cmcEeprom one = Image();
    Click(*bank2, rx, top);
    Click(*bank2, rx, top, Qt::RightButton);
    QMenu* menu = bank2->PopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QAction* del = FindAction(menu, "Delete Channels");
    ASSERT_NE(del, nullptr);
    EXPECT_FALSE(del->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(del).center());
    if (menu->isVisible()) {
        QTest::keyClick(menu, Qt::Key_Escape);
    }
    Settle();
    EXPECT_TRUE(Image().Equals(one));
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(bank2->RowCount(), top + 1);

    // 128 channels in the banks (bank 0 holds two): the insert command says so
    // and changes nothing.
    SetBankSize(Image(), 1, kChannelCount - BankSize(Image(), 0));
    ASSERT_EQ(context->Main().PackPlain(Image()), PackResult::Packed);
    iuiSh_ChBank* full = OpenBank(0);
    ASSERT_NE(full, nullptr);
    const int rows = full->RowCount();
    events.Take();
    boxes.ClearHistory();
    const cmcEeprom packed = Image();
    PopupCommand(*full, rx, top, "Insert Channel");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("no room for another channel"), std::string::npos) << Messages()[0];
    EXPECT_TRUE(Image().Equals(packed));
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(full->RowCount(), rows);
}

// Banks that add up to more channels than the radio holds cannot be packed
// (here set straight into the image, as no command makes them): a delete that
// leaves them so is taken back with the pack message, and the sheet shows the
// channels that are still there.
TEST_P(BankSheets, AChannelDeleteWhoseLayoutDoesNotFitIsTakenBackAndSaysSo)
{
    ShowModel(Type());
    SetBankSize(Image(), 0, 3);
    SetBankSize(Image(), 1, kChannelCount - 1);
    iuiSh_ChBank* bank1 = OpenBank(0);
    ASSERT_NE(bank1, nullptr);
    const int top = bank1->LoopStartRow();
    const int rx = ColumnOf(*bank1, top, RxCell());
    ASSERT_GE(rx, 0);
    ASSERT_EQ(bank1->RowCount(), top + 4);
    boxes.ClearHistory();
    const cmcEeprom before = Image();

    PopupCommand(*bank1, rx, top + 1, "Delete Channels");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("does not fit the radio's memory"), std::string::npos) << Messages()[0];
    EXPECT_TRUE(Image().Equals(before));
    EXPECT_EQ(BankSize(Image(), 0), 3);
    Settle();
    auto* shown = dynamic_cast<iuiSh_ChBank*>(form->Sheet());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Bank(), 0);
    EXPECT_EQ(shown->RowCount(), top + 4);
    EXPECT_EQ(shown->CursorRow(), top + 1) << "the reopened sheet keeps its place";
}

// Move Up, Move Down and Clear from a channel row's popup menu act on the
// bank's own rows: the scan lists' channel references follow the moved
// channels, a move never crosses the bank's edge, and a cleared channel is
// the template's empty channel while its neighbours keep every byte.
TEST_P(BankSheets, ChannelsAreMovedAndClearedThroughThePopupMenu)
{
    ShowModel(Type());
    // Bank 1 holds three channels, bank 2 one; scan list 1 points at two of them.
    SetBankSize(Image(), 0, 3);
    SetBankSize(Image(), 1, 1);
    const uint32_t freq[4] = {145500000, 145512500, 145525000, 145537500};
    for (int i = 0; i < 4; ++i) {
        datCh ch = Channel(i);
        ch.used = true;
        ch.rxFreq = freq[i];
        ch.txFreq = freq[i];
        ch.Write(Kind(), i);
    }
    datCh list(&Image());
    list.Read(LK_Scan, 0);
    list.prio1Ch = 1;
    list.txCh = 2;
    list.Write(LK_Scan, 0);
    const auto references = [this] {
        datCh l(&Image());
        l.Read(LK_Scan, 0);
        return std::pair<int, int>{l.prio1Ch, l.txCh};
    };

    iuiSh_ChBank* bank1 = OpenBank(0);
    ASSERT_NE(bank1, nullptr);
    const int top = bank1->LoopStartRow();
    const int rx = ColumnOf(*bank1, top, RxCell());
    ASSERT_GE(rx, 0);

    PopupCommand(*bank1, rx, top + 1, "Move Down");
    EXPECT_EQ(Channel(1).rxFreq, freq[2]);
    EXPECT_EQ(Channel(2).rxFreq, freq[1]);
    EXPECT_EQ(references(), (std::pair<int, int>{2, 1}));

    // The bank's last channel cannot move down: bank 2's channel is no neighbour.
    Click(*bank1, rx, top + 2);
    Click(*bank1, rx, top + 2, Qt::RightButton);
    QMenu* menu = bank1->PopupMenu();
    ASSERT_NE(menu, nullptr);
    QAction* down = FindAction(menu, "Move Down");
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(down->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(down).center());
    if (menu->isVisible()) {
        QTest::keyClick(menu, Qt::Key_Escape);
    }
    Settle();
    EXPECT_EQ(Channel(2).rxFreq, freq[1]);
    EXPECT_EQ(Channel(3).rxFreq, freq[3]);
    PopupCommand(*bank1, rx, top + 2, "Move Up");
    EXPECT_EQ(Channel(1).rxFreq, freq[1]);
    EXPECT_EQ(Channel(2).rxFreq, freq[2]);
    EXPECT_EQ(references(), (std::pair<int, int>{1, 2}));

    const int rec = area::kChannelRecords.At(0);
    const cmcEeprom before = Image();
    boxes.ClearHistory();
    boxes.Answer(platform::MsgResult::Ok);
    PopupCommand(*bank1, rx, top, "Clear Channels");
    EXPECT_EQ(boxes.History().size(), 1u) << "a channel in use is cleared only after a question";
    datCh fresh(&context->Main().Template());
    fresh.Read(Kind(), 0);
    EXPECT_FALSE(fresh.used);
    EXPECT_FALSE(Channel(0).used);
    EXPECT_EQ(Channel(0).rxFreq, 0u);
    EXPECT_TRUE(std::equal(Image().Data() + rec, Image().Data() + rec + 22,
                           context->Main().Template().Data() + rec))
        << "the template's empty channel";
    for (int i = 1; i < 4; ++i) {
        const int r = area::kChannelRecords.At(i);
        const int e = area::kChannelExtensions.At(i);
        EXPECT_TRUE(std::equal(Image().Data() + r, Image().Data() + r + 22, before.Data() + r)) << i;
        EXPECT_TRUE(std::equal(Image().Data() + e, Image().Data() + e + 12, before.Data() + e)) << i;
    }
    EXPECT_EQ(BankSize(Image(), 0), 3) << "a clear keeps the row";
    EXPECT_EQ(references(), (std::pair<int, int>{1, 2}));
}

// The popup menu and the Edit menu offer what the clicked row allows, not what
// the row the cursor came from allowed: the bank's first channel moves down,
// never up, and its last one up, never down.
TEST_P(BankSheets, TheMenusOfferWhatTheClickedRowAllows)
{
    ShowModel(Type());
    SetBankSize(Image(), 0, 3);
    iuiSh_ChBank* bank1 = OpenBank(0);
    ASSERT_NE(bank1, nullptr);
    const int top = bank1->LoopStartRow();
    const int rx = ColumnOf(*bank1, top, RxCell());
    ASSERT_GE(rx, 0);
    struct Offer {
        bool up;
        bool down;
        bool operator==(const Offer&) const = default;
    };
    const auto offered = [&](QMenu* menu) {
        QAction* up = FindAction(menu, "Move Up");
        QAction* down = FindAction(menu, "Move Down");
        EXPECT_NE(up, nullptr);
        EXPECT_NE(down, nullptr);
        return Offer{up != nullptr && up->isEnabled(), down != nullptr && down->isEnabled()};
    };
    for (auto [from, to, offer] : {std::tuple{2, 0, Offer{false, true}}, std::tuple{0, 2, Offer{true, false}},
                                   std::tuple{2, 1, Offer{true, true}}}) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        Click(*bank1, rx, top + from);
        Click(*bank1, rx, top + to);
        QMenu* edit = EditMenu();
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(offered(edit) == offer) << "Edit menu";
        Click(*bank1, rx, top + to, Qt::RightButton);
        QMenu* menu = bank1->PopupMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_TRUE(offered(menu) == offer) << "popup menu";
        QTest::keyClick(menu, Qt::Key_Escape);
        Settle();
    }
}

TEST_P(BankSheets, ABankIsResizedOnTheBankOperationSheet)
{
    ShowModel(Type());
    ASSERT_TRUE(ClickTreeNodeByLink("[St_Common]GI_Sheet_BankOperation"));
    cuiSheet* sheet = form->Sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->LayoutName(), "GI_Sheet_BankOperation");
    int col = -1;
    int row = 0;
    for (; row < sheet->RowCount() && col < 0; ++row) {
        for (int c = 0; c < sheet->ColCount(); ++c) {
            if (sheet->CellAt(c, row).cellId == CL_Mch_Bank && sheet->CellAt(c, row).index == 4) {
                col = c;
                break;
            }
        }
    }
    --row;
    ASSERT_GE(col, 0);
    TypeInto(*sheet, col, row, "6");
    EXPECT_EQ(BankSize(Image(), 4), 6);
    EXPECT_EQ(BankSize(Image(), 0), 1);
    EXPECT_EQ(TotalChannels(Image()), 7);
    EXPECT_EQ(sheet->PlanCell(col, row, false).text, "6");
    // Bank 5 moved one place up, with its channels, through the popup menu.
    PopupCommand(*sheet, col, row, "Move Bank Up");
    EXPECT_EQ(BankSize(Image(), 3), 6);
    EXPECT_EQ(BankSize(Image(), 4), 0);
    // Bank 4's sheet shows its six channels and the new-channel row.
    iuiSh_ChBank* bank4 = OpenBank(3);
    ASSERT_NE(bank4, nullptr);
    EXPECT_EQ(bank4->RowCount(), bank4->LoopStartRow() + 7);
}

// The status line says a channel command was done only when it was. A command
// refused (its question answered Cancel, a priority channel in the run, no
// room for another channel, channels that no longer fit the radio's memory)
// leaves no text saying it was done, on one row or on a run of rows, also
// right after the same command said so; a command done says so.
TEST_P(BankSheets, TheStatusLineSaysAChannelCommandWasDoneOnlyWhenItWas)
{
    ShowModel(Type());
    SetBankSize(Image(), 0, 4);
    for (int i = 0; i < 4; ++i) {
        datCh ch = Channel(i);
        ch.used = true;
        ch.rxFreq = ch.txFreq = 145500000u + 12500u * static_cast<uint32_t>(i);
        ch.Write(Kind(), i);
    }
    ASSERT_EQ(context->Main().PackPlain(Image()), PackResult::Packed);
    ASSERT_NE(Channel(0).attributes & (datCh::kAttrPrioA | datCh::kAttrPrioB), 0) << "channel 0 is a priority channel";
    auto* status = form->findChild<QLabel*>(QStringLiteral("messagePanel"));
    ASSERT_NE(status, nullptr);
    const bool priorityRefuses = Type() != 3;

    struct Step {
        const char* what;
        const char* item;      // the popup menu's item
        int first;             // the rows of bank 1 the command acts on
        int last;
        bool cancel;           // the command's question answered Cancel
        const char* said;      // the status line after it; nullptr: the command is refused
        const char* box;       // a part of the message that says why, if any
        std::function<void()> before;  // the banks made ready for it
    };
    const auto fullBanks = [this] {
        SetBankSize(Image(), 0, 4);
        SetBankSize(Image(), 1, kChannelCount - 4);
        ASSERT_EQ(context->Main().PackPlain(Image()), PackResult::Packed);
    };
    const auto overfullBanks = [this] {
        // More channels than the radio holds, even with one or two deleted.
        SetBankSize(Image(), 0, 3);
        SetBankSize(Image(), 1, kChannelCount);
    };
    const std::vector<Step> steps = {
        {"copy one row", "Copy Channels", 1, 1, false, "Copied.", nullptr, {}},
        {"copy a run", "Copy Channels", 1, 2, false, "Copied.", nullptr, {}},
        {"paste over a channel in use", "Paste Channels", 3, 3, false, "Pasted.", nullptr, {}},
        {"paste cancelled", "Paste Channels", 2, 2, true, nullptr, nullptr, {}},
        {"clear a run", "Clear Channels", 2, 3, false, "Cleared.", nullptr, {}},
        {"clear cancelled", "Clear Channels", 1, 1, true, nullptr, nullptr, {}},
        {"insert one", "Insert Channel", 1, 1, false, "Inserted.", nullptr, {}},
        {"insert a run", "Insert Channel", 1, 2, false, "Inserted.", nullptr, {}},
        {"delete an unused run", "Delete Channels", 1, 3, false, "Deleted.", nullptr, {}},
        {"delete cancelled", "Delete Channels", 1, 1, true, nullptr, nullptr, {}},
        {"move down", "Move Down", 1, 1, false, "", nullptr, {}},
        {"move a run up", "Move Up", 2, 3, false, "", nullptr, {}},
        {"delete one", "Delete Channels", 3, 3, false, "Deleted.", nullptr, {}},
        {"delete the priority channel", "Delete Channels", 0, 0, false, priorityRefuses ? nullptr : "Deleted.",
         priorityRefuses ? "priority channel cannot be deleted" : nullptr, {}},
        {"delete a run with the priority channel", "Delete Channels", 0, 1, false,
         priorityRefuses ? nullptr : "Deleted.", priorityRefuses ? "priority channel cannot be deleted" : nullptr, {}},
        {"insert into full banks", "Insert Channel", 1, 1, false, nullptr, "no room for another channel", fullBanks},
        {"insert a run into full banks", "Insert Channel", 0, 1, false, nullptr, "no room for another channel",
         fullBanks},
        {"delete taken back", "Delete Channels", 1, 1, false, nullptr, "does not fit the radio's memory",
         overfullBanks},
        {"delete a run taken back", "Delete Channels", 1, 2, false, nullptr, "does not fit the radio's memory",
         overfullBanks},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) {
            // Another bank in front while the banks change, so that bank 1's
            // sheet opens anew on them.
            ASSERT_NE(OpenBank(1), nullptr);
            step.before();
        }
        iuiSh_ChBank* bank1 = OpenBank(0);
        ASSERT_NE(bank1, nullptr);
        const int top = bank1->LoopStartRow();
        const int rx = ColumnOf(*bank1, top, RxCell());
        ASSERT_GE(rx, 0);
        ASSERT_LT(top + step.last, bank1->NewChannelRow());
        boxes.ClearHistory();
        if (step.cancel) {
            boxes.Answer(platform::MsgResult::Cancel);
        }
        const cmcEeprom before = Image();
        SelectRows(*bank1, rx, top + step.first, top + step.last);
        PopupOnSelection(*bank1, rx, top + step.last, QString::fromLatin1(step.item));
        EXPECT_EQ(status->text().toStdString(), step.said != nullptr ? step.said : "");
        if (step.said == nullptr) {
            EXPECT_TRUE(Image().Equals(before)) << "a refused command changed the channels";
        }
        if (step.cancel) {
            EXPECT_EQ(Messages().size(), 1u) << "the question";
        }
        if (step.box != nullptr) {
            ASSERT_FALSE(Messages().empty());
            EXPECT_NE(Messages().back().find(step.box), std::string::npos) << Messages().back();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, BankSheets, testing::Values(0, 1, 2, 3));

// The digital PMR446 radio takes its frequencies from the fixed channel list:
// a digital channel chosen there makes the channel digital.
class DigitalBankSheet : public BankSheets {};

TEST_P(DigitalBankSheet, ADigitalChannelChosenFromTheFixedListMakesTheChannelDigital)
{
    ShowModel(Type());
    iuiSh_ChBank* bank = OpenBank(0);
    ASSERT_NE(bank, nullptr);
    const int top = bank->LoopStartRow();
    const int rx = ColumnOf(*bank, top, RxCell());
    Click(*bank, rx, top);
    QTest::keyClick(bank->GridControl(), Qt::Key_Return);
    Settle();
    cuiFlector* list = OpenWindow<cuiFlector>();
    ASSERT_NE(list, nullptr) << "Enter opens the fixed channel list";
    cuiSheet& rows = list->Sheet();
    for (int step = 0; step < 30; ++step) {
        if (rows.CellAt(rows.CursorCol(), rows.CursorRow()).index == 8) {
            break;
        }
        QTest::keyClick(rows.GridControl(), Qt::Key_Down);
    }
    QTest::keyClick(rows.GridControl(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(Channel(0).rxFreq, 446103125u);
    EXPECT_EQ(Channel(0).freqClass, 3) << "digital";
    EXPECT_EQ(bank->PlanCell(ColumnOf(*bank, top, CL_Mch_Dig_Sig), top, false).text, "Digital");
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, DigitalBankSheet, testing::Values(3));

}  // namespace

namespace {

// The scan list's fixed channel chosen as a technician chooses it: the mode
// list, the bank list, then the model's list of that bank's channels.
class ScanChannelList : public BankSheets {
protected:
    // Moves the list's cursor to the cell with this index and takes it.
    static void Take(cuiFlector& list, int index)
    {
        cuiSheet& sheet = list.Sheet();
        for (int step = 0; step < 40; ++step) {
            if (sheet.CellAt(sheet.CursorCol(), sheet.CursorRow()).index == index) {
                break;
            }
            QTest::keyClick(sheet.GridControl(), step < 20 ? Qt::Key_Down : Qt::Key_Right);
        }
        QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
        Settle();
    }

    // Every list of the chain is placed for the priority cell itself (not for
    // whichever cell the sheet painted last).
    void ExpectUnderTheCell(const QWidget& list, const char* what)
    {
        const QRect r = scanSheet->GridControl()->GetCellRect(col, row);
        const QPoint origin = scanSheet->GridControl()->viewport()->mapToGlobal(QPoint(0, 0));
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        const PlacedPoint p =
            PlaceBelowCellAt({work.x(), work.y(), work.width(), work.height()}, origin.x(), origin.y(),
                             {r.x(), r.y(), r.width(), r.height()}, list.width(), list.height());
        EXPECT_EQ(list.pos(), QPoint(p.x, p.y)) << what;
    }

    // The priority channel cell of scan list 1: fixed channel, bank 1; the
    // channel list that opened.
    QPointer<cuiFlector> OpenChannels()
    {
        QTest::keyClick(scanSheet->GridControl(), Qt::Key_Return);
        Settle();
        cuiFlector* modes = OpenWindow<cuiFlector>();
        EXPECT_NE(modes, nullptr) << "no mode list";
        if (modes == nullptr) {
            return nullptr;
        }
        ExpectUnderTheCell(*modes, "the mode list");
        Take(*modes, 5);
        cuiFlector* banks = OpenWindow<cuiFlector>();
        EXPECT_NE(banks, nullptr) << "no bank list";
        if (banks == nullptr) {
            return nullptr;
        }
        ExpectUnderTheCell(*banks, "the bank list");
        Take(*banks, 0);
        cuiFlector* channels = OpenWindow<cuiFlector>();
        EXPECT_NE(channels, nullptr) << "no channel list";
        if (channels != nullptr) {
            ExpectUnderTheCell(*channels, "the channel list");
        }
        return channels;
    }

    void Start()
    {
        ShowModel(Type());
        SetBankSize(Image(), 0, 3);
        // Scan list 1 scans with priority channels.
        datCh list = ScanList0();
        list.scanType = 2;
        list.Write(LK_Scan, 0);
        ASSERT_TRUE(ClickTreeNodeByLink("[St_Common]GI_Sheet_ScanList"));
        scanSheet = form->Sheet();
        ASSERT_NE(scanSheet, nullptr);
        for (int row = 0; row < scanSheet->RowCount() && col < 0; ++row) {
            for (int c = 0; c < scanSheet->ColCount(); ++c) {
                const cmcCellObj& cell = scanSheet->CellAt(c, row);
                if (cell.cellId == CL_ScanList_Prio1_CH && cell.index == 0) {
                    col = c;
                    this->row = row;
                    break;
                }
            }
        }
        ASSERT_GE(col, 0);
        Click(*scanSheet, col, row);
    }

    datCh ScanList0()
    {
        datCh list(&Image());
        list.Read(LK_Scan, 0);
        return list;
    }

    cuiSheet* scanSheet = nullptr;
    int col = -1;
    int row = -1;
};

TEST_P(ScanChannelList, ShowsTheChosenBanksChannelsAndClosesOnEscapeDeactivationAndCommit)
{
    Start();
    QPointer<cuiFlector> list = OpenChannels();
    ASSERT_NE(list, nullptr);
    auto* shown = dynamic_cast<iuiSh_Mch*>(&list->Sheet());
    ASSERT_NE(shown, nullptr) << "the model's channel sheet";
    iuiSh_Mch& channels = *shown;
    EXPECT_EQ(list->focusWidget(), channels.GridControl()) << "the list has the keyboard";
    EXPECT_EQ(channels.Bank(), 0);
    EXPECT_EQ(channels.RowCount(), 1 + 3) << "a heading and the bank's three channels";
    for (int r = 1; r < channels.RowCount(); ++r) {
        EXPECT_EQ(channels.CellAt(0, r).cellId, FlexCHSel);
        EXPECT_EQ(channels.CellAt(0, r).index, r - 1);
        EXPECT_EQ(channels.PlanCell(1, r, false).text, "1-  " + std::to_string(r));
    }
    list->grab().save(QString(RS_BIN_DIR "/../Testing/Temporary/kt4410r_channel_list.png"));
    QTest::keyClick(channels.GridControl(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(list, nullptr) << "Escape closes it";

    list = OpenChannels();
    ASSERT_NE(list, nullptr);
    context->Main().Events().Send(EV_CommitEdits, nullptr, 0);
    Settle();
    EXPECT_EQ(list, nullptr) << "committing the edits closes it";

    list = OpenChannels();
    ASSERT_NE(list, nullptr);
    QEvent away(QEvent::WindowDeactivate);
    QApplication::sendEvent(list.data(), &away);
    Settle();
    EXPECT_EQ(list, nullptr) << "another window in front closes it";
    EXPECT_EQ(ScanList0().prio1Ch, 0) << "closing chose nothing";

    list = OpenChannels();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Down);
    QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Down);
    QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(ScanList0().prio1Mode, 5);
    EXPECT_EQ(ScanList0().prio1Ch, 2) << "the bank's third channel";
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, ScanChannelList, testing::Values(0, 1, 2, 3));

}  // namespace

namespace {

// The tone cells used through their lists: the "DTCS..." row of the tone
// list leads to the code, typed (land-mobile) or chosen with its polarity
// from two more lists (digital PMR446); the receive and transmit tone words
// of the channel record then hold exactly that code.
class ToneCells : public BankSheets {
protected:
    int ToneCell(bool transmit) const
    {
        if (Type() == 1) {
            return transmit ? CL_Mch_CTone_T_Pmr : CL_Mch_CTone_R_Pmr;
        }
        return transmit ? CL_Mch_CTone_T : CL_Mch_CTone_R;
    }
    // Moves the list's cursor onto the cell (cellId, index) and takes it.
    static void TakeCell(cuiFlector& list, int cellId, int index)
    {
        cuiSheet& sheet = list.Sheet();
        for (int r = 0; r < sheet.RowCount(); ++r) {
            for (int c = 0; c < sheet.ColCount(); ++c) {
                if (sheet.CellAt(c, r).cellId == cellId && sheet.CellAt(c, r).index == index) {
                    sheet.SetCurrent(c, r);
                    QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
                    Settle();
                    return;
                }
            }
        }
        ADD_FAILURE() << "the list has no cell " << cellId << "[" << index << "]";
    }
    // Bank 1's channel in use at 145.1 MHz; the receive tone cell clicked.
    iuiSh_ChBank* Start()
    {
        ShowModel(Type());
        iuiSh_ChBank* bank = OpenBank(0);
        if (bank == nullptr) {
            return nullptr;
        }
        top = bank->LoopStartRow();
        if (Type() != 3) {
            TypeInto(*bank, ColumnOf(*bank, top, RxCell()), top, "145.1");
        } else {
            datCh ch = Channel(0);
            ch.used = true;
            ch.rxFreq = ch.txFreq = 446006250;
            ch.Write(Kind(), 0);
        }
        rxTone = ColumnOf(*bank, top, ToneCell(false));
        txTone = ColumnOf(*bank, top, ToneCell(true));
        EXPECT_GE(rxTone, 0);
        EXPECT_GE(txTone, 0);
        Click(*bank, rxTone, top);
        return bank;
    }
    // The two bytes of the receive tone word and of the transmit one.
    std::vector<int> ToneBytes()
    {
        const int rec = ListKindArea(Kind()).At(0);
        return {Image().GetByte(rec + 8), Image().GetByte(rec + 9), Image().GetByte(rec + 10),
                Image().GetByte(rec + 11)};
    }
    int top = 0;
    int rxTone = -1;
    int txTone = -1;
};

TEST_P(ToneCells, TheDtcsRowLeadsToTheCodeAndBothToneWordsHoldIt)
{
    iuiSh_ChBank* bank = Start();
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->PlanCell(txTone, top, false).text, "Off") << "both tones off: no arrow";
    QTest::keyClick(bank->GridControl(), Qt::Key_Return);
    Settle();
    cuiFlector* tones = OpenWindow<cuiFlector>();
    ASSERT_NE(tones, nullptr) << "Enter opens the tone list";
    TakeCell(*tones, FlexDtcs, 0);
    if (Type() != 3) {
        // The code is typed in the cell's own editor, which opens with the
        // current code.
        ASSERT_NE(bank->Editor(), nullptr);
        ASSERT_TRUE(bank->Editor()->isVisible()) << "the DTCS row opens the in-place editor";
        EXPECT_EQ(bank->Editor()->text().toStdString(), "000N");
        bank->Editor()->selectAll();
        QTest::keyClicks(bank->Editor(), "023I");
        QTest::keyClick(bank->Editor(), Qt::Key_Return);
        Settle();
    } else {
        cuiFlector* codes = OpenWindow<cuiFlector>();
        ASSERT_NE(codes, nullptr) << "the DTCS row opens the code list";
        TakeCell(*codes, Flex1, 0);  // 023
        cuiFlector* polarity = OpenWindow<cuiFlector>();
        ASSERT_NE(polarity, nullptr) << "a code opens the polarity list";
        TakeCell(*polarity, Flex2, 1);  // inverted
    }
    // 023 octal is 19: b0 has the digital bit (6), inverted (5) and bit 8
    // of the code (0) clear; b1 the low byte.
    const std::vector<int> bytes = ToneBytes();
    EXPECT_EQ(bytes[0] & 0xE1, 0x60);
    EXPECT_EQ(bytes[1], 0x13);
    EXPECT_EQ(bytes[2] & 0xE1, 0x60) << "the transmit tone follows an equal receive tone";
    EXPECT_EQ(bytes[3], 0x13);
    const std::string shown = bank->PlanCell(rxTone, top, false).text;
    EXPECT_EQ(shown, Type() == 3 ? "D023i" : "023i");
    EXPECT_EQ(bank->PlanCell(txTone, top, false).text, "<-");
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, ToneCells, testing::Values(0, 1, 2, 3));

}  // namespace
