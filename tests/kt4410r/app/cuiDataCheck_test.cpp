/*
 * Runs the data check over a small check list against a handler that fails chosen checks. The
 * check walks the list's cells, then one bank check for each bank, passing each to the handler
 * with the owner given. It counts the errors and warnings the handler flags and collects each
 * failed check's sheet link, building bank links from the model word.
 */
#include "app/cuiDataCheck.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcCellObj.h"
#include "core/cmcGTex.h"
#include "model/CellId.h"
#include "model/ModelCellNames.h"

#include <gtest/gtest.h>

namespace {

// A check list of three cells, one of them without a node, over a handler
// that fails some checks and records what it was asked.
class DataCheckTest : public ::testing::Test {
protected:
    DataCheckTest()
    {
        // Two checks name a sheet and the SelfID check names none; "#" ends the list.
        texts.UseStrings({"#GI_WarningCheckList", "{(%CL_Check_Msk_IdRange:[St_Common]GI_Sheet_Msk_IdRange)}",
                          "{(%CL_Check_Msk_Config:[St_Common]GI_Sheet_Msk_Config)}", "{(%CL_Check_Mdc_SelfID)}", "#",
                          "#End_Of_Ovl"});
    }

    struct Asked {
        int cellId;
        int index;
        int bank;
        void* owner;
    };

    CellHandler Handler()
    {
        return [this](cmcCellCapsule& capsule) {
            asked.push_back({capsule.cell->cellId, capsule.cell->index, capsule.bankContext, capsule.owner});
            const int id = capsule.cell->cellId;
            const bool bank = id == CL_Check_Mch;
            // IdRange, SelfID and bank 3 fail as errors, while Config and bank 5 fail as warnings,
            // giving the three errors and two warnings expected below.
            if (id == CL_Check_Msk_IdRange || id == CL_Check_Mdc_SelfID || (bank && capsule.bankContext == 3)) {
                capsule.flags |= cmcCellCapsule::kError;
            } else if (id == CL_Check_Msk_Config || (bank && capsule.bankContext == 5)) {
                capsule.flags |= cmcCellCapsule::kWarning;
            }
            return 0;
        };
    }

    cmcGTex texts;
    ModelCellNames names;
    cmcCellMarkup markup{names, texts};
    std::vector<Asked> asked;
    int owner = 0;
};

TEST_F(DataCheckTest, CountsEveryFailedCheckAndNamesItsNode)
{
    // The model word fills the bank links, as in "[St_ChBank]GI_Sheet_Mch_Pmr,Bank 3".
    const cuiDataCheck::Result result = cuiDataCheck::Run(texts, markup, Handler(), "Pmr", &owner);
    EXPECT_EQ(result.errors, 3);
    EXPECT_EQ(result.warnings, 2);
    // A check without a node counts, with an empty link.
    EXPECT_EQ(result.errorLinks, (std::vector<std::string>{"[St_Common]GI_Sheet_Msk_IdRange", "",
                                                           "[St_ChBank]GI_Sheet_Mch_Pmr,Bank 3"}));
    EXPECT_EQ(result.warningLinks,
              (std::vector<std::string>{"[St_Common]GI_Sheet_Msk_Config", "[St_ChBank]GI_Sheet_Mch_Pmr,Bank 5"}));
    EXPECT_TRUE(result.marksTree);
}

// Each bank's check asks about its own bank, so a bank's fault marks its own
// node.
TEST_F(DataCheckTest, EveryBankIsAskedAboutOnceAndByItsOwnNumber)
{
    (void)cuiDataCheck::Run(texts, markup, Handler(), "Lmr", &owner);
    // The three list checks come first, then the bank checks in order, each carrying its bank
    // number as both index and bank context.
    ASSERT_EQ(asked.size(), 3u + cuiDataCheck::kBanks);
    for (const Asked& a : asked) {
        EXPECT_EQ(a.owner, &owner);
    }
    for (int b = 0; b < cuiDataCheck::kBanks; ++b) {
        const Asked& a = asked[static_cast<size_t>(3 + b)];
        EXPECT_EQ(a.cellId, CL_Check_Mch);
        EXPECT_EQ(a.index, b);
        EXPECT_EQ(a.bank, b);
    }
    EXPECT_EQ(asked[0].bank, 0) << "the list's checks ask about no bank";
}

}  // namespace
