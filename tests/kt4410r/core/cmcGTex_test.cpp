/*
 * Tests cmcGTex, a keyed text store read from an overlay file or from lines in memory. A line of #
 * and a name starts an entry. GetLine counts lines on from that key and may run into the entries
 * that follow. A missing key or line ends the program with a message naming the key. The
 * parameterised cases run the same checks over LF files, CR LF files and string lists, showing
 * that line ends make no difference; the file-only cases cover kMaxLine splitting, missing files,
 * binary junk and binding to a single source.
 */
#include "core/cmcGTex.h"

#include "testsupport/FatalThrows.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Two entries, then the end marker that closes key lookup.
const std::vector<std::string> kSmall = {"#A", "x", "y", "#B", "z", "#End_Of_Ovl"};

// Puts eol after every line, so the joined text ends with a line end.
std::string Join(const std::vector<std::string>& lines, const std::string& eol)
{
    std::string text;
    for (const auto& line : lines) {
        text += line + eol;
    }
    return text;
}

// The exact fatal message the store gives for a missing key or line.
std::string Missing(const std::string& key)
{
    return "GTEX Error !\nThe index '" + key + "' was not found.";
}

// The same lines served three ways: LF file, CR LF file, lines in memory.
enum class Source { FileLf, FileCrLf, Strings };

class GTexSources : public ::testing::TestWithParam<Source> {
protected:
    // Loads the lines through the source chosen by the test parameter; a failed load is recorded
    // as a fatal test failure and leaves Load early.
    void Load(const std::vector<std::string>& lines)
    {
        switch (GetParam()) {
        case Source::FileLf:
            ASSERT_TRUE(store.Open(dir.Write("t.OVL", Join(lines, "\n"))));
            break;
        case Source::FileCrLf:
            ASSERT_TRUE(store.Open(dir.Write("t.OVL", Join(lines, "\r\n"))));
            break;
        case Source::Strings:
            ASSERT_TRUE(store.UseStrings(lines));
            break;
        }
    }

    testsupport::TempDir dir;
    cmcGTex store;
};

TEST_P(GTexSources, LinesOfAnEntryRunOnToWhateverFollows)
{
    Load(kSmall);
    struct Case {
        const char* key;
        int n;
        const char* text;
    };
    const Case cases[] = {
        {"A", 0, "x"}, {"A", 1, "y"}, {"A", 2, "#B"}, {"B", 0, "z"}, {"A", 0, "x"}, {"B", 1, "#End_Of_Ovl"},
        {"A", 1, "y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.GetLine(c.key, c.n), c.text) << c.key << " line " << c.n;
    }
    EXPECT_EQ(store.Get("B"), "z");
    // GetMessage joins the lines up to the next # line with line feeds, giving x\ny for A.
    EXPECT_EQ(store.GetMessage("A"), "x\ny");
}

TEST_P(GTexSources, MissingKeysAndLinesAreFatalWithTheKeyNamed)
{
    Load({"#A", "x", "#A", "second", "#", "#End_Of_Ovl", "#Late", "never"});
    EXPECT_EQ(store.Get("A"), "x");  // the first entry of a key wins
    EXPECT_FATAL(store.Get("Late"), Missing("Late"));
    EXPECT_FATAL(store.Get("a"), Missing("a"));  // keys are case-sensitive
    EXPECT_FATAL(store.Get(""), Missing(""));
    // A negative line number fails the same way a missing key does.
    EXPECT_FATAL(store.GetLine("A", -1), Missing("A"));
    EXPECT_FATAL(store.GetLine("End_Of_Ovl", 2), Missing("End_Of_Ovl"));
    EXPECT_EQ(store.GetLine("A", 1), "#A");  // the store is still usable after a failure
}

TEST_P(GTexSources, HasKeyAnswersWithoutEndingTheProgram)
{
    Load({"#A", "x", "#B", "y", "#End_Of_Ovl", "#Late", "never"});
    EXPECT_TRUE(store.HasKey("B"));
    EXPECT_FALSE(store.HasKey("Late"));  // after the end marker
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("A"));  // found again after a scan to the end
    EXPECT_EQ(store.Get("A"), "x");
}

TEST(GTexUnbound, HasKeyIsFalseWithoutAFile)
{
    cmcGTex store;
    // Opening a path that does not exist still succeeds; HasKey then answers false instead of
    // ending the program.
    ASSERT_TRUE(store.Open("/nonexistent/folder/x.OVL"));
    EXPECT_FALSE(store.HasKey("A"));
}

TEST_P(GTexSources, MessagesStopAtTheFirstHashLine)
{
    Load({"#M", "one", "", "three", "#", "after", "#N", "only", "#End_Of_Ovl"});
    EXPECT_EQ(store.GetMessage("M"), "one\n\nthree");
    EXPECT_EQ(store.GetMessage("N"), "only");
    // A lone "#" is no key: the lines after it still belong to M.
    EXPECT_EQ(store.GetLine("M", 4), "after");
    // A lone # is never a key, so looking it up is fatal.
    EXPECT_FATAL(store.Get("#"), Missing("#"));
}

TEST_P(GTexSources, MessageRunningOffTheEndIsFatal)
{
    Load({"#M", "one", "two"});
    // No # line follows M, so the message runs off the end and fails, while M's single lines stay
    // readable.
    EXPECT_FATAL(store.GetMessage("M"), Missing("M"));
    EXPECT_EQ(store.GetLine("M", 1), "two");
}

// Many keys looked up in a scattered order, lines forwards and backwards,
// enough of them to move keys to the front of the index: every answer must
// match the file.
TEST_P(GTexSources, ScatteredLookupsMatchTheFile)
{
    std::vector<std::string> lines;
    std::map<std::string, std::vector<std::string>> expected;
    // 120 keys with 1 + k % 5 lines each, from one to five; the é puts non-ASCII text into every
    // line.
    for (int k = 0; k < 120; ++k) {
        const std::string key = "GI_K" + std::to_string(k);
        lines.push_back("#" + key);
        for (int n = 0; n < 1 + k % 5; ++n) {
            const std::string text = "text " + std::to_string(k) + "." + std::to_string(n) + " é";
            lines.push_back(text);
            expected[key].push_back(text);
        }
    }
    lines.push_back("#End_Of_Ovl");
    Load(lines);

    // The fixed seed gives the same 3000 lookups on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const int k = static_cast<int>(random() % 120);
        const std::string key = "GI_K" + std::to_string(k);
        const int n = static_cast<int>(random() % expected[key].size());
        ASSERT_EQ(store.GetLine(key, n), expected[key][n]) << key << " line " << n << " step " << i;
    }
}

std::string SourceName(const ::testing::TestParamInfo<Source>& info)
{
    const char* const names[] = {"FileLf", "FileCrLf", "Strings"};
    // Indexed by the enum value, so this array stays in the order of Source.
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(AllSources, GTexSources,
                         ::testing::Values(Source::FileLf, Source::FileCrLf, Source::Strings), SourceName);

TEST(GTexFile, LastLineWithoutLineFeedAndOverlongLines)
{
    testsupport::TempDir dir;
    const std::string longLine(cmcGTex::kMaxLine + 10, 'q');
    cmcGTex store;
    ASSERT_TRUE(store.Open(dir.Write("t.OVL", "#L\n" + longLine + "\n#Tail\nno line feed")));
    EXPECT_EQ(store.GetLine("L", 0), std::string(cmcGTex::kMaxLine, 'q'));
    EXPECT_EQ(store.GetLine("L", 1), std::string(10, 'q'));
    EXPECT_EQ(store.GetLine("L", 2), "#Tail");
    // A last line without a line feed is still read, and nothing follows it.
    EXPECT_EQ(store.Get("Tail"), "no line feed");
    EXPECT_FATAL(store.GetLine("Tail", 1), Missing("Tail"));
}

// Where a line reaches the length limit, whatever follows it (its line end,
// half a CR LF, more text) starts the next line.
TEST(GTexFile, ALineAtTheLimitLeavesItsEndToTheNextLine)
{
    const std::string full(cmcGTex::kMaxLine, 'q');
    const std::string short1(cmcGTex::kMaxLine - 1, 'q');
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> lines;
    };
    // Full plus LF gives the full line, then an empty line, then next, because the LF left over
    // past the limit ends an empty line. With short1 plus CR LF the CR fits at the limit and stays
    // in the line, and the LF then ends an empty line.
    const Case cases[] = {
        {"LF after the limit", full + "\nnext\n", {full, "", "next"}},
        {"CR LF after the limit", full + "\r\nnext\n", {full, "", "next"}},
        {"CR at the limit", short1 + "\r\nnext\n", {short1 + "\r", "", "next"}},
        {"LF before the limit", short1 + "\nnext\n", {short1, "next"}},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        cmcGTex store;
        ASSERT_TRUE(store.Open(dir.Write("t.OVL", "#L\n" + c.body + "#End_Of_Ovl\n")));
        for (size_t n = 0; n < c.lines.size(); ++n) {
            EXPECT_EQ(store.GetLine("L", static_cast<int>(n)), c.lines[n]) << c.name << ", line " << n;
        }
        // Right after the expected lines comes the end marker line, so no extra lines appear.
        EXPECT_EQ(store.GetLine("L", static_cast<int>(c.lines.size())), "#End_Of_Ovl") << c.name;
    }
}

TEST(GTexFile, AMissingFileFailsOnTheFirstLookup)
{
    testsupport::TempDir dir;
    cmcGTex store;
    // Open of an absent file succeeds and the first lookup fails as a missing key; an empty path
    // and a store never opened behave the same.
    EXPECT_TRUE(store.Open(dir.File("absent.OVL")));
    EXPECT_FATAL(store.Get("GI_Sys_AppTitle"), Missing("GI_Sys_AppTitle"));

    cmcGTex unnamed;
    EXPECT_TRUE(unnamed.Open(""));
    EXPECT_FATAL(unnamed.Get("X"), Missing("X"));

    cmcGTex unset;
    EXPECT_FATAL(unset.Get("X"), Missing("X"));
}

TEST(GTexFile, TheSourceIsChosenOnce)
{
    testsupport::TempDir dir;
    const std::string first = dir.Write("a.OVL", "#K\nfirst\n#End_Of_Ovl\n");
    const std::string second = dir.Write("b.OVL", "#K\nsecond\n#End_Of_Ovl\n");
    cmcGTex store;
    EXPECT_TRUE(store.Open(first));
    // Once a store is bound to a file, later Open and UseStrings calls return false and leave the
    // path and the contents unchanged.
    EXPECT_FALSE(store.Open(second));
    EXPECT_FALSE(store.UseStrings({"#K", "strings"}));
    EXPECT_EQ(store.Path(), first);
    EXPECT_EQ(store.Get("K"), "first");

    cmcGTex strings;
    EXPECT_TRUE(strings.UseStrings({"#K", "strings", "#End_Of_Ovl"}));
    // A store bound to strings likewise refuses a later Open.
    EXPECT_FALSE(strings.Open(first));
    EXPECT_EQ(strings.Get("K"), "strings");
}

// Whatever bytes the file holds, a lookup gives a line of the file or the
// fatal failure, never a crash.
TEST(GTexFile, BinaryJunkIsReadSafely)
{
    testsupport::TempDir dir;
    std::string junk = "#K\n";
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        junk.push_back(static_cast<char>(random() % 256));
    }
    // The explicit length 9 keeps the embedded zero bytes, so the #Z key sits among zeros at the
    // end.
    junk += std::string("\0\0#Z\n\0z\n", 9);
    cmcGTex store;
    ASSERT_TRUE(store.Open(dir.Write("junk.OVL", junk)));
    // Each line read must be at most kMaxLine bytes; the first fatal lookup, past the last line,
    // ends the loop.
    for (int n = 0; n < 200; ++n) {
        testsupport::FatalThrows fatal;
        try {
            EXPECT_LE(store.GetLine("K", n).size(), static_cast<size_t>(cmcGTex::kMaxLine));
        } catch (const platform::FatalFailure&) {
            break;
        }
    }
    EXPECT_FATAL(store.Get("absent"), Missing("absent"));
}

TEST(HelpGTex, ReadsTopicLines)
{
    testsupport::TempDir dir;
    cmcHelpGTex help;
    ASSERT_TRUE(help.Open(dir.Write("h.OVL", "#Topic\r\n1\ttopic-one\r\n#\r\n#End_Of_Ovl\r\n")));
    // The help store also binds once, so a second Open returns false.
    EXPECT_FALSE(help.Open(dir.File("other.OVL")));
    EXPECT_EQ(help.GetLine("Topic", 0), "1\ttopic-one");
    // The lone # line is returned like any other line.
    EXPECT_EQ(help.GetLine("Topic", 1), "#");
    EXPECT_FATAL(help.GetLine("Other", 0), Missing("Other"));
}

}  // namespace
