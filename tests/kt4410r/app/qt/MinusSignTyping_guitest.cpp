// A minus sign typed into a cell whose values are never negative: the text is
// refused and the cell keeps its value, on screen, in the image and through a
// save, for each kind of number cell (timer, timer byte, number, fixed point,
// minutes and seconds).
#include "TypingMainForm.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"

#include <string>
#include <vector>

namespace {

struct Case {
    const char* layout;
    int cellId;
    const char* typed;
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
             {"GI_Sheet_Common", CL_Comm_Tot_Timer, "-10"},
             {"GI_Sheet_Common", CL_Comm_Tot_Reset, "-5"},
             {"GI_Sheet_ScanComm", CL_ScanComm_StopTimer, "-1"},
             {"GI_Sheet_SetMode", CL_SetM_SqlLev, "-7"},
         }},
        {2,
         {
             {"GI_Sheet_Msk_Timing", CL_Msk_TimingErr_TAC, "-1"},
             {"GI_Sheet_Msk_Config", CL_Msk_Cfg_Dec_BeepRepeatTimer, "-30"},
             {"GI_Sheet_Msk_Config", CL_Msk_Cfg_Gps_TimeMarker, "-1:00"},
         }},
    };
    return cases;
}

using MinusSignTyping = TypingMainForm;

TEST_F(MinusSignTyping, TextWithAMinusSignIsRefusedAndTheValueKeptThroughASave)
{
    for (const ModelCases& model : Cases()) {
        Start(model.modelType);
        std::vector<std::string> shownBefore;
        for (const Case& c : model.cases) {
            SCOPED_TRACE(std::string(c.layout) + " " + std::string(CellNameOf(c.cellId)) + " typed " + c.typed);
            cuiSheet* sheet = OpenFromTree(c.layout);
            ASSERT_NE(sheet, nullptr);
            int col = 0;
            int row = 0;
            ASSERT_TRUE(Find(*sheet, c.cellId, 0, col, row));
            const std::string before = Shown(*sheet, col, row);
            const cmcEeprom image = Working();
            TypeOver(*sheet, col, row, c.typed);
            EXPECT_EQ(Shown(*sheet, col, row), before);
            EXPECT_TRUE(Working().Equals(image)) << "the image changed";
            shownBefore.push_back(before);
        }
        SaveNewAndReopen("minus" + std::to_string(model.modelType) + ".zqf");
        for (size_t i = 0; i < model.cases.size(); ++i) {
            const Case& c = model.cases[i];
            SCOPED_TRACE(std::string(c.layout) + " " + std::string(CellNameOf(c.cellId)) + " after reopening");
            cuiSheet* sheet = OpenFromTree(c.layout);
            ASSERT_NE(sheet, nullptr);
            int col = 0;
            int row = 0;
            ASSERT_TRUE(Find(*sheet, c.cellId, 0, col, row));
            EXPECT_EQ(Shown(*sheet, col, row), shownBefore[i]);
        }
    }
}

}  // namespace
