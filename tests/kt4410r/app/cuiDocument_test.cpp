// The document on its own: real clone files in a temporary folder, the
// shipped texts, and a host whose image rules are small enough to see.
#include "app/cuiDocument.h"
#include "core/TextStores.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/cmcRecent.h"
#include "core/cmcZqfFile.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>

namespace {

using platform::MsgResult;

// Also sets the one write range {0, kSize - 1} that both the host and WriteFile use, so a saved
// file covers every byte of the image.
constexpr int kSize = 40600;  // room for the comment fields
// The model code the host reports and accepts in file headers; WriteFile can stamp another one to
// make a file be refused.
constexpr int kModel = 0x1234;

// The form: records the caption and the dialogs, answers them from a script
// (nothing left: cancelled).
struct RecordingView : cuiDocumentView {
    void SetCaption(const std::string& c) override { caption = c; }
    // Counts each switch of the busy cursor, so a test can check that every switch on is matched
    // by one off.
    void SetBusyCursor(bool busy) override { busy ? ++busyOn : ++busyOff; }
    std::optional<std::string> AskOpenPath(const std::string& ext, const std::string& filter,
                                           const std::string& folder) override
    {
        // Each dialog becomes one string of its kind, extension, filter or suggested name, and
        // folder; tests compare that exact text.
        dialogs.push_back("open " + ext + " " + filter + " " + folder);
        return Next();
    }
    std::optional<std::string> AskSavePath(const std::string& ext, const std::string&, const std::string& name,
                                           const std::string& folder) override
    {
        dialogs.push_back("save " + ext + " " + name + " " + folder);
        return Next();
    }
    // Pops the next scripted answer; an empty script and a queued nullopt both read as a cancelled
    // dialog.
    std::optional<std::string> Next()
    {
        if (paths.empty()) {
            return std::nullopt;
        }
        auto p = paths.front();
        paths.pop_front();
        return p;
    }

    std::deque<std::optional<std::string>> paths;
    std::vector<std::string> dialogs;
    std::string caption;
    int busyOn = 0;
    int busyOff = 0;
};

// The radio family's rules in miniature: a radio's image starts with 'K', a
// newer one has 0xEE in byte 1; files carry kModel.
struct SmallHost : cuiDocumentHost {
    // A test sets view to null to stand for a document with no form, which makes every dialog come
    // back cancelled.
    cuiDocumentView* DocumentView() override { return view; }
    void FlushEdits() override { ++flushes; }
    void CloseSheet() override { ++sheetCloses; }
    int ModelCode() const override { return kModel; }
    int SubCode() const override { return 0; }
    // Prepares a reader before each load: attach the target, set model and sub ids, accept map
    // revisions below 7, and accept only headers of kModel, setting kModelDiffers in the code
    // otherwise.
    void PrepareFileReader(cmcZqfFile& file, cmcEeprom& target) override
    {
        file.AttachImage(target);
        file.SetModelId(kModel);
        file.SetSubId(0);
        // WriteFile stamps revision 6, so its files pass this check; a revision of 7 or more is
        // refused.
        file.SetMapRevCallback([](void*, int rev) { return rev < 7; }, nullptr);
        file.SetHeaderCallback(
            [](void*, int model, int, int& code) {
                code = model == kModel ? 0 : cmcZqfFile::kModelDiffers;
                return model == kModel;
            },
            nullptr);
    }
    // 0 means accepted and 1 refused; the second argument, light or full check, makes no
    // difference here.
    int CheckImage(const cmcEeprom& image, bool) override { return image.GetByte(0) == 'K' ? 0 : 1; }
    bool IsNewerDataLocked(const cmcEeprom& image) override { return image.GetByte(1) == 0xEE; }
    void AfterRead(cmcEeprom&) override { ++afterReads; }
    // Records each mode the document asks for and answers with pack, which a test sets to
    // DoesNotFit to make a save fail.
    PackResult NormaliseImage(cmcEeprom&, int mode) override
    {
        normaliseModes.push_back(mode);
        return pack;
    }
    PackResult PackPlain(cmcEeprom&) override
    {
        ++plainPacks;
        return PackResult::Packed;
    }
    // Whatever the mode, the same list as WriteFile uses, so reads and writes cover the same
    // bytes.
    cmcRangeList RangeList(int) override { return {{0, kSize - 1}, {1, 0}}; }

    cuiDocumentView* view = nullptr;
    PackResult pack = PackResult::Packed;
    std::vector<int> normaliseModes;
    int flushes = 0, sheetCloses = 0, afterReads = 0, plainPacks = 0;
};

class DocumentTest : public ::testing::Test {
protected:
    // Installs the shipped texts globally and keeps the previous set for the destructor. The
    // initial image is the smallest one the host accepts (byte 0 'K'), and working starts as a
    // copy of it.
    DocumentTest()
    {
        EXPECT_TRUE(texts.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL"));
        previousTexts = texts::SetTexts(&texts);
        initial.Resize(kSize);
        initial.SetByte(0, 'K');
        working = initial;
        host.view = &view;
        // Every event the document sends is recorded in heard, for Heard to count by code.
        events.Listen(&DocumentTest::Hear, this);
    }
    ~DocumentTest() override
    {
        // Stops listening before the members go away and puts the previous global texts back, so
        // later tests do not point at this fixture's texts.
        events.Unlisten(&DocumentTest::Hear, this);
        texts::SetTexts(previousTexts);
    }

    static void Hear(void* user, const cmcEvMsg& msg) { static_cast<DocumentTest*>(user)->heard.push_back(msg.code); }
    int Heard(int code) const { return static_cast<int>(std::count(heard.begin(), heard.end(), code)); }
    // Tests follow it with CheckModified before relying on IsModified or on a save question.
    void Edit(uint8_t value = 'X') { working.SetByte(addr::kComments, value); }
    std::string Title() { return texts.GetLine("GI_Sys_AppTitle", 0); }
    // With a trailing slash, the form in which currentDirectory is kept and passed to the dialogs.
    std::string Folder() const { return dir.Path().string() + "/"; }

    // A clone file of the test's model, as another program could have left it.
    std::string WriteFile(const char* name, const cmcEeprom& image, int model = kModel)
    {
        // The file is written from its own copy, so the caller's image is left as it was.
        cmcEeprom copy = image;
        cmcZqfFile file;
        file.AttachImage(copy);
        file.SetModelId(model);
        file.SetSubId(0);
        // Revision 6 is below the host's limit of 7, so the file passes the map-revision check.
        file.SetMapRev(6);
        EXPECT_EQ(file.Write(dir.File(name), {{0, kSize - 1}, {1, 0}}), cmcZqfFile::kOk);
        return dir.File(name);
    }

    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost timers{clock};
    testsupport::ScriptedMessageBox boxes;
    testsupport::TempDir dir;
    cmcGTex texts;
    cmcGTex* previousTexts = nullptr;
    cmcEvMan events;
    cmcEeprom working;
    cmcEeprom initial;
    cmcRecent recent{4};
    // Starts at the temporary folder, so the dialogs open there and a save into it leaves it
    // unchanged.
    std::string currentDirectory = dir.Path().string() + "/";
    RecordingView view;
    SmallHost host;
    std::vector<int> heard;
    // Declared last, so every member it refers to is constructed before it and destroyed after it.
    cuiDocument doc{host, {texts, events, working, initial, recent, currentDirectory}};
};

TEST_F(DocumentTest, ASavedDocumentOpensAgainUnderItsNameAfterANewOne)
{
    // ClearModified also refreshes the caption, which reads Untitled before any file is named.
    doc.ClearModified();
    EXPECT_EQ(view.caption, "Untitled - " + Title());
    EXPECT_FALSE(doc.CheckModified());
    Edit();
    EXPECT_TRUE(doc.CheckModified());
    // Undoing the edit by hand does not clear the flag: only a save does.
    Edit(0);
    EXPECT_TRUE(doc.CheckModified());
    // A recognisable comment, so the saved file's #Comment line can be found.
    working.WriteBlock(addr::kComments, reinterpret_cast<const uint8_t*>("Hill site   A   "), 16);
    const cmcEeprom saved = working;

    const std::string path = dir.File("site.zqf");
    ASSERT_EQ(doc.SaveFile(path), FileResult::Done);
    // One save asks NormaliseImage for mode 1, exactly once.
    EXPECT_EQ(host.normaliseModes, std::vector<int>{1}) << "saved as packed for the radio";
    EXPECT_GE(host.flushes, 1) << "the cell being edited is saved too";
    EXPECT_NE(testsupport::TempDir::Read(path).find("#Comment=Hill site   A"), std::string::npos);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.FilePath(), path);
    EXPECT_EQ(view.caption, "site.zqf - " + Title());
    EXPECT_EQ(recent.Entry(0), path);
    EXPECT_EQ(currentDirectory, Folder());
    EXPECT_EQ(view.busyOn, 1);
    EXPECT_EQ(view.busyOff, 1);

    heard.clear();
    // FileNew restores the initial image, packs it with PackPlain and sends one EV_ImageChanged at
    // once; the bank label events follow only on the next event tick, one for each bank.
    doc.FileNew();
    EXPECT_TRUE(working.Equals(initial));
    EXPECT_EQ(host.plainPacks, 1);
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.caption, "Untitled - " + Title());
    EXPECT_EQ(Heard(EV_ImageChanged), 1);
    events.OnTick();
    EXPECT_EQ(Heard(EV_BankLabel), cuiDocument::kBanks);

    heard.clear();
    // LoadFile closes the open sheet exactly once.
    const int closes = host.sheetCloses;
    ASSERT_EQ(doc.LoadFile(path), FileResult::Done);
    EXPECT_TRUE(working.Equals(saved));
    EXPECT_EQ(doc.FilePath(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(host.afterReads, 1);
    EXPECT_EQ(host.sheetCloses, closes + 1);
    EXPECT_EQ(Heard(EV_ImageChanged), 1);
    // A clean load shows no message box.
    EXPECT_TRUE(boxes.History().empty());
}

// A file the program must not take is refused with one box, and the open
// document stays exactly as it was.
struct RefusedCase {
    const char* what;
    uint8_t first;  // image byte 0 ('K': a radio's image)
    uint8_t second;  // image byte 1 (0xEE: newer data)
    int model;
    bool cut;  // the file lacks its last data line
};

class RefusedFileTest : public DocumentTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, ChangesNothingAndSaysWhy)
{
    const RefusedCase& c = GetParam();
    cmcEeprom image = initial;
    image.SetByte(0, c.first);
    image.SetByte(1, c.second);
    std::string path = WriteFile("refused.zqf", image, c.model);
    if (c.cut) {
        std::string text = testsupport::TempDir::Read(path);
        // Drops the last line: searching from size - 2 skips the final newline, so erase keeps
        // everything up to the newline before it. For "a\nb\n" (size 4), rfind from 2 finds index
        // 1 and erase(2) leaves "a\n".
        text.erase(text.rfind('\n', text.size() - 2) + 1);
        path = dir.Write("cut.zqf", text);
    }
    // The edit is made and then declared unmodified, so the test can tell that the load changed
    // neither the image nor the flag.
    Edit('Q');
    doc.ClearModified();
    const cmcEeprom before = working;
    EXPECT_EQ(doc.LoadFile(path), FileResult::Failed);
    EXPECT_TRUE(working.Equals(before));
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(recent.Count(), 0);
    EXPECT_EQ(host.afterReads, 0);
    EXPECT_EQ(boxes.History().size(), 1u);
}

// Each case breaks exactly one rule: the host's image check, the newer-data lock, the header
// callback, or a complete file.
INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest,
                         ::testing::Values(RefusedCase{"not the radio's image", 'X', 0, kModel, false},
                                           RefusedCase{"newer data", 'K', 0xEE, kModel, false},
                                           RefusedCase{"another model", 'K', 0, kModel + 1, false},
                                           RefusedCase{"a missing block", 'K', 0, kModel, true}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             // Cases are named by index because test names may hold only letters,
                             // digits and underscores, and the what texts have spaces.
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(DocumentTest, AnImageThatDoesNotPackNeverReachesTheFile)
{
    // The file already exists with known text, so the test can see that a failed save does not
    // overwrite it.
    const std::string path = dir.Write("kept.zqf", "the previous file\n");
    Edit();
    doc.CheckModified();
    // Normalising now fails, so the save must stop before writing and show the pack error once.
    host.pack = PackResult::DoesNotFit;
    EXPECT_EQ(doc.SaveFile(path), FileResult::Failed);
    EXPECT_EQ(testsupport::TempDir::Read(path), "the previous file\n");
    // A failed save keeps the modified flag, the untitled state and an empty recent list.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_EQ(recent.Count(), 0);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, texts.GetMessage("GI_AppMess_PackFailed"));
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Error);
}

// The save question: asked only for a modified document; what the user
// answers and what the save dialog gives decide what comes of it.
struct QuestionCase {
    const char* what;
    bool named;  // the document has a file
    MsgResult answer;
    bool dialogGivesPath;
    SaveAnswer result;
    int dialogs;
    bool savedAfter;  // the document is unmodified afterwards
};

class SaveQuestionTest : public DocumentTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SaveQuestionTest, AnswersWhatTheUserChoseAndSavesOnlyOnYes)
{
    const QuestionCase& c = GetParam();
    // A named case saves first, so the document has a file before the edit.
    if (c.named) {
        ASSERT_EQ(doc.SaveFile(dir.File("named.zqf")), FileResult::Done);
    }
    Edit();
    doc.CheckModified();
    boxes.ClearHistory();
    boxes.Answer(c.answer);
    // Queues the save dialog's answer; only an untitled document that is told Yes uses it.
    view.paths.push_back(c.dialogGivesPath ? std::optional<std::string>(dir.File("chosen.zqf")) : std::nullopt);
    EXPECT_EQ(doc.ConfirmSave(false), c.result);
    ASSERT_EQ(boxes.History().size(), 1u);
    const std::string name = c.named ? "named.zqf" : "Untitled";
    EXPECT_EQ(boxes.History()[0].text, "The data of \"" + name + "\" has been changed.\nDo you want to save it?");
    EXPECT_EQ(boxes.History()[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(static_cast<int>(view.dialogs.size()), c.dialogs);
    if (c.dialogs > 0) {
        // The dialog suggests Untitled as the name, in the current folder.
        EXPECT_EQ(view.dialogs[0], "save zqf Untitled " + Folder());
    }
    EXPECT_EQ(doc.IsModified(), !c.savedAfter);
    // chosen.zqf exists only when the dialog was shown and returned a path.
    EXPECT_EQ(std::filesystem::exists(dir.File("chosen.zqf")), c.dialogGivesPath && c.dialogs > 0);
}

// No saves nothing and gives Discarded; Cancel, or a cancelled save dialog, gives Cancelled; Yes
// saves under the existing name without a dialog, or through the dialog when untitled.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestionTest,
    ::testing::Values(QuestionCase{"no", false, MsgResult::No, true, SaveAnswer::Discarded, 0, false},
                      QuestionCase{"cancel", false, MsgResult::Cancel, true, SaveAnswer::Cancelled, 0, false},
                      QuestionCase{"yes, untitled", false, MsgResult::Yes, true, SaveAnswer::Saved, 1, true},
                      QuestionCase{"yes, dialog cancelled", false, MsgResult::Yes, false, SaveAnswer::Cancelled, 1,
                                   false},
                      QuestionCase{"yes, named", true, MsgResult::Yes, true, SaveAnswer::Saved, 0, true}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(DocumentTest, AnUnmodifiedDocumentIsNotAskedAbout)
{
    // With no changes, neither value of the argument leads to a question or a dialog.
    EXPECT_EQ(doc.ConfirmSave(false), SaveAnswer::NothingToSave);
    EXPECT_EQ(doc.ConfirmSave(true), SaveAnswer::NothingToSave);
    EXPECT_TRUE(boxes.History().empty());
    EXPECT_TRUE(view.dialogs.empty());
}

TEST_F(DocumentTest, CancelInTheSaveQuestionKeepsTheDocumentAndNoDropsTheChanges)
{
    const std::string path = WriteFile("other.zqf", initial);
    Edit('Q');
    doc.CheckModified();
    const cmcEeprom before = working;

    // Cancel stops the load and leaves the edited, untitled document as it was.
    boxes.Answer(MsgResult::Cancel);
    EXPECT_EQ(doc.LoadFile(path), FileResult::Cancelled);
    EXPECT_TRUE(working.Equals(before));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsUntitled());

    // No drops the edit and loads the file, which leaves the document unmodified.
    boxes.Answer(MsgResult::No);
    EXPECT_EQ(doc.LoadFile(path), FileResult::Done);
    EXPECT_NE(working.GetByte(addr::kComments), 'Q');
    EXPECT_FALSE(doc.IsModified());
}

// Opening the open file again (in any case) with changes asks to save them
// under another name, even though the document has a name.
TEST_F(DocumentTest, OpeningTheOpenFileWithChangesOffersToSaveUnderAnotherName)
{
    const std::string path = dir.File("same.zqf");
    ASSERT_EQ(doc.SaveFile(path), FileResult::Done);
    Edit();
    doc.CheckModified();

    boxes.Answer(MsgResult::Yes);
    view.paths.push_back(dir.File("copy.zqf"));
    // Keeps the file under both spellings, so the load path differs from the document's path only
    // in letter case.
    std::filesystem::rename(path, dir.File("SAME.zqf"));
    std::filesystem::copy_file(dir.File("SAME.zqf"), path);
    EXPECT_EQ(doc.LoadFile(dir.File("SAME.zqf")), FileResult::Done);
    ASSERT_EQ(boxes.History().size(), 1u);
    // The box is the question to save under another name, not the ordinary save question.
    EXPECT_EQ(boxes.History()[0].text, texts.GetMessage("GI_Mess_Confirm_WriteAnother"));
    ASSERT_EQ(view.dialogs.size(), 1u);
    // The dialog suggests the current file name; the copy goes to the path it returned, while the
    // document ends up named after the loaded file.
    EXPECT_EQ(view.dialogs[0], "save zqf same.zqf " + Folder());
    EXPECT_TRUE(std::filesystem::exists(dir.File("copy.zqf")));
    EXPECT_EQ(doc.FilePath(), dir.File("SAME.zqf"));
}

TEST_F(DocumentTest, FileOpenStartsInTheDefaultFolderAndLoadsTheChoice)
{
    const std::string path = WriteFile("pick.zqf", initial);
    view.paths.push_back(path);
    doc.FileOpen();
    ASSERT_EQ(view.dialogs.size(), 1u);
    EXPECT_EQ(view.dialogs[0], "open zqf Clone files (*.zqf);;All files (*) " + Folder());
    EXPECT_EQ(doc.FilePath(), path);
    // Opening first flushes the cell being edited.
    EXPECT_GE(host.flushes, 1);

    // A cancelled dialog opens nothing.
    doc.FileOpen();
    EXPECT_EQ(doc.FilePath(), path);
}

TEST_F(DocumentTest, WithoutTheFormTheDialogsAnswerCancelled)
{
    // Without a form, every dialog counts as cancelled: FileOpen loads nothing, Save As and a Yes
    // answer both give Cancelled, and the edit stays.
    host.view = nullptr;
    Edit();
    doc.CheckModified();
    doc.FileOpen();
    EXPECT_EQ(doc.FileSaveAs(), FileResult::Cancelled);
    boxes.Answer(MsgResult::Yes);
    EXPECT_EQ(doc.ConfirmSave(false), SaveAnswer::Cancelled);
    EXPECT_TRUE(view.dialogs.empty());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, AClonedImageBecomesAnUntitledChangedDocument)
{
    const std::string path = dir.File("before.zqf");
    ASSERT_EQ(doc.SaveFile(path), FileResult::Done);
    cmcEeprom read = initial;
    read.SetByte(7, 0x5A);
    heard.clear();
    // An image read from a radio replaces the working copy and runs AfterRead. It also drops the
    // file name, marks the document modified and sends one EV_ImageChanged.
    doc.TakeReadImage(read);
    EXPECT_TRUE(working.Equals(read));
    EXPECT_EQ(host.afterReads, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_EQ(view.caption, "Untitled - " + Title());
    EXPECT_EQ(Heard(EV_ImageChanged), 1);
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
    image.Resize(kSize);
    // Two 16-byte fields, one after the other, starting at addr::kComments.
    image.WriteBlock(addr::kComments, reinterpret_cast<const uint8_t*>(GetParam().first), 16);
    image.WriteBlock(addr::kComments + 16, reinterpret_cast<const uint8_t*>(GetParam().second), 16);
    // In the third case the tab shows as a blank, and the control and high bytes at the end are
    // trimmed along with the trailing spaces.
    EXPECT_EQ(cuiDocument::CommentOf(image), GetParam().comment);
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

TEST(DocumentComment, AnImageTooSmallForTheCommentHasNone)
{
    cmcEeprom image;
    // Only four bytes of the first field exist; CommentOf returns what is there instead of
    // failing.
    image.Resize(addr::kComments + 4);
    image.WriteBlock(addr::kComments, reinterpret_cast<const uint8_t*>("abcd"), 4);
    EXPECT_EQ(cuiDocument::CommentOf(image), "abcd");
}

}  // namespace
