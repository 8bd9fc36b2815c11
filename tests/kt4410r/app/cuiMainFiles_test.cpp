/*
 * Drives the whole frame's file handling through FrameTest. Setup leaves an untitled, unmodified
 * template that passes the full check. A save followed by a load brings back every byte except the
 * system block's working copy. Clone files with a foreign sub code, another model, map revision 7
 * or an invalid image are refused with one box. The close query passes only when the form is
 * enabled and the save question is not cancelled; CloneFileText writes files by hand so that any
 * header can be tested.
 */
#include "FrameFixture.h"
#include "app/indMain.h"
#include "core/cmcGTex.h"

#include <filesystem>

namespace {

using platform::MsgResult;

// A change the editor could have made: a byte of the comment area.
void Edit(indMain& m, uint8_t value = 'X')
{
    m.Working().SetByte(addr::kComments, value);
}

TEST_F(FrameTest, SetupLeavesAnUntitledUnmodifiedPackedTemplate)
{
    Open();
    // With toolbarVisible 0 set before Start, the view must come up without a toolbar.
    Env().toolbarVisible = 0;
    Start();
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.menusBuilt, 1);
    EXPECT_EQ(view.treesBuilt, 1);
    EXPECT_FALSE(view.toolBar);
    EXPECT_EQ(view.caption, "Untitled - KT4410R Cloning Software");
    EXPECT_FALSE(Main().Document().IsModified());
    EXPECT_TRUE(Main().Document().IsUntitled());
    EXPECT_EQ(Main().CheckImage(Main().Working(), true), 0);
    // Setup's compare snapshot is the template, so the first debug compare shows edits made since
    // then.
    EXPECT_TRUE(Main().DebugCompare().Snapshot().Equals(Main().Template()));
}

TEST_F(FrameTest, SetupTakesAModelTypeOutsideZeroToThreeAsZero)
{
    Open();
    // 9 is outside 0 to 3, so setup falls back to model type 0.
    Env().modelType = 9;
    Start();
    EXPECT_EQ(Main().ModelType(), 0);
}

TEST_F(FrameTest, ASavedFileLoadsBackToTheSameImage)
{
    Start();
    Main().Working().WriteBlock(addr::kComments, reinterpret_cast<const uint8_t*>("Hill site   A   "), 16);
    const std::string path = dir.File("site.zqf");
    ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
    const cmcEeprom saved = Main().Working();
    EXPECT_NE(testsupport::TempDir::Read(path).find("#Comment=Hill site   A"), std::string::npos);
    // The program's settings and the window follow the document.
    EXPECT_EQ(view.caption, "site.zqf - KT4410R Cloning Software");
    EXPECT_EQ(Env().recent.Entry(0), path);
    EXPECT_EQ(Env().currentDirectory, dir.Path().string() + "/");

    Main().Document().FileNew();
    EXPECT_TRUE(Main().Document().IsUntitled());
    ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done);
    EXPECT_EQ(Main().Document().FilePath(), path);
    EXPECT_FALSE(Main().Document().IsModified());
    // Every byte but the working copy of the system block, which only the
    // clone write fills, comes back.
    for (int a = 0; a < indRadioLayout::kImageSize; ++a) {
        // The system block's working copy is filled only by a clone write, so it is skipped.
        if (a >= indRadioLayout::kSystemBlock && a < indRadioLayout::kSystemBlock + indRadioLayout::kSystemBlockLength) {
            continue;
        }
        ASSERT_EQ(Main().Working().GetByte(a), saved.GetByte(a)) << "byte " << a;
    }
}

// A clone file of the radio's own layout with header fields of choice.
std::string CloneFileText(const cmcEeprom& image, const char* header, int mapRev = 6)
{
    // The header line is written as given, then the map revision. Each data line is a four-digit
    // hex address, the byte count 10 (16 in hex) and 16 bytes in two-digit hex, up to kRadioSize.
    std::string text = std::string(header) + "\n#MapRev=" + std::to_string(mapRev) + "\n";
    for (int a = 0; a < indRadioLayout::kRadioSize; a += 16) {
        char line[64];
        // For a = 32 this gives "002010".
        std::snprintf(line, sizeof line, "%04X10", a);
        text += line;
        for (int i = 0; i < 16; ++i) {
            std::snprintf(line, sizeof line, "%02X", image.GetByte(a + i));
            text += line;
        }
        text += "\n";
    }
    return text;
}

TEST_F(FrameTest, AFileOfAnotherSubCodeIsRefusedUnlessItFitsEverySubCode)
{
    Start();
    const cmcEeprom shipped = ShippedImage(0);
    // These headers differ from the accepted one in sub code or in model; newer has map revision
    // 7; any.zqf carries the sub code that fits every sub code.
    const std::string other = dir.Write("other.zqf", CloneFileText(shipped, "29260001"));
    const std::string any = dir.Write("any.zqf", CloneFileText(shipped, "29260100"));
    const std::string model = dir.Write("model.zqf", CloneFileText(shipped, "29270000"));
    const std::string newer = dir.Write("newer.zqf", CloneFileText(shipped, "29260000", 7));

    for (const std::string& refused : {other, model, newer}) {
        boxes.ClearHistory();
        EXPECT_EQ(Main().Document().LoadFile(refused), FileResult::Failed) << refused;
        EXPECT_EQ(boxes.History().size(), 1u) << refused;
        EXPECT_TRUE(Main().Document().IsUntitled());
    }
    EXPECT_EQ(Main().Document().LoadFile(any), FileResult::Done);
    EXPECT_EQ(Main().Document().FilePath(), any);
}

TEST_F(FrameTest, ANonsenseImageInAFileIsRefusedAndChangesNothing)
{
    Start();
    cmcEeprom junk;
    junk.Resize(indRadioLayout::kImageSize);
    // An all-0xFF image fails the image check, so the load must leave the working copy untouched.
    junk.Fill(0xFF);
    const std::string path = dir.Write("junk.zqf", CloneFileText(junk, "29260000"));
    const cmcEeprom before = Main().Working();
    EXPECT_EQ(Main().Document().LoadFile(path), FileResult::Failed);
    EXPECT_TRUE(Main().Working().Equals(before));
    EXPECT_TRUE(Main().Document().IsUntitled());
    EXPECT_EQ(boxes.History().size(), 1u);
}

TEST_F(FrameTest, TheCloseQueryStoresThePlacementUnlessTheFormIsBusyOrTheUserCancels)
{
    Start();
    // A disabled form refuses to close before any question is asked.
    view.enabled = false;
    EXPECT_FALSE(Main().QueryClose());
    view.enabled = true;
    Edit(Main());
    Main().Document().CheckModified();
    // Cancel in the save question keeps the program open; No lets it close and stores the window
    // placement in the settings.
    boxes.Answer(MsgResult::Cancel);
    EXPECT_FALSE(Main().QueryClose());
    boxes.Answer(MsgResult::No);
    EXPECT_TRUE(Main().QueryClose());
    EXPECT_EQ(Env().left, 5);
    EXPECT_EQ(Env().width, 700);
    EXPECT_EQ(Env().splitterV, 180);
}

}  // namespace
