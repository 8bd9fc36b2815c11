#include "FrameFixture.h"
#include "app/indMain.h"
#include "core/cmcGTex.h"

#include <filesystem>

namespace {

using platform::MsgResult;

// A change the editor could have made: a byte of the comment area.
void Edit(indMain& m, uint8_t value = 'X')
{
    m.Working().SetByte(cuiMain::kCommentAddress, value);
}

TEST_F(FrameTest, SetupLeavesAnUntitledUnmodifiedPackedTemplate)
{
    Open();
    Env().toolbarVisible = 0;
    Start();
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.menusBuilt, 1);
    EXPECT_EQ(view.treesBuilt, 1);
    EXPECT_FALSE(view.toolBar);
    EXPECT_EQ(view.caption, "Untitled - KT4410R Cloning Software");
    EXPECT_FALSE(Main().IsModified());
    EXPECT_TRUE(Main().IsUntitled());
    EXPECT_EQ(Main().CheckImage(Main().Working(), true), 0);
    EXPECT_TRUE(Main().Compare().Equals(Main().Template()));
}

TEST_F(FrameTest, SetupTakesAModelTypeOutsideZeroToThreeAsZero)
{
    Open();
    Env().modelType = 9;
    Start();
    EXPECT_EQ(Main().ModelType(), 0);
}

TEST_F(FrameTest, AnEditMarksTheDocumentModifiedUntilItIsSaved)
{
    Start();
    EXPECT_FALSE(Main().CheckModified());
    Edit(Main());
    EXPECT_TRUE(Main().CheckModified());
    // Undoing the edit by hand does not clear the flag: only a save does.
    Edit(Main(), ' ');
    EXPECT_TRUE(Main().CheckModified());

    const std::string path = dir.File("first.zqf");
    ASSERT_EQ(Main().SaveFile(path), FileResult::Done);
    EXPECT_FALSE(Main().IsModified());
    EXPECT_EQ(Main().FilePath(), path);
    EXPECT_EQ(view.caption, "first.zqf - KT4410R Cloning Software");
    EXPECT_EQ(Env().recent.Entry(0), path);
    EXPECT_EQ(Env().currentDirectory, dir.Path().string() + "/");
}

TEST_F(FrameTest, ASavedFileLoadsBackToTheSameImage)
{
    Start();
    Main().Working().WriteBlock(cuiMain::kCommentAddress, reinterpret_cast<const uint8_t*>("Hill site   A   "), 16);
    const std::string path = dir.File("site.zqf");
    ASSERT_EQ(Main().SaveFile(path), FileResult::Done);
    const cmcEeprom saved = Main().Working();
    EXPECT_NE(testsupport::TempDir::Read(path).find("#Comment=Hill site   A"), std::string::npos);

    Main().FileNew();
    EXPECT_TRUE(Main().IsUntitled());
    ASSERT_EQ(Main().LoadFile(path), FileResult::Done);
    EXPECT_EQ(Main().FilePath(), path);
    EXPECT_FALSE(Main().IsModified());
    // Every byte but the working copy of the system block, which only the
    // clone write fills, comes back.
    for (int a = 0; a < indRadioLayout::kImageSize; ++a) {
        if (a >= indRadioLayout::kSystemBlock && a < indRadioLayout::kSystemBlock + indRadioLayout::kSystemBlockLength) {
            continue;
        }
        ASSERT_EQ(Main().Working().GetByte(a), saved.GetByte(a)) << "byte " << a;
    }
}

struct CommentCase {
    const char* first;
    const char* second;
    const char* comment;
};

class CommentTest : public ::testing::TestWithParam<CommentCase> {};

TEST_P(CommentTest, TheCommentIsBothFieldsCleanedAndTrimmed)
{
    cmcEeprom image;
    image.Resize(indRadioLayout::kImageSize);
    image.WriteBlock(cuiMain::kCommentAddress, reinterpret_cast<const uint8_t*>(GetParam().first), 16);
    image.WriteBlock(cuiMain::kCommentAddress + 16, reinterpret_cast<const uint8_t*>(GetParam().second), 16);
    EXPECT_EQ(cuiMain::CommentOf(image), GetParam().comment);
}

// The two fields are one text cut in two: each is trimmed, then they are
// joined without a blank.
INSTANTIATE_TEST_SUITE_P(Fields, CommentTest,
                         ::testing::Values(CommentCase{"                ", "                ", ""},
                                           CommentCase{"  North depot   ", "  van 12        ", "North depotvan 12"},
                                           CommentCase{"Tab\there\x01\xff" "      ", "              ok", "Tab hereok"},
                                           CommentCase{"                ", "only second     ", "only second"}),
                         [](const ::testing::TestParamInfo<CommentCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(FrameTest, CancelInTheSaveQuestionKeepsTheDocument)
{
    Start();
    const std::string path = dir.File("other.zqf");
    ASSERT_EQ(Main().SaveFile(path), FileResult::Done);
    Main().FileNew();
    Edit(Main());
    Main().CheckModified();
    const cmcEeprom before = Main().Working();

    boxes.Answer(MsgResult::Cancel);
    EXPECT_EQ(Main().LoadFile(path), FileResult::Cancelled);
    EXPECT_TRUE(Main().Working().Equals(before));
    EXPECT_TRUE(Main().IsModified());
    EXPECT_TRUE(Main().IsUntitled());
}

TEST_F(FrameTest, YesOnAnUntitledDocumentAsksForANameAndACancelledDialogCancelsAll)
{
    Start();
    Edit(Main());
    Main().CheckModified();
    const std::string text = Main().Texts().GetLine("GI_Mess_Confirm_WriteFile", 0);

    boxes.Answer(MsgResult::Yes);
    view.paths.push_back(std::nullopt);
    EXPECT_EQ(Main().ConfirmSave(false), SaveAnswer::Cancelled);
    ASSERT_EQ(view.dialogs.size(), 1u);
    EXPECT_EQ(view.dialogs[0], "save zqf Untitled " + dir.Path().string() + "/");
    EXPECT_EQ(boxes.History().back().text, "The data of \"Untitled\" has been changed.\nDo you want to save it?");
    EXPECT_EQ(boxes.History().back().buttons, platform::MsgButtons::YesNoCancel);

    boxes.Answer(MsgResult::Yes);
    view.paths.push_back(dir.File("named.zqf"));
    EXPECT_EQ(Main().ConfirmSave(false), SaveAnswer::Saved);
    EXPECT_TRUE(std::filesystem::exists(dir.File("named.zqf")));
    EXPECT_FALSE(Main().IsModified());
    (void)text;
}

// Only a modified document is asked about; "No" lets the changes go unsaved.
TEST_F(FrameTest, TheSaveQuestionSaysWhetherItAskedAndWhatTheUserChose)
{
    Start();
    boxes.ClearHistory();
    EXPECT_EQ(Main().ConfirmSave(false), SaveAnswer::NothingToSave);
    EXPECT_TRUE(boxes.History().empty());

    Edit(Main());
    Main().CheckModified();
    boxes.Answer(MsgResult::No);
    EXPECT_EQ(Main().ConfirmSave(false), SaveAnswer::Discarded);
    EXPECT_EQ(boxes.History().size(), 1u);
    EXPECT_TRUE(view.dialogs.empty());
    EXPECT_TRUE(Main().IsModified());
    EXPECT_TRUE(Main().IsUntitled());
}

TEST_F(FrameTest, OpeningTheOpenFileWithChangesOffersToSaveUnderAnotherName)
{
    Start();
    const std::string path = dir.File("same.zqf");
    ASSERT_EQ(Main().SaveFile(path), FileResult::Done);
    Edit(Main());
    Main().CheckModified();

    boxes.Answer(MsgResult::Yes);
    view.paths.push_back(dir.File("copy.zqf"));
    EXPECT_EQ(Main().LoadFile(path), FileResult::Done);
    EXPECT_EQ(boxes.History().back().text.substr(0, 10), "The data h");
    EXPECT_EQ(boxes.History()[boxes.History().size() - 1].text,
              Main().Texts().GetMessage("GI_Mess_Confirm_WriteAnother"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("copy.zqf")));
    EXPECT_EQ(Main().FilePath(), path);
}

TEST_F(FrameTest, NoWithoutSavingLoadsAndDropsTheChanges)
{
    Start();
    const std::string path = dir.File("keep.zqf");
    ASSERT_EQ(Main().SaveFile(path), FileResult::Done);
    Main().FileNew();
    Edit(Main(), 'Q');
    Main().CheckModified();
    boxes.Answer(MsgResult::No);
    EXPECT_EQ(Main().LoadFile(path), FileResult::Done);
    EXPECT_NE(Main().Working().GetByte(cuiMain::kCommentAddress), 'Q');
}

// A clone file of the radio's own layout with header fields of choice.
std::string CloneFileText(const cmcEeprom& image, const char* header, int mapRev = 6)
{
    std::string text = std::string(header) + "\n#MapRev=" + std::to_string(mapRev) + "\n";
    for (int a = 0; a < indRadioLayout::kRadioSize; a += 16) {
        char line[64];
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
    const std::string other = dir.Write("other.zqf", CloneFileText(shipped, "29260001"));
    const std::string any = dir.Write("any.zqf", CloneFileText(shipped, "29260100"));
    const std::string model = dir.Write("model.zqf", CloneFileText(shipped, "29270000"));
    const std::string newer = dir.Write("newer.zqf", CloneFileText(shipped, "29260000", 7));

    for (const std::string& refused : {other, model, newer}) {
        boxes.ClearHistory();
        EXPECT_EQ(Main().LoadFile(refused), FileResult::Failed) << refused;
        EXPECT_EQ(boxes.History().size(), 1u) << refused;
        EXPECT_TRUE(Main().IsUntitled());
    }
    EXPECT_EQ(Main().LoadFile(any), FileResult::Done);
    EXPECT_EQ(Main().FilePath(), any);
}

TEST_F(FrameTest, ANonsenseImageInAFileIsRefusedAndChangesNothing)
{
    Start();
    cmcEeprom junk;
    junk.Resize(indRadioLayout::kImageSize);
    junk.Fill(0xFF);
    const std::string path = dir.Write("junk.zqf", CloneFileText(junk, "29260000"));
    const cmcEeprom before = Main().Working();
    EXPECT_EQ(Main().LoadFile(path), FileResult::Failed);
    EXPECT_TRUE(Main().Working().Equals(before));
    EXPECT_TRUE(Main().IsUntitled());
    EXPECT_EQ(boxes.History().size(), 1u);
}

TEST_F(FrameTest, FileOpenOffersTheDefaultFolderAndLoadsTheChoice)
{
    Start();
    const std::string path = dir.File("pick.zqf");
    ASSERT_EQ(Main().SaveFile(path), FileResult::Done);
    Main().FileNew();
    view.paths.push_back(path);
    Main().FileOpen();
    ASSERT_FALSE(view.dialogs.empty());
    EXPECT_EQ(view.dialogs.back(), "open zqf Clone files (*.zqf);;All files (*) " + dir.Path().string() + "/");
    EXPECT_EQ(Main().FilePath(), path);
}

TEST_F(FrameTest, TheCloseQueryStoresThePlacementUnlessTheFormIsBusyOrTheUserCancels)
{
    Start();
    view.enabled = false;
    EXPECT_FALSE(Main().QueryClose());
    view.enabled = true;
    Edit(Main());
    Main().CheckModified();
    boxes.Answer(MsgResult::Cancel);
    EXPECT_FALSE(Main().QueryClose());
    boxes.Answer(MsgResult::No);
    EXPECT_TRUE(Main().QueryClose());
    EXPECT_EQ(Env().left, 5);
    EXPECT_EQ(Env().width, 700);
    EXPECT_EQ(Env().splitterV, 180);
}

}  // namespace
