// Nothing the user does with files may lose or mix up data: the recent list,
// saves over protected files.
#include "FrameFixture.h"
#include "app/indEnviron.h"
#include "app/indMain.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcGTex.h"
#include "model/CellId.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

using platform::MsgResult;

void SetComment(indMain& m, const char* text)
{
    m.Working().WriteBlock(addr::kComments, reinterpret_cast<const uint8_t*>(text), 16);
}

// Chooses entry `index` of File's recent list as the menu does.
void ChooseRecent(indMain& m, int index)
{
    cmcCellObj cell;
    cell.category = CT_PopupMenu;
    cell.cellId = CL_Menu_File_Recent;
    cell.index = index;
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.command = 13;
    m.Cells().Dispatch(capsule, false);
}

TEST_F(FrameTest, ARecentEntryOpensThatFileAndASaveGoesBackToIt)
{
    Start();
    const std::string zero = dir.File("zero.zqf");
    const std::string one = dir.File("one.zqf");
    const std::string two = dir.File("two.zqf");
    SetComment(Main(), "zero            ");
    ASSERT_EQ(Main().Document().SaveFile(zero), FileResult::Done);
    SetComment(Main(), "one             ");
    ASSERT_EQ(Main().Document().SaveFile(one), FileResult::Done);
    SetComment(Main(), "two             ");
    ASSERT_EQ(Main().Document().SaveFile(two), FileResult::Done);
    const std::string twoBefore = testsupport::TempDir::Read(two);

    // two, one, zero: "one" is the second entry.
    ASSERT_EQ(Env().recent.Entry(1), one);
    ChooseRecent(Main(), 1);
    EXPECT_EQ(Main().Document().FilePath(), one);
    EXPECT_EQ(view.caption, "one.zqf - KT4410R Cloning Software");
    EXPECT_EQ(cuiDocument::CommentOf(Main().Working()), "one");

    ASSERT_EQ(Main().Document().SaveFile(Main().Document().FilePath()), FileResult::Done);
    EXPECT_TRUE(testsupport::TempDir::Read(two) == twoBefore) << "another file was overwritten";
    EXPECT_NE(testsupport::TempDir::Read(one).find("#Comment=one"), std::string::npos);

    ASSERT_EQ(Env().recent.Count(), 3);
    EXPECT_EQ(Env().recent.Entry(0), one);
    EXPECT_EQ(Env().recent.Entry(1), two);
    EXPECT_EQ(Env().recent.Entry(2), zero);
}

// A save over a file nobody may write is refused like one into a folder
// nobody may write; a file that may be replaced keeps its permissions.
TEST_F(FrameTest, ASaveNeverReplacesAProtectedFileAndKeepsPermissions)
{
    namespace fs = std::filesystem;
    Start();
    const std::string locked = dir.Write("locked.zqf", "kept as it is\n");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string shared = dir.Write("shared.zqf", "old\n");
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write);

    boxes.ClearHistory();
    EXPECT_EQ(Main().Document().SaveFile(locked), FileResult::Failed);
    EXPECT_TRUE(testsupport::TempDir::Read(locked) == "kept as it is\n");
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_NE(boxes.History()[0].text.find(Main().Texts().Get("GI_Mess_FileErr_FileOpen")), std::string::npos);
    EXPECT_TRUE(Main().Document().IsUntitled());
    // The two files and the program's lock file: no temporary left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 3);

    ASSERT_EQ(Main().Document().SaveFile(shared), FileResult::Done);
    EXPECT_TRUE(testsupport::TempDir::Read(shared) != "old\n");
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
}

// The save question asks: it shows the news and the question, with the
// file's name, and offers Yes, No and Cancel.
TEST_F(FrameTest, TheSaveQuestionShowsTheWholeMessage)
{
    Start();
    const std::string path = dir.File("depot.zqf");
    ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
    SetComment(Main(), "changed         ");
    Main().Document().CheckModified();

    boxes.Answer(MsgResult::Cancel);
    EXPECT_EQ(Main().Document().ConfirmSave(false), SaveAnswer::Cancelled);
    boxes.Answer(MsgResult::Cancel);
    EXPECT_EQ(Main().Document().ConfirmSave(true), SaveAnswer::Cancelled);
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[0].text, "The data of \"depot.zqf\" has been changed.\nDo you want to save it?");
    EXPECT_EQ(boxes.History()[1].text, "The data has been changed.\nDo you want to save it under another name?");
    for (const auto& box : boxes.History()) {
        EXPECT_EQ(box.buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(box.icon, platform::MsgIcon::Warning);
    }
}

}  // namespace
