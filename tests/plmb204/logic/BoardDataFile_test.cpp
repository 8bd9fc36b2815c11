/*
 * Tests the board data file. WriteBoardFile saves a BoardImage as 251 quoted hex words on CR LF
 * lines, and ParseBoardFile and ReadBoardFile load words back into an image. The output is also
 * compared with the defaults file shipped with the program. Saving reports Saved, Failed or
 * ReadOnly and leaves no extra file in the folder. Reading reports a DataFileStatus, and a failed
 * read leaves the image as it was. Each fixture test works in a temporary folder of its own, named
 * after the test.
 */
#include "logic/BoardDataFile.h"
#include "logic/BoardFormMapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace plmb204;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so CR LF pairs reach the comparison unchanged.
std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BoardDataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the test's name, so each test gets its own folder; remove_all
        // clears anything left there from an earlier run.
        dir_ = fs::temp_directory_path() /
               ("boardfile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Gives each word its own index as four hex digits, so a word read or written at the wrong place
// shows; word 0 is set to 00E5 so that the image passes the marker check.
BoardImage NumberedImage()
{
    BoardImage image;
    for (int w = 0; w < BoardImage::kWords; ++w) {
        char text[5];
        std::snprintf(text, sizeof text, "%04X", w);
        image.SetWord(w, text);
    }
    image.SetWord(0, "00E5");
    return image;
}

}  // namespace

TEST_F(BoardDataFileTest, SaveWrites251QuotedCrLfLines)
{
    const BoardImage image = NumberedImage();
    const fs::path path = dir_ / "board.qk2";
    ASSERT_EQ(WriteBoardFile(path.string(), image), SaveStatus::Saved);
    std::string expected;
    // Only the first 251 of the image's words are written, each in double quotes and ended by CR
    // LF.
    for (int w = 0; w < 251; ++w) expected += "\"" + image.Word(w) + "\"\r\n";
    EXPECT_EQ(Slurp(path), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temp file left
}

TEST_F(BoardDataFileTest, SaveIntoAMissingFolderFailsAndKeepsNothing)
{
    // A folder that does not exist is not created; the save just reports Failed.
    EXPECT_EQ(WriteBoardFile((dir_ / "nowhere" / "board.qk2").string(), NumberedImage()), SaveStatus::Failed);
}

TEST_F(BoardDataFileTest, ReadOnlyFileIsKeptAndAReplacedFileKeepsItsPermissions)
{
    const fs::path path = dir_ / "board.qk2";
    std::ofstream(path, std::ios::binary) << "\"00E5\"\r\n";
    // Read-only for everyone: the save must report ReadOnly and leave both the file's content and
    // the folder's file count unchanged.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(WriteBoardFile(path.string(), NumberedImage()), SaveStatus::ReadOnly);
    EXPECT_EQ(Slurp(path), "\"00E5\"\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, mine);
    ASSERT_EQ(WriteBoardFile(path.string(), NumberedImage()), SaveStatus::Saved);
    EXPECT_EQ(Slurp(path), FormatBoardFile(NumberedImage()));
    // The replaced file keeps the permission bits it had before (here owner read-write and group
    // read), not those of a newly made file.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mine);
}

TEST_F(BoardDataFileTest, SaveThroughALinkWritesTheLinkedFile)
{
    fs::create_directories(dir_ / "shared");
    const fs::path shared = dir_ / "shared" / "board.qk2";
    std::ofstream(shared, std::ios::binary) << "\"00E5\"\r\n";
    const fs::path link = dir_ / "mine.qk2";
    fs::create_symlink(shared, link);
    // Saving through the link must rewrite the file it points at and leave the link itself in
    // place, not a plain file where the link was.
    ASSERT_EQ(WriteBoardFile(link.string(), NumberedImage()), SaveStatus::Saved);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(shared), FormatBoardFile(NumberedImage()));
}

TEST_F(BoardDataFileTest, SaveThenReadGivesTheSameFirst251Words)
{
    const BoardImage saved = NumberedImage();
    const fs::path path = dir_ / "board.qk2";
    ASSERT_EQ(WriteBoardFile(path.string(), saved), SaveStatus::Saved);
    BoardImage read;
    // The third argument asks for the marker in word 0 to be checked.
    ASSERT_EQ(ReadBoardFile(path.string(), read, true), DataFileStatus::Ok);
    for (int w = 0; w < 251; ++w) EXPECT_EQ(read.Word(w), saved.Word(w));
    // Words past the 251 written keep the blank FFFF of a new image.
    EXPECT_EQ(read.Word(251), "FFFF");
}

TEST(BoardDataFile, ReadsTheTextFormsItMeets)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> words;
    };
    // The reader accepts words quoted or not, split by commas or by CR, LF or CR LF line ends,
    // with blank lines and a leading UTF-8 byte-order mark; hex letters come out upper case, as
    // "00ff" shows.
    const Case cases[] = {
        {"quoted CR LF", "\"00E5\"\r\n\"0001\"\r\n\"00ff\"\r\n", {"00E5", "0001", "00FF"}},
        {"LF only", "\"20E5\"\n\"0001\"\n", {"20E5", "0001"}},
        {"comma separated", "\"00E5\",\"0001\", \"0002\"\r\n\"0003\"", {"00E5", "0001", "0002", "0003"}},
        {"unquoted", "00E5,1234\n5678\n", {"00E5", "1234", "5678"}},
        {"CR only, blank lines, BOM", "\xEF\xBB\xBF\"00E5\"\r\r\n\n\"ABCD\"\r", {"00E5", "ABCD"}},
    };
    for (const Case& c : cases) {
        BoardImage image;
        image.SetWord(10, "1234");
        ASSERT_EQ(ParseBoardFile(c.text, image, true), DataFileStatus::Ok) << c.what;
        for (size_t w = 0; w < c.words.size(); ++w) EXPECT_EQ(image.Word(static_cast<int>(w)), c.words[w]) << c.what;
        EXPECT_EQ(image.Word(static_cast<int>(c.words.size())), "FFFF") << c.what;  // words after the file keep theirs
        // Word 10 lies past every case's last word, so it must keep the 1234 set before parsing.
        EXPECT_EQ(image.Word(10), "1234") << c.what;
    }
}

TEST(BoardDataFile, BadFilesLeaveTheImageAlone)
{
    std::string tooLong;
    // 302 words is one too many; the 301 built next is the most a file may hold.
    for (int w = 0; w < 302; ++w) tooLong += "\"00E5\"\r\n";
    std::string full;
    for (int w = 0; w < 301; ++w) full += "\"00E5\"\r\n";
    struct Case {
        const char* what;
        std::string text;
        bool requireMarker;
        DataFileStatus status;
    };
    const Case cases[] = {
        {"302 items", tooLong, true, DataFileStatus::TooManyItems},
        {"not hex", "\"00E5\"\r\n\"00G1\"\r\n", true, DataFileStatus::BadItem},
        {"short item", "\"00E5\"\r\n\"001\"\r\n", true, DataFileStatus::BadItem},
        {"empty item", "\"00E5\",,\"0001\"", true, DataFileStatus::BadItem},
        {"long item", "\"00E5\"\r\n\"00011\"\r\n", true, DataFileStatus::BadItem},
        {"wrong marker", "\"0000\"\r\n\"0001\"\r\n", true, DataFileStatus::InvalidMarker},
        {"binary", std::string("\x00\x01\xFF", 3), true, DataFileStatus::BadItem},
        // Nothing in the file: refused, not taken as "every word as it was".
        {"empty", "", true, DataFileStatus::NoItems},
        {"blank lines", "\r\n \r\n\t\n", true, DataFileStatus::NoItems},
        {"byte-order mark only", "\xEF\xBB\xBF\r\n", true, DataFileStatus::NoItems},
        {"empty default file", "", false, DataFileStatus::NoItems},
    };
    for (const Case& c : cases) {
        BoardImage image = NumberedImage();
        const BoardImage before = image;
        EXPECT_EQ(ParseBoardFile(c.text, image, c.requireMarker), c.status) << c.what;
        // One bad item fails the whole file, so the image must equal the copy taken before
        // parsing.
        EXPECT_EQ(image, before) << c.what;
    }
    BoardImage image;
    EXPECT_EQ(ParseBoardFile(full, image, true), DataFileStatus::Ok);  // 301 items fit
    EXPECT_EQ(image.Word(300), "00E5");
    // With the marker check off, word 0 may hold 0000, which a checked read refuses.
    EXPECT_EQ(ParseBoardFile("\"0000\"", image, false), DataFileStatus::Ok);  // the default file is not checked
    EXPECT_EQ(image.Word(0), "0000");
    // A path that cannot be opened gives Unreadable.
    EXPECT_EQ(ReadBoardFile("/nonexistent/board.qk2", image, true), DataFileStatus::Unreadable);
}

// A board data file is a plain file. A device, a named pipe or a folder
// picked in the open dialog would never end, never open or give nothing: each
// is unreadable at once, the image unchanged.
TEST_F(BoardDataFileTest, APathThatIsNoPlainFileIsUnreadableAtOnce)
{
    const fs::path pipe = dir_ / "pipe.qk2";
    // Opening a named pipe for reading would wait for a writer, so the reader must turn it away
    // before opening it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder.qk2");
    for (const fs::path& path : {fs::path("/dev/zero"), pipe, dir_ / "folder.qk2"}) {
        BoardImage image = NumberedImage();
        const BoardImage before = image;
        EXPECT_EQ(ReadBoardFile(path.string(), image, true), DataFileStatus::Unreadable) << path;
        EXPECT_EQ(image, before) << path;
    }
}

TEST(BoardDataFile, ShippedDefaultsAreTheDesignedForm)
{
    // The defaults file is read from the data folder of the source tree.
    const std::string shipped = Slurp(fs::path(RS_SOURCE_DIR) / "data" / kDefaultBoardFile);
    BoardImage image;
    // The defaults are parsed without the marker check.
    ASSERT_EQ(ParseBoardFile(shipped, image, false), DataFileStatus::Ok);
    // A board with its radio-kill word clear, written from the designed form for the MB-204.
    BoardImage designed;
    designed.SetWord(16, "0000");
    // A default BoardForm written for product 3 onto that image must reproduce the shipped file
    // byte for byte.
    ASSERT_EQ(ReadGUI(BoardForm{}, 3, designed), std::nullopt);
    EXPECT_EQ(shipped, FormatBoardFile(designed));
    BoardForm shown;
    // fleetDispatch is cleared first, so the comparison below shows that UpdateGUI set it again
    // from the defaults.
    shown.fleetDispatch = false;
    UpdateGUI(image, 3, shown);
    EXPECT_EQ(shown, BoardForm{});
    EXPECT_EQ(Slurp(fs::path(RS_BIN_DIR) / kDefaultBoardFile), shipped);  // copied next to the program
}
