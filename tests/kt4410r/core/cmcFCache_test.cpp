#include "CellMarkupFakes.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcFCache.h"
#include "core/cmcGTex.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

namespace {

constexpr int kNar = 112;
constexpr int kNo = 106;

class FCacheTest : public ::testing::Test {
protected:
    FCacheTest()
    {
        // Two lines: the list shows down the columns, so 3 (line 0, column 0),
        // 2 (line 1, column 0), then 1 (line 0, column 2).
        texts.entries["Sql_Cells"] = {
            "{(%CL_Mch_Nar[3])}Wide|{(%CL_Mch_No[9])}other|{(%CL_Mch_Nar[1]:Narrow)}N",
            "{(%CL_Mch_Nar[2])}  Mid |x",
            "#Next",
        };
        texts.entries["Count_Cells"] = {
            "{(@ch0++)(%CL_Mch_No[@ch0])}\\(@ch0+10)",
            "{(@ch0++)(%CL_Mch_No[@ch0])}\\(@ch0+10)",
            "#",
        };
        texts.entries["Empty_Cells"] = {"#End"};
    }

    FakeCellNames names;
    FakeTexts texts;
    cmcCellMarkup markup{names, texts};
    cmcFCache cache{markup, texts};
};

}  // namespace

TEST_F(FCacheTest, TextByValueBuildsEachListOnce)
{
    EXPECT_EQ(cache.Text("Sql", kNar, 1), "Narrow");  // the link text wins over the caption
    EXPECT_EQ(cache.Text("Sql", kNar, 2), "Mid");
    EXPECT_EQ(cache.Text("Sql", kNar, 3), "Wide");
    EXPECT_EQ(cache.Text("Sql", kNar, 9), "error");
    EXPECT_EQ(cache.Text("Sql", kNar, -1), "error");
    const int lookups = texts.lookups;
    EXPECT_EQ(cache.Text("Sql", kNar, 3), "Wide");
    EXPECT_EQ(texts.lookups, lookups);

    // Another cell identifier of the same entry is a list of its own.
    EXPECT_EQ(cache.Text("Sql", kNo, 9), "other");
    EXPECT_EQ(cache.Text("Sql", kNo, 3), "error");

    const auto& list = cache.List("Sql", kNar);
    EXPECT_EQ(list.lineCount, 2);
    EXPECT_EQ(list.widestLine, 3);
    std::vector<int> byValue;
    std::vector<int> byDisplay;
    for (const auto& e : list.byValue) {
        byValue.push_back(e.value);
    }
    for (const auto& e : list.byDisplay) {
        byDisplay.push_back(e.value);
    }
    EXPECT_EQ(byValue, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(byDisplay, (std::vector<int>{3, 2, 1}));
}

TEST_F(FCacheTest, StepsInDisplayOrderWithWrap)
{
    EXPECT_EQ(cache.Step("Sql", kNar, 3, 1), std::nullopt);  // never built yet
    cache.Text("Sql", kNar, 0);
    struct Case {
        int current;
        int step;
        int next;
    };
    const Case cases[] = {
        {3, 1, 2}, {2, 1, 1}, {1, 1, 3},    // forward, wrapping past the end
        {1, -1, 2}, {3, -1, 1},             // back, wrapping before the start
        {8, -1, 1}, {8, 1, 3},              // a value not in the list counts as one past the end
        {3, 0, 3}, {3, 2, 1}, {2, 5, 3},    // any step beyond the end lands on the first entry
        {2, -7, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cache.Step("Sql", kNar, c.current, c.step), c.next) << c.current << " by " << c.step;
    }
}

TEST_F(FCacheTest, EmptyListsAnswerErrorAndNotFound)
{
    EXPECT_EQ(cache.Text("Empty", kNar, 0), "error");
    EXPECT_EQ(cache.Step("Empty", kNar, 0, 1), std::nullopt);
    EXPECT_EQ(cache.Step("Empty", kNar, 0, -1), std::nullopt);
    // Built from an entry that has cells, but none of this identifier.
    EXPECT_EQ(cache.Text("Sql", 0, 0), "error");
    EXPECT_EQ(cache.Step("Sql", 0, 0, 1), std::nullopt);
}

TEST_F(FCacheTest, CountersRunAcrossTheLinesOfAList)
{
    EXPECT_EQ(cache.Text("Count", kNo, 1), "11");
    EXPECT_EQ(cache.Text("Count", kNo, 2), "12");
    EXPECT_EQ(cache.Text("Count", kNo, 0), "error");
}

TEST_F(FCacheTest, AMissingEntryEndsTheProgram)
{
    EXPECT_FATAL(cache.Text("Nothing", kNar, 0), "GTEX Error !\nThe index 'Nothing_Cells' was not found.");
}

TEST(FCacheOverTheTextStore, ListsAndCellModelsComeFromOverlayEntries)
{
    cmcGTex store;
    ASSERT_TRUE(store.UseStrings({
        "#CellModel_Item",
        "S(%CL_Mch_Nar[@ch0])",
        "#Power_Cells",
        "{(@ch0=2)($Item)}High|{(@ch0=0)($Item)}Low\\_",
        "{(@ch0=1)($Item)}Mid",
        "#End_Of_Ovl",
    }));
    FakeCellNames names;
    cmcCellMarkup markup(names, store);
    cmcFCache cache(markup, store);
    EXPECT_EQ(cache.Text("Power", kNar, 0), "Low ");
    EXPECT_EQ(cache.Text("Power", kNar, 1), "Mid");
    EXPECT_EQ(cache.Text("Power", kNar, 2), "High");
    // Display order: 2 (line 0), 1 (line 1), 0 (line 0, column 1).
    EXPECT_EQ(cache.Step("Power", kNar, 2, 1), 1);
    EXPECT_EQ(cache.Step("Power", kNar, 1, 1), 0);
    EXPECT_EQ(cache.Step("Power", kNar, 0, 1), 2);
}
