// Every sheet the program can be asked to open names a layout that the
// shipped overlay holds: the tree's nodes and branches, the data check's list
// and the bank checks of every model type.
#include "core/cmcCellMarkup.h"
#include "core/cmcCellObj.h"
#include "core/cmcGTex.h"
#include "model/ModelCellNames.h"
#include "ui/LayoutText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const char* const kModelWords[] = {"Lmr", "Pmr", "PmrB", "DPmr446"};

class SheetLinksTest : public ::testing::Test {
protected:
    SheetLinksTest() { shipped.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL"); }

    // The lines of an entry up to its end ("#").
    std::vector<std::string> Lines(const char* key)
    {
        std::vector<std::string> lines;
        for (int n = 0;; ++n) {
            std::string line = shipped.GetLine(key, n);
            if (!line.empty() && line[0] == '#') {
                return lines;
            }
            lines.push_back(std::move(line));
        }
    }
    // The link of a cell in mark-up; tree lines start with their depth marks.
    std::string LinkOf(std::string_view markup, bool treeLine)
    {
        if (treeLine) {
            const size_t depth = markup.find_first_not_of('+');
            markup.remove_prefix(std::min(markup.size(), depth == std::string_view::npos ? markup.size() : depth + 1));
        }
        cmcCellObj cell;
        parser.Parse(cell, markup, nullptr, nullptr, false);
        return cell.linkText.value_or(std::string());
    }
    static std::string Fill(std::string text, const std::string& word, int bank)
    {
        text.replace(text.find("%s"), 2, word);
        text.replace(text.find("%d"), 2, std::to_string(bank));
        return text;
    }
    void ExpectLayout(const std::string& link, const std::string& from)
    {
        const std::string name = SplitSheetLink(link).name;
        EXPECT_TRUE(shipped.HasKey(name + "_Cells")) << link << " (" << from << ")";
        links.insert(link);
    }

    cmcGTex shipped;
    ModelCellNames names;
    cmcCellMarkup parser{names, shipped};
    std::set<std::string> links;
};

TEST_F(SheetLinksTest, EveryTreeCheckListAndBankCheckLinkNamesAShippedLayout)
{
    for (const std::string& line : Lines("GI_Tree_Main_Body")) {
        if (const std::string link = LinkOf(line, true); !link.empty()) {
            ExpectLayout(link, "GI_Tree_Main_Body");
        }
    }
    ExpectLayout(LinkOf(shipped.GetLine("GI_Tree_Branch_Mch_BankOperation", 0), true),
                 "GI_Tree_Branch_Mch_BankOperation");
    for (const std::string& line : Lines("GI_WarningCheckList")) {
        ExpectLayout(LinkOf(line, false), "GI_WarningCheckList");
    }
    for (const char* word : kModelWords) {
        for (int bank = 0; bank < 8; ++bank) {
            ExpectLayout(LinkOf(Fill(shipped.GetLine("GI_Tree_Branch_Mch_Bank", 0), word, bank), true),
                         "GI_Tree_Branch_Mch_Bank");
            ExpectLayout(LinkOf(Fill("{(%CL_Check_Mch:[St_ChBank]GI_Sheet_Mch_%s,Bank %d)}", word, bank), false),
                         "bank check");
        }
    }
    // The five sheets of the check list, the four bank layouts and the tree's own.
    EXPECT_GE(links.size(), 5u + 4u * 8u + 3u);
}

}  // namespace
