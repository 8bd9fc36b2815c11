#include "app/cuiFrameCommands.h"

#include "app/cuiMain.h"
#include "app/indEnviron.h"

void cuiFrameCommands::FileNew() { m_.Document().FileNew(); }
void cuiFrameCommands::FileOpen() { m_.Document().FileOpen(); }
bool cuiFrameCommands::IsUntitled() { return m_.Document().IsUntitled(); }
// The document tells the user of every file that could not be read or
// written; the menu cells that ask have nothing more to do with the answer.
void cuiFrameCommands::FileSaveAs() { (void)m_.Document().FileSaveAs(); }
void cuiFrameCommands::SaveFile(const std::string& path) { (void)m_.Document().SaveFile(path); }
std::string cuiFrameCommands::FilePath() { return m_.Document().FilePath(); }
void cuiFrameCommands::LoadFile(const std::string& path) { (void)m_.Document().LoadFile(path); }
void cuiFrameCommands::StartPrint(int which) { m_.Print().StartPrint(which); }
bool cuiFrameCommands::CanPrintCurrent() { return m_.Print().CanPrintCurrent(); }
std::string cuiFrameCommands::CurrentFolder() { return m_.Document().DefaultFolder(); }
// The next tick reopens the sheet, at the new font size.
void cuiFrameCommands::RefreshView() { m_.CloseSheet(); }
bool cuiFrameCommands::ToolBarVisible() { return m_.Environ().toolbarVisible != 0; }
void cuiFrameCommands::CloneRead() { m_.Clone().CloneRead(); }
void cuiFrameCommands::CloneWrite() { m_.CloneWrite(); }
void cuiFrameCommands::CloneInfo() { m_.Clone().CloneInfo(); }
void cuiFrameCommands::ChangeModel(int modelType) { m_.ChangeModel(modelType, true); }
void cuiFrameCommands::OpenSheet(const std::string& link) { m_.OpenSheet(link); }
std::string cuiFrameCommands::ProgramFolder() { return m_.ProgramFolderPath(); }
int cuiFrameCommands::HelpContextOf(const cmcCellCapsule& capsule) { return m_.HelpContextOf(capsule); }
void cuiFrameCommands::ScheduleCheck() { m_.DataCheck().ScheduleCheck(); }
// Marks the document modified when the edit changed it; the flag itself is
// for the caption and the close question.
void cuiFrameCommands::CheckModified() { m_.Document().CheckModified(); }

// The window's part: nothing while the main form is not shown.

void cuiFrameCommands::ToggleToolBar()
{
    indEnviron& settings = m_.Environ();
    settings.toolbarVisible = settings.toolbarVisible != 0 ? 0 : 1;
    if (cuiMainView* view = m_.View()) {
        view->ShowToolBar(settings.toolbarVisible != 0);
    }
}

void cuiFrameCommands::CloseMainForm()
{
    if (cuiMainView* view = m_.View()) {
        view->CloseForm();
    }
}

void cuiFrameCommands::ComNumberDialog()
{
    if (cuiMainView* view = m_.View()) {
        view->ShowPortDialog();
    }
}

int cuiFrameCommands::MenuSubItemCount(int cellId)
{
    return m_.View() != nullptr ? m_.View()->MenuSubItemCount(cellId) : -1;
}

void* cuiFrameCommands::MainMenu()
{
    return m_.View() != nullptr ? m_.View()->MainMenu() : nullptr;
}

void cuiFrameCommands::ShowHelp(const std::string& helpFile, int command, int context)
{
    if (cuiMainView* view = m_.View()) {
        view->ShowHelp(helpFile, command, context);
    }
}
