// A minus sign typed into a cell whose values are never negative: the text is
// refused and the cell keeps its value, on screen, in the image and through a
// save, for each kind of number cell (timer, timer byte, number, fixed point,
// minutes and seconds, a code number, a frequency). The user may open the
// editor first (Enter) or type straight onto the selected cell, where the
// minus sign is the key that opens the editor: both ways end the same.
#include "TypingMainForm.h"
#include "app/indRadioLayout.h"
#include "app/qt/iuiSh_ChBank.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "model/ImageLayout.h"

#include <string>
#include <vector>

namespace {

constexpr int kNewChannelRow = -1;

struct Case {
    const char* link;  // the tree node that opens the sheet
    int cellId;
    int index;         // the cell's index, or kNewChannelRow: the bank's new-channel row
    const char* typed;
    bool enterOpensAList = false;  // the editor opens only for a typed key
};

struct ModelCases {
    int modelType;
    std::vector<Case> cases;
};

const std::vector<ModelCases>& Cases()
{
    static const std::vector<ModelCases> cases = {
        {0,
         {
             {"[St_Common]GI_Sheet_Common", CL_Comm_Tot_Timer, 0, "-10"},
             {"[St_Common]GI_Sheet_Common", CL_Comm_Tot_Reset, 0, "-5"},
             {"[St_Common]GI_Sheet_ScanComm", CL_ScanComm_StopTimer, 0, "-1"},
             {"[St_Common]GI_Sheet_SetMode", CL_SetM_SqlLev, 0, "-7"},
             {"[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0", CL_Mch_FreqR, 0, "-155"},
             {"[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0", CL_Mch_FreqT, 0, "-146.5"},
             {"[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0", CL_Mch_FreqR, kNewChannelRow, "-155"},
         }},
        {2,
         {
             {"[St_Common]GI_Sheet_Msk_Timing", CL_Msk_TimingErr_TAC, 0, "-1"},
             {"[St_Common]GI_Sheet_Msk_Config", CL_Msk_Cfg_Dec_BeepRepeatTimer, 0, "-30"},
             {"[St_Common]GI_Sheet_Msk_Config", CL_Msk_Cfg_Gps_TimeMarker, 0, "-1:00"},
             {"[St_Common]GI_Sheet_5Tone_Rx", CL_5TRx_Abc, 1, "-3", true},
         }},
    };
    return cases;
}

// What the sheets edit: the image past the radio's own layout, which every
// channel edit packs afresh.
std::string WorkingAreas(const cmcEeprom& image)
{
    return std::string(reinterpret_cast<const char*>(image.Data()) + indRadioLayout::kRadioSize,
                       static_cast<size_t>(image.Size() - indRadioLayout::kRadioSize));
}

enum class Way { EditorFirst, StraightOnTheCell };

std::string Describe(const Case& c, Way way)
{
    return std::string(c.link) + " " + std::string(CellNameOf(c.cellId)) + "[" +
           (c.index == kNewChannelRow ? std::string("new row") : std::to_string(c.index)) + "] typed " + c.typed +
           (way == Way::EditorFirst ? " after Enter" : " straight on the cell");
}

class MinusSignTyping : public TypingMainForm, public testing::WithParamInterface<Way> {
protected:
    // The sheet the case's tree node opens.
    cuiSheet* Open(const Case& c)
    {
        if (!ClickTreeNodeByLink(c.link)) {
            return nullptr;
        }
        return form->Sheet();
    }
    // Where the sheet places the case's cell.
    static bool Place(cuiSheet& sheet, const Case& c, int& col, int& row)
    {
        if (c.index != kNewChannelRow) {
            return Find(sheet, c.cellId, c.index, col, row);
        }
        auto* bank = dynamic_cast<iuiSh_ChBank*>(&sheet);
        if (bank == nullptr) {
            return false;
        }
        row = bank->NewChannelRow();
        col = ColumnOf(sheet, row, c.cellId);
        return col >= 0;
    }
    void Type(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        if (GetParam() == Way::EditorFirst) {
            TypeOver(sheet, col, row, text);
        } else {
            TypeStraightOn(sheet, col, row, text);
        }
    }
};

TEST_P(MinusSignTyping, TextWithAMinusSignIsRefusedAndTheValueKeptThroughASave)
{
    for (const ModelCases& model : Cases()) {
        Start(model.modelType);
        std::vector<std::string> shownBefore;
        for (const Case& c : model.cases) {
            SCOPED_TRACE(Describe(c, GetParam()));
            if (c.enterOpensAList && GetParam() == Way::EditorFirst) {
                shownBefore.emplace_back();
                continue;
            }
            cuiSheet* sheet = Open(c);
            ASSERT_NE(sheet, nullptr);
            int col = 0;
            int row = 0;
            ASSERT_TRUE(Place(*sheet, c, col, row));
            const std::string before = Shown(*sheet, col, row);
            const int rows = sheet->RowCount();
            const cmcEeprom image = Working();
            Type(*sheet, col, row, c.typed);
            sheet = form->Sheet();
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(Shown(*sheet, col, row), before);
            EXPECT_EQ(sheet->RowCount(), rows) << "a row came or went";
            EXPECT_TRUE(WorkingAreas(Working()) == WorkingAreas(image)) << "the settings or channels changed";
            shownBefore.push_back(before);
        }
        SaveNewAndReopen("minus" + std::to_string(model.modelType) + ".zqf");
        for (size_t i = 0; i < model.cases.size(); ++i) {
            const Case& c = model.cases[i];
            SCOPED_TRACE(Describe(c, GetParam()) + ", after reopening");
            if (c.enterOpensAList && GetParam() == Way::EditorFirst) {
                continue;
            }
            cuiSheet* sheet = Open(c);
            ASSERT_NE(sheet, nullptr);
            int col = 0;
            int row = 0;
            ASSERT_TRUE(Place(*sheet, c, col, row));
            EXPECT_EQ(Shown(*sheet, col, row), shownBefore[i]);
        }
        EXPECT_EQ(BankSize(Working(), 0), 1) << "the bank's channels as the new document had them";
    }
}

// A number the cell takes ends the same whichever way it was typed: a plus
// sign or a point as its first character counts as it does in the editor,
// where the plus sign changes nothing and ".5" is a half.
TEST_P(MinusSignTyping, APositiveNumberTypedTheSameWayIsTaken)
{
    Start(0);
    struct Taken {
        Case c;
        const char* shown;
    };
    const Taken taken[] = {
        {{"[St_Common]GI_Sheet_Common", CL_Comm_Tot_Timer, 0, "10"}, " 10.000"},
        {{"[St_Common]GI_Sheet_ScanComm", CL_ScanComm_StopTimer, 0, "+1"}, "  1.000"},
        {{"[St_Common]GI_Sheet_SetMode", CL_SetM_SqlLev, 0, ".5"}, "1"},
        {{"[St_Common]GI_Sheet_SetMode", CL_SetM_SqlLev, 0, "+7"}, "7"},
        {{"[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0", CL_Mch_FreqR, 0, "155"}, "155.000000"},
        {{"[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0", CL_Mch_FreqR, 0, "+146.5"}, "146.500000"},
        {{"[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0", CL_Mch_FreqR, kNewChannelRow, "+147"}, "147.000000"},
    };
    for (const Taken& t : taken) {
        SCOPED_TRACE(Describe(t.c, GetParam()));
        cuiSheet* sheet = Open(t.c);
        ASSERT_NE(sheet, nullptr);
        int col = 0;
        int row = 0;
        ASSERT_TRUE(Place(*sheet, t.c, col, row));
        Type(*sheet, col, row, t.c.typed);
        EXPECT_EQ(Shown(*form->Sheet(), col, row), t.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, MinusSignTyping, testing::Values(Way::EditorFirst, Way::StraightOnTheCell),
                         [](const auto& info) {
                             return std::string(info.param == Way::EditorFirst ? "EditorFirst" : "StraightOnTheCell");
                         });

}  // namespace
