/*
 * Tests the profile reader and writer against real files in a temporary folder. Each test gets its
 * own folder, file name and section, writes raw text with Write and inspects the file with Read.
 * The cases cover defaults for a missing file or key, and conversions that fail and leave the
 * variable alone. They also cover round trips for each value type, keeping foreign sections and
 * keys on save, the path helpers, a save that cannot replace the file, and random damage to a
 * hand-edited profile.
 */
#include "link/clsCmcProfileIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace kt4411r;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name combines the run's random seed with the test name, so every test works
        // in a separate folder, which TearDown removes with all its contents.
        dir = std::filesystem::temp_directory_path() /
              ("kt4411r_profile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        profile.SetPath(dir.string() + "/");
        profile.SetName("KT4411R.rs");
        profile.SetSection("OPTION");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps the \r\n line ends exactly as written, so Read can compare the file byte
    // for byte.
    void Write(const std::string& text) { std::ofstream(profile.GetMyProfile(), std::ios::binary) << text; }
    std::string Read()
    {
        std::ifstream in(profile.GetMyProfile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir;
    clsCmcProfileIO profile;
};

}  // namespace

TEST_F(ProfileTest, MissingFileOrSectionGivesTheDefault)
{
    int16_t port = 7;
    // With no file at all, loadData still reports success and stores the given default.
    EXPECT_TRUE(profile.loadData("ComPort", port, int16_t{1}));
    EXPECT_EQ(port, 1);
    Write("[OTHER]\r\nComPort=4\r\n");
    port = 9;
    EXPECT_TRUE(profile.loadData("ComPort", port));
    EXPECT_EQ(port, 9) << "without a default the variable's own value is the default";
}

TEST_F(ProfileTest, TextsThatDoNotConvertLeaveTheVariable)
{
    Write("[OPTION]\r\nComPort=abc\r\nBig=40000\r\nEmpty=\r\nHalf=2.5\r\n");
    int16_t v = 3;
    // "abc" does not convert, so false is returned even though a default is given, and v keeps 3.
    EXPECT_FALSE(profile.loadData("ComPort", v, int16_t{1}));
    // 40000 is beyond int16_t, so the load fails; the same text converts into an int32_t further
    // down.
    EXPECT_FALSE(profile.loadData("Big", v));
    EXPECT_EQ(v, 3);
    std::string s = "keep";
    // For a string, an empty value counts as not converting.
    EXPECT_FALSE(profile.loadData("Empty", s));
    EXPECT_EQ(s, "keep");
    // "2.5" converts into an int16_t as 2, with the fraction dropped.
    EXPECT_TRUE(profile.loadData("Half", v));
    EXPECT_EQ(v, 2);
    int32_t big = 0;
    EXPECT_TRUE(profile.loadData("Big", big));
    EXPECT_EQ(big, 40000);
}

TEST_F(ProfileTest, ValuesRoundTripByType)
{
    ASSERT_TRUE(profile.saveData("Flag", true));
    ASSERT_TRUE(profile.saveData("Port", int32_t{3}));
    // Trailing blanks are not kept, so the name reads back as "COM three".
    ASSERT_TRUE(profile.saveData("Name", std::string("COM three  ")));
    ASSERT_TRUE(profile.saveData("Level", 2.25));
    const ProfileDate when{2006, 3, 4, 5, 6, 7};
    ASSERT_TRUE(profile.saveData("When", when));
    const std::string text = Read();
    EXPECT_NE(text.find("Flag=1\r\n"), std::string::npos);
    // A date is written as year.month.day-hour:minute:second with two-digit fields.
    EXPECT_NE(text.find("When=2006.03.04-05:06:07\r\n"), std::string::npos);

    bool flag = false;
    int16_t port = 0;
    std::string name;
    double level = 0;
    ProfileDate back;
    EXPECT_TRUE(profile.loadData("Flag", flag));
    EXPECT_TRUE(profile.loadData("Port", port));
    EXPECT_TRUE(profile.loadData("Name", name));
    EXPECT_TRUE(profile.loadData("Level", level));
    EXPECT_TRUE(profile.loadData("When", back));
    EXPECT_TRUE(flag);
    EXPECT_EQ(port, 3);
    EXPECT_EQ(name, "COM three");
    EXPECT_EQ(level, 2.25);
    EXPECT_EQ(back, when);

    // Booleans take "yes" as true and "0" as false. The date text with dashes and no seconds has
    // only 16 characters.
    Write("[OPTION]\r\nFlag=yes\r\nOff=0\r\nWhen=2006-03-04 05:06\r\n");
    flag = false;
    bool off = true;
    EXPECT_TRUE(profile.loadData("Flag", flag));
    EXPECT_TRUE(profile.loadData("Off", off));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(off);
    EXPECT_FALSE(profile.loadData("When", back)) << "only a 19-character date converts";
}

TEST_F(ProfileTest, SavingKeepsUnknownSectionsAndKeys)
{
    Write("; written by hand\r\n[OPTION]\r\nComPort=2\r\nColour=blue\r\n\r\n[Window]\r\nLeft=10\r\n");
    // An existing key is rewritten in place. A new key is appended after the section's last key,
    // ahead of the blank line before the next section.
    ASSERT_TRUE(profile.saveData("ComPort", int32_t{4}));
    ASSERT_TRUE(profile.saveData("ComAutoRelease", int32_t{5}));
    EXPECT_EQ(Read(),
              "; written by hand\r\n[OPTION]\r\nComPort=4\r\nColour=blue\r\nComAutoRelease=5\r\n\r\n"
              "[Window]\r\nLeft=10\r\n");
    // After the save, no ".tmp" file is left beside the profile.
    EXPECT_FALSE(std::filesystem::exists(profile.GetMyProfile() + ".tmp"));
}

TEST_F(ProfileTest, PathHelpers)
{
    EXPECT_EQ(clsCmcProfileIO::GetFileName("C:\\dir\\file.rs"), "file.rs");
    EXPECT_EQ(clsCmcProfileIO::GetPathName("C:\\dir\\file.rs"), "C:\\dir");
    EXPECT_EQ(clsCmcProfileIO::GetFileName("C:file.rs"), "file.rs");
    EXPECT_EQ(clsCmcProfileIO::GetFileName("/opt/kt/KT4411R.rs"), "KT4411R.rs");
    EXPECT_EQ(clsCmcProfileIO::StripTerminator(std::string("ab\0cd", 5)), "ab");
    profile.SetFullPath("/opt/kt/other.rs");
    EXPECT_EQ(profile.Path(), "/opt/kt/");
    EXPECT_EQ(profile.FullPath(), "/opt/kt/other.rs");
}

// A save that cannot replace the profile (a folder holds its name) fails and
// leaves nothing behind: no temporary file beside it.
TEST_F(ProfileTest, AFailedSaveLeavesNoTemporaryFile)
{
    std::filesystem::create_directory(profile.GetMyProfile());
    EXPECT_FALSE(profile.saveData("ComPort", int32_t{3}));
    EXPECT_TRUE(std::filesystem::is_directory(profile.GetMyProfile()));
    // The folder is the only entry left in the test directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "only the folder";
}

// Whatever a hand-edited profile holds, reading a value either converts or
// keeps the variable, and a value saved into it reads back as saved.
TEST_F(ProfileTest, ADamagedProfileReadsSafelyAndTakesASavedValue)
{
    const std::string good =
        "; written by hand\r\n[OPTION]\r\nComPort=2\r\nComAutoRelease=3\r\n\r\n[Window]\r\nLeft=10\r\n";
    // sizeof counts the closing NUL as well, so pick can also insert a zero byte; the literal
    // already embeds \x00 and \xFF.
    static const char kTroublesome[] = "[]=;\r\n \t0-9.eE\x00\xFF";
    // A fixed seed makes every round the same on each run, so a failing text can be reproduced
    // from the message printed with it.
    std::mt19937 random(4411);
    // An empty range returns 0, which avoids a modulo by zero once edits have erased the text
    // completely.
    auto pick = [&random](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
    for (int round = 0; round < 60; ++round) {
        std::string text = good;
        for (size_t k = 0, n = 1 + pick(6); k < n; ++k) {
            const size_t at = pick(text.size() + 1);
            // Each round applies one to six edits. An edit inserts one troublesome character,
            // erases one to six characters, or copies up to 19 characters of the text to a random
            // place.
            switch (pick(3)) {
            case 0: text.insert(at, 1, kTroublesome[pick(sizeof kTroublesome)]); break;
            case 1: text.erase(at, 1 + pick(6)); break;
            default: text.insert(at, text.substr(pick(text.size()), pick(20))); break;
            }
        }
        Write(text);
        int16_t port = 7;
        const bool converted = profile.loadData("ComPort", port, int16_t{1});
        if (!converted) {
            EXPECT_EQ(port, 7) << text;
        }
        double level = 0.5;
        // These loads into other types only run the parsers over the damaged text; their results
        // are not checked.
        profile.loadData("Left", level);
        ProfileDate when{2000, 1, 1, 0, 0, 0};
        profile.loadData("ComAutoRelease", when);

        // Whatever the damage, a save must succeed and its value must read back.
        ASSERT_TRUE(profile.saveData("ComPort", int32_t{4})) << text;
        port = 0;
        EXPECT_TRUE(profile.loadData("ComPort", port)) << text;
        EXPECT_EQ(port, 4) << text;
    }
}
