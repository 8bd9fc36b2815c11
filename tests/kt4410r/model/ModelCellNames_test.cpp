/*
 * Checks that cell markup built on ModelCellNames turns the category and cell names in a markup
 * line into a numeric category, cell id and index. It also checks that an unknown category name,
 * an unknown cell name or a category name used as a cell is fatal, with a message naming the bad
 * name. Texts come from a source that fails on every lookup.
 */
#include "core/cmcCellMarkup.h"
#include "core/cmcTextSource.h"
#include "model/ModelCellNames.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

namespace {

// A text source whose every lookup is fatal and names the key, so a parse that reached for text
// would fail the test with that message.
class NoTexts : public cmcTextSource {
public:
    std::string GetLine(std::string_view key, int) override
    {
        platform::Fatal("GTEX Error !\nThe index '" + std::string(key) + "' was not found.");
    }
};

}  // namespace

TEST(ModelCellNames, MarkupResolvesTheRealVocabulary)
{
    ModelCellNames names;
    NoTexts texts;
    cmcCellMarkup markup(names, texts);
    cmcCellCounters counters{};
    cmcCellObj cell;

    struct Case {
        const char* line;
        cmcCellIdentity identity;
    };
    const Case cases[] = {
        {"{(%CT_Null.CL_Misc_QuarterPillar)}", {0, CL_Misc_QuarterPillar, 0}},
        {"{(%CT_MDC_Alias.CL_Mdc_Alias1_ID[4])}", {22, 919, 4}},
        {"{(%CT_Mch.CL_Mch_No[2])}", {2, CL_Mch_No, 2}},
        {"{(%.[5])}", {23, 975, 5}},
    };
    for (const auto& c : cases) {
        cell = cmcCellObj();
        // Each case starts from a fresh cell, while the counters are shared across all of them.
        cell.Parse(markup, c.line, nullptr, &counters, false);
        EXPECT_EQ(cell.category, c.identity.category) << c.line;
        EXPECT_EQ(cell.cellId, c.identity.cellId) << c.line;
        EXPECT_EQ(cell.index, c.identity.index) << c.line;
    }
    EXPECT_FATAL(cell.Parse(markup, "{(%CT_Bogus.CL_Null)}", nullptr, &counters, false),
                 "Cannot use the specified category.\n'CT_Bogus'");
    EXPECT_FATAL(cell.Parse(markup, "{(%CT_Mch.CL_Mch_Bogus)}", nullptr, &counters, false),
                 "Cannot use the specified cell.\n'CL_Mch_Bogus'");
    // A category name is no cell name.
    EXPECT_FATAL(cell.Parse(markup, "{(%CT_Mch.CT_Mch)}", nullptr, &counters, false),
                 "Cannot use the specified cell.\n'CT_Mch'");
}
