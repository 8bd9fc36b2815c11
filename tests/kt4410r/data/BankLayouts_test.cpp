// The bank sheets of the four model types, read from the shipped overlay: each
// places every memory-channel cell that its model type has, and nothing of
// the other types' channel records.
#include "core/cmcGTex.h"
#include "core/TextStores.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

std::set<std::string> Names(std::initializer_list<std::pair<int, int>> runs)
{
    std::set<std::string> names;
    for (const auto& [first, last] : runs) {
        for (int id = first; id <= last; ++id) {
            names.emplace(CellNameOf(id));
        }
    }
    return names;
}

// The channel cells a model type has. The land-mobile set serves types 0, 2
// and 3; type 2 keeps its channels in the PMR record, so the two-tone code and
// the ten receive codes of the land-mobile record do not apply, and its PMR
// and Qros signalling cells do; the digital mode belongs to type 3.
std::set<std::string> CellsOf(int modelType)
{
    switch (modelType) {
    case 0:
        return Names({{CL_Mch_No, CL_Mch_Scrm_Code}});
    case 1:
        return Names({{CL_Mch_No_Pmr, CL_Mch_Scrm_Code_Pmr}});
    case 2:
        return Names({{CL_Mch_No, CL_Mch_CH_Mute},
                      {CL_Mch_Log, CL_Mch_Scrm_Code},
                      {CL_Mch_Moni_Pmr, CL_Mch_PTT_Pmr},
                      {CL_Mch_Form_Pmr, CL_Mch_RxCNo_Pmr},
                      {CL_Mch_Msk_Sig, CL_Mch_Msk_Sig},
                      {CL_Mch_Msk_SendStatus, CL_Mch_Msk_RxCNo}});
    default:
        return Names({{CL_Mch_No, CL_Mch_Scrm_Code}, {CL_Mch_Dig_Sig, CL_Mch_Dig_Sig}});
    }
}

const char* const kModelWords[] = {"Lmr", "Pmr", "PmrB", "DPmr446"};

struct Layout {
    std::set<std::string> cells;
    int rowsBeforeLoop = -1;
    int rowsAfterLoop = 0;
    bool countless = false;
};

// The memory-channel cells named in the layout, and where its channel loop is.
Layout ReadLayout(cmcGTex& texts, const std::string& name)
{
    static const std::regex cellName(R"(%CT_\w+\.(CL_Mch_\w+)\[)");
    Layout layout;
    int rows = 0;
    bool afterLoop = false;
    for (int n = 0; n < 200; ++n) {
        const std::string line = texts.GetLine(name + "_Cells", n);
        if (line.starts_with("#")) {
            break;
        }
        if (line.starts_with(":")) {
            if (line == ":(LoopFrom)") {
                layout.countless = true;
                layout.rowsBeforeLoop = rows;
            } else if (line == ":(LoopTo)") {
                afterLoop = true;
            }
            continue;
        }
        if (afterLoop) {
            ++layout.rowsAfterLoop;
        }
        ++rows;
        for (std::sregex_iterator it(line.begin(), line.end(), cellName), end; it != end; ++it) {
            layout.cells.insert((*it)[1]);
        }
    }
    return layout;
}

class BankLayouts : public testing::TestWithParam<int> {
protected:
    BankLayouts() { texts.Open(texts::OverlayPath(std::string(RS_BIN_DIR) + "/", texts::kDataId)); }
    cmcGTex texts;
};

TEST_P(BankLayouts, PlaceEveryChannelCellOfTheirModelType)
{
    const std::string name = std::string("GI_Sheet_Mch_") + kModelWords[GetParam()];
    const Layout layout = ReadLayout(texts, name);
    std::set<std::string> missing;
    std::set<std::string> foreign;
    const std::set<std::string> wanted = CellsOf(GetParam());
    for (const std::string& cell : wanted) {
        if (!layout.cells.contains(cell)) {
            missing.insert(cell);
        }
    }
    for (const std::string& cell : layout.cells) {
        if (!wanted.contains(cell)) {
            foreign.insert(cell);
        }
    }
    EXPECT_TRUE(missing.empty()) << name << " lacks " << testing::PrintToString(missing);
    EXPECT_TRUE(foreign.empty()) << name << " places " << testing::PrintToString(foreign);
    // The bank sheet's row table counts on five rows before the channel loop
    // and leaves room for at most four after it (138 rows in all).
    EXPECT_TRUE(layout.countless) << name;
    EXPECT_EQ(layout.rowsBeforeLoop, 5) << name;
    EXPECT_LE(layout.rowsAfterLoop, 4) << name;
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, BankLayouts, testing::Values(0, 1, 2, 3));

}  // namespace
