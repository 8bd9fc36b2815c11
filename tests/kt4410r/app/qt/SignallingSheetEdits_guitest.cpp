// Editing through the signalling sheets of the main form, as a user does: the
// tree node clicked, the cell chosen, a value typed (or the next choice taken
// with the space bar); only the image bytes the cell owns change.
#include "ShippedMainForm.h"
#include "model/ImageLayout.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFSegText.h"
#include "ui/qt/cuiGrid.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <set>

namespace {

enum Models : unsigned { kLmr = 1, kPmr = 2, kQros = 4, kDPmr446 = 8, kAll = 15 };

struct Range {
    int first;
    int last;
};

// One edit: the sheet, the cell, what the user types ("" takes the next
// choice with the space bar), the image bytes the cell owns, the model
// types whose tree offers the sheet, and whether the data must come from a
// radio with the digital unit or of the newer level (elsewhere the save keeps
// the defaults of those cells, and they take no input).
struct EditCase {
    const char* layout;
    int column;
    int row;
    const char* typed;
    std::vector<Range> owned;
    unsigned models;
    bool digitalUnit = false;
    bool newerRadio = false;
};

const std::vector<EditCase>& Cases()
{
    static const std::vector<EditCase> cases = {
        // A two-tone code's tone is one value with its decode window.
        {"GI_Sheet_2Tone_Rx", 1, 2, "1000", {{40590, 40593}, {35664, 35665}}, kLmr},
        {"GI_Sheet_2Tone_Tx", 1, 1, "1500", {{35664, 35665}, {40590, 40593}}, kLmr},
        {"GI_Sheet_5Tone_Rx", 1, 2, "12345", {{41522, 41534}}, kPmr | kQros},
        {"GI_Sheet_5Tone_Tx", 1, 1, "12345", {{35664, 35667}}, kPmr | kQros},
        {"GI_Sheet_SigTimer", 1, 2, "0.1", {{40689, 40689}}, kLmr},
        {"GI_Sheet_SigTimer", 1, 3, "5", {{40475, 40475}}, kPmr | kQros},
        {"GI_Sheet_UserTone", 1, 1, "1000", {{40590, 40591}, {40620, 40623}}, kPmr | kQros | kDPmr446},
        // The land-mobile radio's tone words are the two-tone windows up to
        // tone 13's decode-from bound.
        {"GI_Sheet_UserTone", 2, 14, "1000", {{40672, 40673}}, kAll},
        {"GI_Sheet_Msk_IdRange", 1, 3, "100", {{41866, 41867}}, kQros},
        {"GI_Sheet_Msk_IdGroup", 1, 1, "20", {{41736, 41737}}, kQros},
        {"GI_Sheet_Msk_CallList", 1, 1, "30", {{35792, 35795}}, kQros},
        {"GI_Sheet_Msk_Status", 3, 1, "", {{42534, 42534}}, kQros},
        {"GI_Sheet_Msk_ShortTxt", 2, 1, "", {{42814, 42814}}, kQros},
        {"GI_Sheet_Msk_Timing", 1, 1, "5", {{42198, 42198}}, kQros},
        {"GI_Sheet_Msk_Config", 1, 7, "10", {{42229, 42229}}, kQros},
        {"GI_Sheet_Msk_Preset", 1, 1, "5", {{41726, 41727}}, kQros},
        {"GI_Sheet_Mdc_System", 1, 1, "", {{44470, 44470}}, kAll, false, true},
        {"GI_Sheet_Mdc_General", 4, 1, "1234", {{44473, 44474}}, kAll, false, true},
        {"GI_Sheet_Mdc_PttId", 7, 1, "2.5", {{44481, 44481}}, kAll, false, true},
        {"GI_Sheet_Mdc_Emg", 5, 1, "3", {{44488, 44488}}, kAll, false, true},
        {"GI_Sheet_Mdc_Remote", 2, 1, "1.5", {{44489, 44489}}, kAll, false, true},
        {"GI_Sheet_Mdc_Alias", 1, 1, "12AB", {{44608, 44609}}, kAll, false, true},
        {"GI_Sheet_Dig_ProgMes", 1, 1, "BUSY", {{44130, 44137}}, kDPmr446},
        {"GI_Sheet_Dig_Status", 3, 1, "", {{43486, 43486}}, kDPmr446},
        {"GI_Sheet_Dig_Tim", 1, 6, "4", {{44119, 44119}}, kDPmr446, true},
    };
    return cases;
}

std::string Link(const EditCase& c)
{
    return std::string("[St_Common]") + c.layout;
}

bool Owned(const EditCase& c, int address)
{
    return std::any_of(c.owned.begin(), c.owned.end(),
                       [address](const Range& r) { return address >= r.first && address <= r.last; });
}

class SignallingSheetEdits : public ShippedMainForm, public ::testing::WithParamInterface<int> {
protected:
    cuiFSegText* OpenSegTextEditor() const
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<cuiFSegText*>(w); editor != nullptr && editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }

    // Types into the cursor cell as a user does: the first key opens the
    // cell's editor (in place, or the segment-text editor), the rest goes into
    // it, Return commits.
    void TypeIntoCell(cuiSheet& sheet, const std::string& typed)
    {
        if (typed.empty()) {
            QTest::keyClick(sheet.GridControl(), Qt::Key_Space);
            Settle();
            return;
        }
        QTest::keyClick(sheet.GridControl(), typed[0]);
        Settle();
        if (cuiFSegText* editor = OpenSegTextEditor()) {
            QTest::keyClicks(&editor->Memo(), QString::fromStdString(typed.substr(1)));
            QTest::keyClick(&editor->Memo(), Qt::Key_Return);
        } else {
            ASSERT_NE(sheet.Editor(), nullptr);
            ASSERT_TRUE(sheet.Editor()->isVisible());
            QTest::keyClicks(sheet.Editor(), QString::fromStdString(typed.substr(1)));
            QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        }
        Settle();
    }
};

TEST_P(SignallingSheetEdits, AValueTypedIntoEachSheetChangesOnlyTheBytesItsCellOwns)
{
    const int model = GetParam();
    Start(model);
    // The tree offers exactly the signalling sheets the cases give this model
    // type (the digital timers only with the digital unit).
    std::set<std::string> layouts;
    std::set<std::string> expected;
    for (const EditCase& c : Cases()) {
        layouts.insert(c.layout);
        if ((c.models & (1u << model)) != 0 && !c.digitalUnit) {
            expected.insert(Link(c));
        }
    }
    std::set<std::string> offered;
    for (const std::string& link : OfferedSheetLinks()) {
        if (layouts.count(link.substr(link.find(']') + 1)) != 0) {
            offered.insert(link);
        }
    }
    EXPECT_EQ(offered, expected);

    int edited = 0;
    for (const EditCase& c : Cases()) {
        if ((c.models & (1u << model)) == 0) {
            continue;
        }
        SCOPED_TRACE(std::string(c.layout) + " model " + std::to_string(model));
        if (c.digitalUnit) {
            // A file from a radio with the digital unit.
            Working().SetByte(11, static_cast<uint8_t>(Working().GetByte(11) | 0x10));
            context->Events().Send(EV_ImageChanged, nullptr, 0);
            Settle();
        }
        if (c.newerRadio) {
            // Data read from a radio of the newer level.
            Working().SetByte(40521, static_cast<uint8_t>(Working().GetByte(40521) | 0x10));
            context->Events().Send(EV_ImageChanged, nullptr, 0);
            Settle();
        }
        ASSERT_TRUE(ClickTreeNodeByLink(Link(c))) << "the tree does not offer the sheet";
        cuiSheet* sheet = form->Sheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->LayoutName(), c.layout);
        const std::vector<uint8_t> before(Working().Data(), Working().Data() + Working().Size());
        sheet->SetCurrent(c.column, c.row);
        ASSERT_EQ(sheet->CursorCol(), c.column);
        ASSERT_EQ(sheet->CursorRow(), c.row);
        const std::string shownBefore = sheet->PlanCell(c.column, c.row, false).text;
        TypeIntoCell(*sheet, c.typed);

        std::vector<int> changed;
        std::vector<int> stray;
        for (int a = 0; a < Working().Size(); ++a) {
            if (Working().GetByte(a) != before[static_cast<size_t>(a)]) {
                (Owned(c, a) ? changed : stray).push_back(a);
            }
        }
        EXPECT_FALSE(changed.empty()) << "nothing changed";
        EXPECT_EQ(stray, std::vector<int>{}) << "bytes the cell does not own changed";
        ASSERT_EQ(form->Sheet(), sheet);
        EXPECT_NE(sheet->PlanCell(c.column, c.row, false).text, shownBefore);
        ++edited;
    }
    EXPECT_GE(edited, 9);
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, SignallingSheetEdits, ::testing::Values(0, 1, 2, 3));

// A receive tone typed on the two-tone sheet is the code's tone, with its
// decode window, upper bound first, each bound 2 % off the tone to the
// nearest unit.
TEST_F(SignallingSheetEdits, ATwoToneReceiveToneIsStoredAsItsWindow)
{
    Start(0);
    ASSERT_TRUE(ClickTreeNodeByLink("[St_Common]GI_Sheet_2Tone_Rx"));
    cuiSheet* sheet = form->Sheet();
    ASSERT_NE(sheet, nullptr);
    int column = 0;
    int row = 0;
    ASSERT_TRUE(Find(*sheet, CL_2T_RxFreq_1st, 3, column, row));
    sheet->SetCurrent(column, row);
    TypeIntoCell(*sheet, "1001");
    const int window = 40582 + 8 * 3;
    EXPECT_EQ(Working().GetWord(window), 10210);
    EXPECT_EQ(Working().GetWord(window + 2), 9810);
    EXPECT_EQ(Working().GetWord(area::kTwoToneTxFreqs.At(3)), 10010);
    EXPECT_EQ(sheet->PlanCell(column, row, false).text, "1001.0");
}

// Every signalling sheet has an edit above for some model type.
TEST(SignallingSheetEditCases, CoverEverySignallingSheet)
{
    std::set<std::string> covered;
    for (const EditCase& c : Cases()) {
        covered.insert(c.layout);
    }
    EXPECT_EQ(covered.size(), 23u);
}

}  // namespace
