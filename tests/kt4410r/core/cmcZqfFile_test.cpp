/*
 * Checks the reading and writing of clone files, text files with a header line of eight hex
 * digits, '#' tag lines and hex data lines, against a 45100-byte image. Each test sets up a
 * cmcZqfFile much as the program does: it attaches an image and sets the model id, sub id and a
 * map-revision callback. It then calls Write or Read against files in a temporary folder. A
 * scripted message box records every warning, so a test can check the returned code, the one box
 * shown for a failure, and whether the target image was left as it was. Read codes 1 to 9 index
 * the message keys in ExpectedBox in that order.
 */
#include "core/cmcZqfFile.h"

#include "core/TextStores.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include <sys/stat.h>

namespace {

// The header's first four hex digits, "2926" in kHeader, must match this id, or the read fails
// with code 3.
constexpr int kModel = 0x2926;
// 45100 is not a multiple of 8: 45100 % 8 = 4. The whole-image coverage case therefore ends
// partway through a byte.
constexpr int kImageSize = 45100;

class ZqfFileTest : public ::testing::Test {
protected:
    ZqfFileTest()
    {
        // The image is resized and filled before any test body runs, so every test starts from the
        // same pattern.
        image.Resize(kImageSize);
        for (int a = 0; a < kImageSize; ++a) {
            // Adding a / 256 makes each 256-byte page differ. For example, a = 0x100 gives 1792 +
            // 1 = 1793, stored as 0x01, while a = 0 gives 0. A block copied to the wrong page
            // would then fail the comparison.
            image.SetByte(a, static_cast<uint8_t>(a * 7 + a / 256));
        }
    }

    // A file object set up as the program sets it up to load a file.
    void Prepare(cmcZqfFile& file, cmcEeprom& target)
    {
        file.AttachImage(target);
        file.SetModelId(kModel);
        file.SetSubId(0);
        // The callback keeps the revision it was given and accepts only 6 or below. That is why
        // "#MapRev=7" fails with code 5 while revision 6 round-trips.
        file.SetMapRevCallback(
            [this](void*, int mapRev) {
                seenMapRev = mapRev;
                return mapRev <= 6;
            },
            nullptr);
    }

    // Each call overwrites in.dat and reads it with a new file object, so no state carries over
    // from a previous case.
    int ReadText(const std::string& text, const cmcRangeList* ranges, cmcEeprom& target)
    {
        cmcZqfFile file;
        Prepare(file, target);
        return file.Read(dir.Write("in.dat", text), ranges);
    }

    // A read's result is headed "could not be used", a save's "could not be saved".
    std::string ExpectedBox(int code, bool save = false)
    {
        // Entry 0 is empty because code 0 is success and shows no box. Codes 1 to 9 pick the
        // message in the order listed.
        static const char* const keys[] = {"",
                                           "GI_Mess_FileErr_FileOpen",
                                           "GI_Mess_FileErr_FileAccess",
                                           "GI_Mess_FileErr_Model",
                                           "GI_Mess_FileErr_Extra",
                                           "GI_Mess_FileErr_MapRev",
                                           "GI_Mess_FileErr_Format",
                                           "GI_Mess_FileErr_Coverage",
                                           "GI_Mess_FileErr_Data",
                                           "GI_Mess_FileErr_Newer"};
        // The expected box text is the headline, a blank line and then the message.
        return texts::Texts().Get(save ? "GI_Mess_FileErr_SaveHeadline" : "GI_Mess_FileErr_Headline") + "\n\n" +
               texts::Texts().Get(keys[code]);
    }

    void ExpectOneBox(int code, bool save = false)
    {
        // As an ASSERT inside a void helper, this ends only the helper, not the calling test, when
        // the count is wrong.
        ASSERT_EQ(boxes.History().size(), 1u);
        const auto& box = boxes.History()[0];
        EXPECT_EQ(box.caption, texts::Texts().Get("GI_Sys_AppTitle"));
        EXPECT_EQ(box.text, ExpectedBox(code, save));
        EXPECT_EQ(box.icon, platform::MsgIcon::Warning);
        EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
    }

    testsupport::TempDir dir;
    testsupport::ScriptedMessageBox boxes;
    cmcEeprom image;
    // -100 is a value no read passes to the callback, so a test can tell whether the callback ran.
    int seenMapRev = -100;
};

// A complete header: the id line, an empty comment and map revision 3, which the fixture's
// callback accepts.
const std::string kHeader = "29260000\n#Comment=\n#MapRev=3\n";
// The 16 bytes at 0x20 as one data line (values 0..15, sum irrelevant).
const std::string kLine20 = "002010000102030405060708090A0B0C0D0E0F\n";

TEST_F(ZqfFileTest, WrittenFileHasTheDocumentedLines)
{
    cmcZqfFile file;
    file.AttachImage(image);
    file.SetModelId(kModel);
    file.SetComment("Depot A");
    file.SetMapRev(3);
    const std::string path = dir.File("radio.dat");
    // The pair {1, 0} has first greater than last and ends the list, so the pair {0x40, 0x4F}
    // after it is never written.
    ASSERT_EQ(file.Write(path, {{0x0005, 0x0017}, {1, 0}, {0x40, 0x4F}}), cmcZqfFile::kOk);

    std::string bytes05;
    char hex[3];
    for (int a = 0x05; a <= 0x0F; ++a) {
        std::snprintf(hex, sizeof hex, "%02X", image.GetByte(a));
        bytes05 += hex;
    }
    const std::string text = testsupport::TempDir::Read(path);
    // Everything before the first data line is the id line followed by the tags, with the comment
    // written exactly as set.
    EXPECT_EQ(text.substr(0, text.find("00050B")), "29260000\n#Comment=Depot A\n#MapRev=3\n");
    // Data lines break at 16-byte boundaries. The range 0x05..0x17 becomes "00050B", which is 11
    // bytes from 0x05 to 0x0F, followed by "001008", which is 8 bytes from 0x10 to 0x17.
    EXPECT_NE(text.find("\n00050B" + bytes05 + "\n001008"), std::string::npos) << text;
    EXPECT_EQ(text.find("0040"), std::string::npos) << "pairs after the end pair are not written";
    EXPECT_TRUE(boxes.History().empty());
}

TEST_F(ZqfFileTest, WriteThenReadGivesTheSameImageCommentAndRevision)
{
    const cmcRangeList ranges = {{0, 0x7D7F}, {0x8000, 0x8000}, {0x9000, kImageSize - 1}};
    cmcZqfFile out;
    out.AttachImage(image);
    out.SetModelId(kModel);
    out.SetSubId(0);
    out.SetComment("two\nlines");  // a line break would make the file unreadable
    out.SetMapRev(6);
    const std::string path = dir.File("radio.dat");
    ASSERT_EQ(out.Write(path, ranges), cmcZqfFile::kOk);

    cmcEeprom back;
    back.Resize(kImageSize);
    // The 0xEE fill shows which bytes the read left alone: all bytes outside the three ranges must
    // keep it.
    back.Fill(0xEE);
    cmcZqfFile in;
    Prepare(in, back);
    ASSERT_EQ(in.Read(path, &ranges), cmcZqfFile::kOk);
    EXPECT_EQ(seenMapRev, 6);
    EXPECT_EQ(in.MapRev(), 6);
    EXPECT_EQ(in.Comment(), "two lines");
    for (int a = 0; a < kImageSize; ++a) {
        const bool inRanges = a <= 0x7D7F || a == 0x8000 || a >= 0x9000;
        ASSERT_EQ(back.GetByte(a), inRanges ? image.GetByte(a) : 0xEE) << a;
    }
    EXPECT_TRUE(boxes.History().empty());
    // Only radio.dat may remain, so a successful write leaves no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary left";
}

// Every failure of a read: its code, its warning box, and the image as it was.
TEST_F(ZqfFileTest, BrokenFilesGiveTheirCodeAndLeaveTheImageAlone)
{
    const cmcRangeList ranges20 = {{0x20, 0x2F}};
    const cmcRangeList ranges20and30 = {{0x20, 0x3F}};
    const cmcRangeList ranges21 = {{0x21, 0x2F}};
    struct Case {
        const char* what;
        std::string text;
        const cmcRangeList* ranges;
        int code;
    };
    // Some cases need their numbers traced. "B02A04…" starts at 45098 and its four bytes reach
    // 45101, past the last index 45099, so it fails with code 8. kLine20 covers 0x20..0x2F: asked
    // for 0x20..0x3F it lacks bytes and gives code 7, while against 0x21..0x2F byte 0x20 lies
    // outside and gives code 8. The 517-character line is a full 255-byte line with one extra
    // digit.
    const Case cases[] = {
        {"model code differs", "29270000\n#MapRev=3\n" + kLine20, nullptr, 3},
        {"sub-code differs", "29260100\n#MapRev=3\n" + kLine20, nullptr, 4},
        {"map revision refused", "29260000\n#MapRev=7\n" + kLine20, nullptr, 5},
        {"header of 7 digits", "2926000\n" + kLine20, nullptr, 6},
        {"letter in the header", "2926000A\n" + kLine20, nullptr, 6},
        {"empty file", "", nullptr, 6},
        {"blank data line", kHeader + kLine20 + "\n", nullptr, 6},
        {"letter G", kHeader + "002001G0\n", nullptr, 6},
        {"count disagrees", kHeader + "0020030102\n", nullptr, 6},
        {"line of 517", kHeader + "0000FF" + std::string(510, '0') + "0\n", nullptr, 6},
        {"zero-length data line", kHeader + "002000\n", nullptr, 6},
        {"bytes missing", kHeader + kLine20, &ranges20and30, 7},
        {"range list without data", kHeader, &ranges20, 7},
        {"address past the image", kHeader + "FFF001AA\n", nullptr, 8},
        {"run past the image", kHeader + "B02A04AABBCCDD\n", nullptr, 8},
        {"byte outside the ranges", kHeader + kLine20, &ranges21, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.ClearHistory();
        // Each case reads into a fresh copy of the pattern, so the Equals check proves that a
        // failed read changed nothing.
        cmcEeprom target = image;
        EXPECT_EQ(ReadText(c.text, c.ranges, target), c.code);
        EXPECT_TRUE(target.Equals(image));
        ExpectOneBox(c.code);
    }
}

TEST_F(ZqfFileTest, OpenFailuresAndHeaderCheckCodes)
{
    cmcEeprom target = image;
    cmcZqfFile file;
    Prepare(file, target);
    EXPECT_EQ(file.Read(dir.File("absent.dat"), nullptr), cmcZqfFile::kOpenFailed);
    ExpectOneBox(1);
    // A folder by the file's name opens on this system but cannot be read.
    boxes.ClearHistory();
    std::filesystem::create_directory(dir.File("folder.dat"));
    EXPECT_EQ(file.Read(dir.File("folder.dat"), nullptr), cmcZqfFile::kOpenFailed);
    ExpectOneBox(1);
    EXPECT_FALSE(target.Differs(image));

    // The header ends in 0001. Its sub value reaches the header callback as 1, which the loop
    // checks.
    const std::string path = dir.Write("newer.dat", "29260001\n#MapRev=3\n" + kLine20);
    struct Case {
        int putOut;
        int expected;
    };
    // A refusal that puts out no failure code must still fail.
    for (const Case c : {Case{9, 9}, Case{4, 4}, Case{0, 3}, Case{42, 3}}) {
        boxes.ClearHistory();
        int seenSub = -1;
        file.SetHeaderCallback(
            [&](void*, int model, int sub, int& code) {
                EXPECT_EQ(model, kModel);
                seenSub = sub;
                code = c.putOut;
                return false;
            },
            nullptr);
        EXPECT_EQ(file.Read(path, nullptr), c.expected);
        EXPECT_EQ(seenSub, 1);
        ExpectOneBox(c.expected);
    }
    // Once the callback accepts the header, the same file reads and overwrites 0x20..0x2F. Those
    // bytes differ from the pattern, so the image differs.
    file.SetHeaderCallback([](void*, int, int, int&) { return true; }, nullptr);
    EXPECT_EQ(file.Read(path, nullptr), cmcZqfFile::kOk);
    EXPECT_TRUE(target.Differs(image));
}

// A clone file is a plain file. A device or a named pipe picked in the open
// dialog would never end (or never open): it is refused at once, as a file
// that cannot be opened.
TEST_F(ZqfFileTest, APathThatIsNoPlainFileIsRefusedAtOnce)
{
    // A named pipe would block an ordinary open, so the refusal must come before any read is
    // attempted.
    ASSERT_EQ(::mkfifo(dir.File("pipe.zqf").c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), dir.File("pipe.zqf")}) {
        SCOPED_TRACE(path);
        boxes.ClearHistory();
        cmcEeprom target = image;
        cmcZqfFile file;
        Prepare(file, target);
        EXPECT_EQ(file.Read(path, nullptr), cmcZqfFile::kOpenFailed);
        ExpectOneBox(1);
        EXPECT_FALSE(target.Differs(image));
    }
}

TEST_F(ZqfFileTest, LineEndsAreReadAlike)
{
    const cmcRangeList ranges = {{0x20, 0x2F}};
    // This is the data line without its final line feed. Together with the CR LF text, it checks
    // both a missing last line end and CR LF endings.
    const std::string lastLine = kLine20.substr(0, kLine20.size() - 1);
    const std::string crlf = "29260000\r\n#Comment=x\r\n#MapRev=3\r\n" + lastLine + "\r\n";
    for (const std::string& text : {kHeader + lastLine, crlf}) {
        cmcEeprom target = image;
        ASSERT_EQ(ReadText(text, &ranges, target), cmcZqfFile::kOk);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(target.GetByte(0x20 + i), i);
        }
    }
    cmcEeprom target = image;
    // A header with no line feed and no range list is a valid file with no data, and the image is
    // left as it was.
    EXPECT_EQ(ReadText("29260000", nullptr, target), cmcZqfFile::kOk) << "header alone, no line feed";
    EXPECT_TRUE(boxes.History().empty());
}

// A whole image in CR LF lines, its lines shifted by comments of every length
// from 0 to 39 characters, so that line ends, carriage returns and long
// comments fall at every place of the file: each reads as the LF file does.
TEST_F(ZqfFileTest, LongFilesReadAlikeWhereverTheirLinesFall)
{
    const cmcRangeList ranges = {{0, kImageSize - 1}};
    cmcZqfFile out;
    out.AttachImage(image);
    out.SetModelId(kModel);
    out.SetMapRev(3);
    const std::string path = dir.File("whole.dat");
    ASSERT_EQ(out.Write(path, ranges), cmcZqfFile::kOk);
    const std::string lf = testsupport::TempDir::Read(path);
    // This offset points just after the id line. The shifting comment and the long comment are
    // inserted there, ahead of the written tag lines.
    const size_t afterHeader = lf.find('\n') + 1;
    // This comment is 100 characters longer than kMaxKeptLine, so its reading must cope with a
    // line longer than the part that is kept.
    const std::string longComment = "#" + std::string(cmcZqfFile::kMaxKeptLine + 100, 'c') + "\n";

    for (size_t shift = 0; shift < 40; ++shift) {
        SCOPED_TRACE(shift);
        std::string text = lf.substr(0, afterHeader) + "#" + std::string(shift, 's') + "\n" + longComment +
                           lf.substr(afterHeader);
        std::string crlf;
        for (char c : text) {
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        cmcEeprom target;
        // The target is not filled, so only the Equals check, which covers every byte, decides
        // each shift.
        target.Resize(kImageSize);
        ASSERT_EQ(ReadText(crlf, &ranges, target), cmcZqfFile::kOk);
        ASSERT_TRUE(target.Equals(image));
    }
    EXPECT_TRUE(boxes.History().empty());
}

TEST_F(ZqfFileTest, MapRevisionComesFromAnyLineCarryingTheTag)
{
    struct Case {
        std::string lines;
        int seen;
    };
    // The last line that carries the tag decides the revision. Blanks before the number are
    // skipped and any trailing text is ignored. A number too large for an int reads as 0x7FFFFFFF.
    // With no tag at all, the callback still runs with the value the object already held, which is
    // -1.
    const Case cases[] = {
        {"#MapRev=5\n", 5},
        {"#MapRev=5\n#Comment=see MapRev=2\n", 0},  // read from after the eighth character
        {"#Comment=MapRev=2\n#MapRev=4\n", 4},
        {"#MapRev=  3x\n", 3},
        {"#MapRev=99999999999999\n", 0x7FFFFFFF},
        {"", -1},  // nothing in the file: the value set before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        cmcEeprom target = image;
        cmcZqfFile file;
        Prepare(file, target);
        file.SetMapRevCallback(
            [&](void*, int mapRev) {
                seenMapRev = mapRev;
                return true;
            },
            nullptr);
        // The reset makes each case show the value its own read passed to the callback.
        seenMapRev = -100;
        EXPECT_EQ(file.Read(dir.Write("m.dat", "29260000\n" + c.lines + kLine20), nullptr), 0);
        EXPECT_EQ(seenMapRev, c.seen);
    }

    cmcEeprom target = image;
    // With no map-revision callback set, every revision is refused, even 3.
    cmcZqfFile unchecked;
    unchecked.AttachImage(target);
    unchecked.SetModelId(kModel);
    EXPECT_EQ(unchecked.Read(dir.Write("n.dat", kHeader + kLine20), nullptr), cmcZqfFile::kMapRevRefused);
}

TEST_F(ZqfFileTest, BytesOutsideTheRangesAreAcceptedWithoutARangeList)
{
    cmcEeprom target = image;
    // "1000020102" puts 01 and 02 at 0x1000 and 0x1001. With no range list, these addresses need
    // not be in any range.
    EXPECT_EQ(ReadText(kHeader + kLine20 + "1000020102\n", nullptr, target), cmcZqfFile::kOk);
    EXPECT_EQ(target.GetByte(0x1001), 2);
}

// The coverage check is exact to the byte wherever a range starts or ends,
// inside a byte of its bitmap or on a boundary.
TEST_F(ZqfFileTest, CoverageIsExactAtEveryRangeEdge)
{
    struct Case {
        const char* what;
        cmcRangeList written;
        cmcRangeList asked;
        int code;
    };
    // The written and asked ranges differ by one byte at one end. A byte asked for but not written
    // gives kMissing, and a byte written but not asked for gives kOutside.
    const Case cases[] = {
        {"inside one bitmap byte", {{0x22, 0x25}}, {{0x22, 0x25}}, cmcZqfFile::kOk},
        {"unaligned at both ends", {{0x13, 0x4C}}, {{0x13, 0x4C}}, cmcZqfFile::kOk},
        {"aligned whole bytes", {{0x40, 0x7F}}, {{0x40, 0x7F}}, cmcZqfFile::kOk},
        {"two ranges meeting at a boundary", {{0x37, 0x37}, {0x38, 0x38}}, {{0x37, 0x38}}, cmcZqfFile::kOk},
        {"the whole image", {{0, kImageSize - 1}}, {{0, kImageSize - 1}}, cmcZqfFile::kOk},
        {"first byte missing", {{0x14, 0x4C}}, {{0x13, 0x4C}}, cmcZqfFile::kMissing},
        {"last byte missing", {{0x13, 0x4B}}, {{0x13, 0x4C}}, cmcZqfFile::kMissing},
        {"last byte of the image missing", {{0, kImageSize - 2}}, {{0, kImageSize - 1}}, cmcZqfFile::kMissing},
        {"one byte before", {{0x12, 0x4C}}, {{0x13, 0x4C}}, cmcZqfFile::kOutside},
        {"one byte after", {{0x13, 0x4D}}, {{0x13, 0x4C}}, cmcZqfFile::kOutside},
        {"one byte after a whole byte", {{0x40, 0x80}}, {{0x40, 0x7F}}, cmcZqfFile::kOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cmcZqfFile out;
        out.AttachImage(image);
        out.SetModelId(kModel);
        out.SetMapRev(3);
        const std::string path = dir.File("part.dat");
        ASSERT_EQ(out.Write(path, c.written), cmcZqfFile::kOk);

        cmcEeprom target;
        target.Resize(kImageSize);
        cmcZqfFile in;
        Prepare(in, target);
        EXPECT_EQ(in.Read(path, &c.asked), c.code);
        // Bytes are compared only after a successful read. After a failure, no range is walked.
        for (const cmcRange& range : c.code == cmcZqfFile::kOk ? c.asked : cmcRangeList{}) {
            for (int a = range.first; a <= range.last; ++a) {
                ASSERT_EQ(target.GetByte(a), image.GetByte(a)) << a;
            }
        }
        // A failing case leaves one box behind. Clearing it keeps the history short, because this
        // test never checks boxes.
        boxes.ClearHistory();
    }
}

TEST_F(ZqfFileTest, AFailedSaveKeepsThePreviousFile)
{
    const std::string path = dir.Write("radio.dat", "previous contents\n");
    cmcZqfFile file;
    file.AttachImage(image);
    file.SetModelId(kModel);

    struct Case {
        const char* what;
        cmcRangeList ranges;
    };
    // kImageSize is one past the last index, and -1 is before the first. Both make the save fail
    // before the old file is touched.
    const Case outside[] = {
        {"last past the image", {{0, 0x0F}, {0x100, kImageSize}}},
        {"negative first", {{-1, 0x0F}}},
    };
    for (const Case& c : outside) {
        SCOPED_TRACE(c.what);
        boxes.ClearHistory();
        EXPECT_EQ(file.Write(path, c.ranges), cmcZqfFile::kOutside);
        ExpectOneBox(8, true);
        EXPECT_EQ(testsupport::TempDir::Read(path), "previous contents\n");
    }

    boxes.ClearHistory();
    EXPECT_EQ(file.Write(dir.File("no/such/folder/radio.dat"), {{0, 15}}), cmcZqfFile::kOpenFailed);
    ExpectOneBox(1, true);

    // The target is a folder: the new file cannot take its place.
    boxes.ClearHistory();
    std::filesystem::create_directory(dir.File("folder.dat"));
    // A folder at the target path makes the write fail with code 2. The two entries left are
    // radio.dat and the untouched folder.
    EXPECT_EQ(file.Write(dir.File("folder.dat"), {{0, 15}}), cmcZqfFile::kWriteFailed);
    ExpectOneBox(2, true);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.dat")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "no temporary left";
}

// Whatever a file holds, a read ends with a code, never out of bounds, and
// changes the image only when it succeeds.
TEST_F(ZqfFileTest, RandomDamageNeverHurts)
{
    cmcZqfFile out;
    out.AttachImage(image);
    out.SetModelId(kModel);
    out.SetMapRev(3);
    const std::string path = dir.File("good.dat");
    ASSERT_EQ(out.Write(path, {{0, 0x3FF}}), 0);
    const std::string good = testsupport::TempDir::Read(path);
    const cmcRangeList ranges = {{0, 0x3FF}};

    // The fixed seed makes the 300 damaged files the same on every run.
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        // Rounds change 1 to 4 bytes in turn, according to round % 4. Odd rounds also pass a range
        // list, so damage reaches both checking paths.
        for (int k = 0; k < 1 + round % 4; ++k) {
            text[random() % text.size()] = static_cast<char>(random() % 256);
        }
        cmcEeprom target;
        target.Resize(kImageSize);
        const int code = ReadText(text, round % 2 ? &ranges : nullptr, target);
        EXPECT_GE(code, 0);
        EXPECT_LE(code, 9);
        if (code != 0) {
            // The check counts zero bytes, so it relies on Resize leaving the new image all zero.
            // Any byte written by a failed read breaks the count.
            EXPECT_EQ(std::count(target.Data(), target.Data() + kImageSize, 0), kImageSize);
        }
    }
}

}  // namespace
