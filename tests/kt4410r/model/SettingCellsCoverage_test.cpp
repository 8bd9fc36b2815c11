// Which setting cells have an entry, and that none of them writes while it
// only renders.
#include "SettingCellsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>
#include <set>

namespace {

// Inclusive at both ends, so Span(478, 482) holds five ids.
std::set<int> Span(int first, int last)
{
    std::set<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.insert(id);
    }
    return ids;
}

// The cells of 446-973 that are still placeholders.
std::set<int> Placeholders()
{
    // Single ids first, then the inclusive ranges merged in. merge moves the ids out of each
    // temporary Span.
    std::set<int> ids = {453, 651, 652, 675, 685, 700, 830, 837, 843, 867, 869, 870, 874, 893, 894, 942};
    for (const auto& [first, last] :
         {std::pair{478, 482}, {548, 560}, {660, 669}, {710, 712}, {738, 827}, {845, 859}, {861, 863}, {887, 890},
          {896, 903}, {906, 917}, {937, 939}, {945, 961}, {963, 973}}) {
        ids.merge(Span(first, last));
    }
    return ids;
}

// Chooses the category each cell is rendered under in the render sweep. Ids outside the listed
// ranges use CT_Null.
int CategoryOf(int id)
{
    if (id == CL_CEdit) return CT_CEdit;
    if (id >= 565 && id <= 572) return CT_DTMF;
    if (id >= 573 && id <= 574) return CT_CTone;
    if (id >= 575 && id <= 586) return CT_Scan;
    if (id >= 601 && id <= 619) return CT_2Tone_Code;
    if (id >= 620 && id <= 623) return CT_2ToneTX_Common;
    if (id >= 624 && id <= 636) return CT_RX_Code;
    if (id >= 644 && id <= 650) return CT_TX_Code;
    if (id >= 674 && id <= 680) return CT_UserTone;
    if (id >= 918 && id <= 936) return CT_MDC_Alias;
    return CT_Null;
}

using SettingCellsCoverage = SettingCellsTest;

TEST_F(SettingCellsCoverage, EveryCellButThePlaceholdersHasAnEntry)
{
    const std::set<int> placeholders = Placeholders();
    const indCellTable& table = indCellTable::Standard();
    // The table must have an entry exactly when the id is not a placeholder, so both a new entry
    // and a lost one fail.
    for (int id = CL_Comm_UserPassword; id <= 973; ++id) {
        EXPECT_EQ(table.Has(id), placeholders.count(id) == 0) << id;
    }
}

TEST_F(SettingCellsCoverage, RenderingNeverChangesTheImage)
{
    settings.makerMode = true;
    // The fixed seed keeps the random images and row indices the same on every run.
    std::mt19937 rng(4410);
    for (int round = 0; round < 12; ++round) {
        for (int a = 0; a < image.Size(); ++a) {
            image.SetByte(a, static_cast<uint8_t>(rng()));
        }
        // Because round % 2 follows from round % 4, model types 0 and 2 always render with a grid
        // and types 1 and 3 without one.
        grid = round % 2 == 0 ? &gridStandIn : nullptr;
        env.modelType = round % 4;
        for (int id = CL_Comm_UserPassword; id <= 973; ++id) {
            const std::vector<uint8_t> before(image.Data(), image.Data() + image.Size());
            // Rows 0 to 16, so rows past a cell's usual count are rendered too.
            const int index = static_cast<int>(rng() % 17);
            Render(CategoryOf(id), id, index);
            // Stops the test at the first cell that writes while rendering, naming its cell, row
            // and round.
            ASSERT_TRUE(std::equal(before.begin(), before.end(), image.Data())) << "cell " << id << " row " << index << " round " << round;
        }
    }
}

}  // namespace
