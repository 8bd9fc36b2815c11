/*
 * Adapts the frame-command interface that menus and command cells call onto cuiMain: each override
 * forwards to the frame's document, print run, clone commands or window, and keeps no state of its
 * own. Calls that need the window do nothing, or answer -1 or null, while no main form is shown.
 */
#pragma once
#include "model/indFrameCommands.h"

class cuiMain;

// What the menu and command cells ask of the frame, answered by cuiMain and
// its document, clone commands and window.
class cuiFrameCommands : public indFrameCommands {
public:
    explicit cuiFrameCommands(cuiMain& frame) : m_(frame) {}

    void FileNew() override;
    void FileOpen() override;
    bool IsUntitled() override;
    void FileSaveAs() override;
    void SaveFile(const std::string& path) override;
    std::string FilePath() override;
    void LoadFile(const std::string& path) override;
    void StartPrint(int which) override;
    bool CanPrintCurrent() override;
    void CloseMainForm() override;
    std::string CurrentFolder() override;
    void RefreshView() override;
    void ToggleToolBar() override;
    bool ToolBarVisible() override;
    void ComNumberDialog() override;
    void CloneRead() override;
    void CloneWrite() override;
    void CloneInfo() override;
    void ChangeModel(int modelType) override;
    void OpenSheet(const std::string& link) override;
    int MenuSubItemCount(int cellId) override;
    void* MainMenu() override;
    std::string ProgramFolder() override;
    int HelpContextOf(const cmcCellCapsule& capsule) override;
    void ShowHelp(const std::string& helpFile, int command, int context) override;
    void ScheduleCheck() override;
    void CheckModified() override;

private:
    // Not owned: every call goes through this reference, so the frame must outlive the commands
    // object.
    cuiMain& m_;
};
