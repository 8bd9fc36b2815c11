// Keys typed back to back straight after a click on a cell, faster than the
// window system moves the keyboard focus: every key still reaches the main
// form's window (the window that was active when typing began), and every
// one of them must end up in the cell. A typed bank name opens the segment
// text editor on its first key, a separate window; a frequency or a number
// opens the in-place editor.
#include "MainFormFixture.h"
#include "app/qt/iuiSh_ChBank.h"
#include "core/cmcEeprom.h"
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "model/datCh.h"
#include "ui/qt/cuiFSegText.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QTest>
#include <QWindow>

#include <functional>
#include <ostream>

namespace {

struct FastCase {
    const char* node;  // the tree node's link
    int cellId;
    int index;         // the cell's index; -1 for the bank sheet's first channel row
    const char* typed;
    std::function<std::string(cmcEeprom&)> stored;
    const char* expected;
};

void PrintTo(const FastCase& c, std::ostream* os)
{
    *os << c.node << " typed \"" << c.typed << '"';
}

std::string BankName(const cmcEeprom& image, int bank)
{
    std::string name(8, '\0');
    image.ReadBlock(area::kBankNames.At(bank), reinterpret_cast<uint8_t*>(name.data()), 8);
    return name;
}

std::string FirstChannelRx(cmcEeprom& image)
{
    datCh ch(&image);
    ch.Read(ChannelKindOf(0), 0);
    return std::to_string(ch.rxFreq);
}

const FastCase kCases[] = {
    {"[St_Common]GI_Sheet_BankOperation", CL_Mch_BankText, 0, "ALPHA",
     [](const cmcEeprom& image) { return BankName(image, 0); }, "ALPHA   "},
    {"[St_Common]GI_Sheet_BankOperation", CL_Mch_BankText, 5, "Q9 X-2",
     [](const cmcEeprom& image) { return BankName(image, 5); }, "Q9 X-2  "},
    {"[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0", CL_Mch_FreqR, -1, "145.5", FirstChannelRx, "145500000"},
    {"[St_Common]GI_Sheet_Common", CL_Comm_Tot_PenaltyTimer, 0, "45",
     [](const cmcEeprom& image) { return std::to_string(image.GetByte(40473)); }, "45"},
};

template <class W>
int OpenWindows()
{
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        open += qobject_cast<W*>(w) != nullptr && w->isVisible() ? 1 : 0;
    }
    return open;
}

class FastTypingBase : public MainFormFixture {
protected:
    // The first column and row holding the cell, from row onwards.
    static bool Find(cuiSheet& sheet, int cellId, int index, int fromRow, int& col, int& row)
    {
        for (row = fromRow; row < sheet.RowCount(); ++row) {
            for (col = 0; col < sheet.ColCount(); ++col) {
                const cmcCellObj& cell = sheet.CellAt(col, row);
                if (cell.cellId == cellId && (index < 0 || cell.index == index)) {
                    return true;
                }
            }
        }
        return false;
    }

    // No pause between the keys: the window system hands each of them to
    // the main form's window, and the event loop does not run in between.
    void TypeAtOnce(const std::string& text)
    {
        QWindow* window = form->windowHandle();
        ASSERT_NE(window, nullptr);
        for (const char ch : text) {
            QTest::keyClick(window, ch);
        }
    }
    void EnterAtOnce() { QTest::keyClick(form->windowHandle(), Qt::Key_Return); }
};

class FastTyping : public FastTypingBase, public testing::WithParamInterface<FastCase> {};

TEST_P(FastTyping, EveryKeyTypedAtOnceAfterTheClickReachesTheCell)
{
    const FastCase& c = GetParam();
    ShowModel(0);
    ASSERT_TRUE(ClickTreeNodeByLink(c.node));
    cuiSheet* sheet = form->Sheet();
    ASSERT_NE(sheet, nullptr);
    int fromRow = 0;
    if (auto* bank = dynamic_cast<iuiSh_ChBank*>(sheet)) {
        fromRow = bank->LoopStartRow();
    }
    int col = -1;
    int row = -1;
    ASSERT_TRUE(Find(*sheet, c.cellId, c.index, fromRow, col, row));

    Click(*sheet, col, row);
    TypeAtOnce(c.typed);
    EnterAtOnce();
    Settle();

    EXPECT_EQ(c.stored(context->Main().Working()), c.expected) << c.typed;
    EXPECT_EQ(OpenWindows<cuiFSegText>(), 0) << "Enter closes the one editor the first key opened";
}

INSTANTIATE_TEST_SUITE_P(Cells, FastTyping, testing::ValuesIn(kCases));

// A PMR446 frequency opens the list of the fixed channels on its first digit;
// the digits after it go to that one list, Enter takes its row.
TEST_F(FastTypingBase, KeysTypedAtOnceAfterTheKeyThatOpensAListGoToThatList)
{
    ShowModel(3);
    ASSERT_TRUE(ClickTreeNodeByLink("[St_ChBank]GI_Sheet_Mch_DPmr446,Bank 0"));
    auto* sheet = dynamic_cast<iuiSh_ChBank*>(form->Sheet());
    ASSERT_NE(sheet, nullptr);
    int col = -1;
    int row = -1;
    ASSERT_TRUE(Find(*sheet, CL_Mch_FreqR, -1, sheet->LoopStartRow(), col, row));
    Click(*sheet, col, row);
    TypeAtOnce("446");
    Settle();
    EXPECT_EQ(OpenWindows<cuiFlector>(), 1) << "the first digit opened the list, the others went into it";
    EnterAtOnce();
    Settle();
    EXPECT_EQ(OpenWindows<cuiFlector>(), 0) << "Enter took the list's row";
    datCh ch(&context->Main().Working());
    ch.Read(ChannelKindOf(3), 0);
    EXPECT_TRUE(ch.used);
}

}  // namespace
