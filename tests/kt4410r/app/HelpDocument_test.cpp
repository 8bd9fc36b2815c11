// The help document that ships beside the program has a section for every
// help context the help overlay gives, and every topic leads to a context.
#include "core/cmcGTex.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Collects an entry's lines by index, stopping at the first line that is exactly "#"; that line is
// left out.
std::vector<std::string> Entry(cmcHelpGTex& help, const char* key)
{
    std::vector<std::string> lines;
    for (int n = 0;; ++n) {
        std::string line = help.GetLine(key, n);
        if (line == "#") {
            return lines;
        }
        lines.push_back(std::move(line));
    }
}

// Returns field n (counted from zero) of a tab-separated line, or an empty string when the line
// has fewer than n tabs. For "Topic\t12\tx" and n = 1, the first tab is at 5 and from becomes 6;
// the next tab is at 8, so the result is substr(6, 2) = "12".
std::string Field(const std::string& line, int n)
{
    size_t from = 0;
    for (int i = 0; i < n; ++i) {
        from = line.find('\t', from);
        if (from == std::string::npos) {
            return {};
        }
        ++from;
    }
    return line.substr(from, line.find('\t', from) - from);
}

TEST(HelpDocumentTest, EveryContextHasASectionAndEveryTopicAContext)
{
    cmcHelpGTex help;
    ASSERT_TRUE(help.Open(std::string(RS_BIN_DIR) + "/KT4410RH.OVL"));
    cmcGTex texts;
    ASSERT_TRUE(texts.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL"));
    // The help document's file name is the first line of GI_Sys_MyHelpFile in the main texts.
    const std::string document =
        testsupport::TempDir::Read(std::string(RS_BIN_DIR) + "/" + texts.GetLine("GI_Sys_MyHelpFile", 0));
    ASSERT_FALSE(document.empty());

    std::set<std::string> topicsWithContext;
    const std::vector<std::string> contexts = Entry(help, "GI_AppItem_Context_ID");
    // Guards against an empty or missing entry, which would let the loop below pass without
    // checking anything.
    ASSERT_GT(contexts.size(), 10u);
    for (const std::string& line : contexts) {
        const std::string number = Field(line, 1);
        ASSERT_GT(std::atoi(number.c_str()), 0) << line;
        // Each context number must appear in the document as the exact attribute id="context-N".
        EXPECT_NE(document.find("id=\"context-" + number + "\""), std::string::npos) << line;
        topicsWithContext.insert(Field(line, 0));
    }
    for (const char* key : {"GI_AppItem_Topic_ID", "GI_AppItem_Key_Assign_Topic_ID"}) {
        for (const std::string& line : Entry(help, key)) {
            // Topic lines carry their topic in field 1, and that name must match field 0 of some
            // context line.
            EXPECT_EQ(topicsWithContext.count(Field(line, 1)), 1u) << key << ": " << line;
        }
    }
}

}  // namespace
