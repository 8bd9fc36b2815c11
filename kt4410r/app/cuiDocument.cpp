/*
 * Keeps the open document's file name, its modified flag, and the reference image that flag is
 * judged against. It runs the file commands on the working image through the host, which supplies
 * the view, packing, image checks and range lists. Each command that may lose changes goes through
 * ConfirmSave first. A successful load or save records the folder and the recent entry through
 * Remember, and ClearModified takes the working image as the new reference.
 */
#include "app/cuiDocument.h"

#include "app/OverlayMessage.h"
#include "core/StringHelpers.h"
#include "core/TextStores.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/cmcRecent.h"
#include "core/cmcZqfFile.h"
#include "model/TextConverters.h"
#include "platform/MessageBoxService.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

std::string FolderOf(const std::string& path)
{
    // Keeps the trailing slash: "/a/b.zqf" gives "/a/", and a name without a slash gives "".
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string StartFolder(const std::string& setting)
{
    if (!setting.empty()) {
        return setting;
    }
    // With no setting, falls back to HOME, then to the current folder, which is empty if it cannot
    // be read.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Printable(const cmcEeprom& image, int address, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        // Bytes outside the image and unprintable bytes become spaces, and the result is trimmed.
        const uint8_t b = image.IsValid(address + i) ? image.GetByte(address + i) : ' ';
        text += b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : ' ';
    }
    return TrimBlanks(text);
}

}  // namespace

cuiDocument::cuiDocument(cuiDocumentHost& host, const cuiDocumentEnv& env)
    : host_(host), env_(env), defaultFolder_(StartFolder(env.currentDirectory))
{
}

// ---- file name, caption and the modified flag ----

std::string cuiDocument::FilePath() const
{
    // An untitled document is named "Untitled" in the default folder.
    return fileName_.empty() ? WithSeparator(defaultFolder_) + "Untitled" : fileName_;
}

std::string cuiDocument::FileNamePart() const
{
    const std::string path = FilePath();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void cuiDocument::SetFileName(const std::string& name)
{
    fileName_ = name;
    RefreshCaption();
}

void cuiDocument::RefreshCaption()
{
    if (cuiDocumentView* view = host_.DocumentView()) {
        view->SetCaption(FileNamePart() + " - " + env_.texts.GetLine("GI_Sys_AppTitle", 0));
    }
}

bool cuiDocument::CheckModified()
{
    // Only ever sets the flag: the working image is compared with the copy taken by the last
    // ClearModified.
    if (!modified_ && env_.working.Differs(reference_)) {
        SetModified();
    }
    return modified_;
}

void cuiDocument::ClearModified()
{
    reference_ = env_.working;
    modified_ = false;
    RefreshCaption();
}

void cuiDocument::SetModified()
{
    modified_ = true;
    RefreshCaption();
}

// ---- the commands ----

SaveAnswer cuiDocument::ConfirmSave(bool another)
{
    // The cell being edited is committed before modified_ is read.
    host_.FlushEdits();
    if (!modified_) {
        return SaveAnswer::NothingToSave;
    }
    // The whole message: the news and the question after it.
    const std::string text =
        another ? env_.texts.GetMessage("GI_Mess_Confirm_WriteAnother")
                : texts::FillFirst(env_.texts.GetMessage("GI_Mess_Confirm_WriteFile"), "%s", FileNamePart());
    const platform::MsgResult answer = platform::MessageBoxes().Show(
        texts::AppTitle(), text, platform::MsgIcon::Warning, platform::MsgButtons::YesNoCancel);
    if (answer == platform::MsgResult::No) {
        return SaveAnswer::Discarded;
    }
    // Cancel, or any answer other than Yes or No, keeps what is open.
    if (answer != platform::MsgResult::Yes) {
        return SaveAnswer::Cancelled;
    }
    // A failed or cancelled save counts as Cancelled, so the caller keeps the document.
    const FileResult saved = IsUntitled() || another ? FileSaveAs() : SaveFile(FilePath());
    return saved == FileResult::Done ? SaveAnswer::Saved : SaveAnswer::Cancelled;
}

void cuiDocument::FileNew()
{
    if (ConfirmSave(false) == SaveAnswer::Cancelled) {
        return;
    }
    env_.working = env_.initial;
    // A pack failure is reported, but the new document still opens, and ClearModified below takes
    // the packed image as its reference.
    if (PackFailed(host_.PackPlain(env_.working))) {
        ShowPackFailed();
    }
    ClearModified();
    SetFileName("");
    host_.CloseSheet();
    for (int b = 0; b < kBanks; ++b) {
        env_.events.PostText(EV_BankLabel, nullptr, b, BankLabelText(env_.working, b));
    }
    env_.events.Send(EV_ImageChanged, nullptr, 0);
}

void cuiDocument::FileOpen()
{
    host_.FlushEdits();
    cuiDocumentView* view = host_.DocumentView();
    if (view == nullptr) {
        return;
    }
    const auto path = view->AskOpenPath(env_.texts.GetLine("GI_Sys_Dialog_FOpen", 0),
                                        env_.texts.GetLine("GI_Sys_Dialog_FOpen", 1), defaultFolder_);
    if (path) {
        // A file that cannot be used has been explained by LoadFile.
        (void)LoadFile(*path);
    }
}

FileResult cuiDocument::LoadFile(const std::string& path)
{
    // Reopening the file already open (compared ignoring case) asks the "another" question, whose
    // Yes saves through Save As.
    if (ConfirmSave(SameTextIgnoringCase(path, FilePath())) == SaveAnswer::Cancelled) {
        return FileResult::Cancelled;
    }
    // The file is read into scratch, so the working image stays as it was until every check below
    // has passed.
    cmcEeprom scratch;
    scratch.Resize(env_.working.Size());
    cmcZqfFile file;
    host_.PrepareFileReader(file, scratch);
    // The load's ranges, also used for the coverage check after the read.
    const cmcRangeList ranges = host_.RangeList(3);
    SetBusy(true);
    const int result = file.Read(path, &ranges);
    SetBusy(false);
    if (result != cmcZqfFile::kOk) {
        return FileResult::Failed;
    }
    // The checks run in order: the image itself, newer locked data, then the file's coverage of
    // the ranges. The first failure is shown and ends the load.
    if (host_.CheckImage(scratch, false) != 0) {
        file.ShowFileResult(cmcZqfFile::kOutside);
        return FileResult::Failed;
    }
    if (host_.IsNewerDataLocked(scratch)) {
        file.ShowFileResult(cmcZqfFile::kNewer);
        return FileResult::Failed;
    }
    if (const int coverage = file.CheckCoverage(&ranges); coverage != 0) {
        file.ShowFileResult(coverage);
        return FileResult::Failed;
    }
    Remember(path);
    env_.working = scratch;
    SetFileName(path);
    host_.AfterRead(env_.working);
    // Comes after AfterRead, so whatever it changes in the working image is not counted as a
    // modification.
    ClearModified();
    host_.CloseSheet();
    env_.events.Send(EV_ImageChanged, nullptr, 0);
    return FileResult::Done;
}

FileResult cuiDocument::FileSaveAs()
{
    cuiDocumentView* view = host_.DocumentView();
    if (view == nullptr) {
        return FileResult::Cancelled;
    }
    const auto path = view->AskSavePath(env_.texts.GetLine("GI_Sys_Dialog_FOpen", 0),
                                        env_.texts.GetLine("GI_Sys_Dialog_FOpen", 1), FileNamePart(), defaultFolder_);
    return path ? SaveFile(*path) : FileResult::Cancelled;
}

FileResult cuiDocument::SaveFile(const std::string& path)
{
    host_.FlushEdits();
    // A half-packed image must never reach a file.
    if (PackFailed(host_.NormaliseImage(env_.working, 1))) {
        ShowPackFailed();
        return FileResult::Failed;
    }
    cmcZqfFile file;
    file.AttachImage(env_.working);
    file.SetModelId(host_.ModelCode());
    file.SetSubId(host_.SubCode());
    file.SetMapRev(kSaveMapRev);
    file.SetComment(CommentOf(env_.working));
    SetBusy(true);
    const int result = file.Write(path, host_.RangeList(2));
    SetBusy(false);
    // A failed write leaves the file name and the modified flag unchanged.
    if (result != cmcZqfFile::kOk) {
        return FileResult::Failed;
    }
    Remember(path);
    SetFileName(path);
    ClearModified();
    return FileResult::Done;
}

void cuiDocument::TakeReadImage(const cmcEeprom& image)
{
    env_.working = image;
    host_.AfterRead(env_.working);
    // A read image has no file yet, so it is marked modified and untitled.
    SetModified();
    SetFileName("");
    host_.CloseSheet();
    env_.events.Send(EV_ImageChanged, nullptr, 0);
}

std::string cuiDocument::CommentOf(const cmcEeprom& image)
{
    // Each half is trimmed before they are joined: halves "AB  " and "CD" give "ABCD".
    std::string comment = Printable(image, addr::kComments, addr::kCommentLength) +
                          Printable(image, addr::kComments + addr::kCommentLength, addr::kCommentLength);
    return TrimBlanks(comment);
}

// ---- helpers ----

void cuiDocument::SetBusy(bool busy)
{
    if (cuiDocumentView* view = host_.DocumentView()) {
        view->SetBusyCursor(busy);
    }
}

// The folder of the last file is where the dialogs start next time, also
// after a restart; the file goes first in the recent list.
void cuiDocument::Remember(const std::string& path)
{
    // A path without a slash clears the folder, so FilePath gives "Untitled" alone, and
    // StartFolder would then fall back to HOME.
    defaultFolder_ = FolderOf(path);
    env_.currentDirectory = defaultFolder_;
    env_.recent.Push(path);
}

void cuiDocument::ShowPackFailed()
{
    ShowOverlayMessage(env_.texts, "GI_AppMess_PackFailed", platform::MsgIcon::Error);
}
