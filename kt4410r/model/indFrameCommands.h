#pragma once
#include <string>

class cmcCellCapsule;

// What menu and command cells ask of the application frame and the main
// logic. The frame implements it; the cells never see the frame itself.
class indFrameCommands {
public:
    virtual ~indFrameCommands() = default;

    // File.
    virtual void FileNew() = 0;
    virtual void FileOpen() = 0;
    virtual bool IsUntitled() = 0;
    virtual void FileSaveAs() = 0;
    virtual void SaveFile(const std::string& path) = 0;
    virtual std::string FilePath() = 0;
    virtual void LoadFile(const std::string& path) = 0;
    // 0 the open sheet, 1 every sheet.
    virtual void StartPrint(int which) = 0;
    // A sheet is open and it can be printed.
    virtual bool CanPrintCurrent() = 0;
    virtual void CloseMainForm() = 0;
    // The folder recent files are shown against.
    virtual std::string CurrentFolder() = 0;

    // View and port.
    virtual void RefreshView() = 0;
    virtual void ToggleToolBar() = 0;
    virtual bool ToolBarVisible() = 0;
    virtual void ComNumberDialog() = 0;

    // Clone and model.
    virtual void CloneRead() = 0;
    virtual void CloneWrite() = 0;
    virtual void CloneInfo() = 0;
    // Switches the model type after asking.
    virtual void ChangeModel(int modelType) = 0;

    virtual void OpenSheet(const std::string& link) = 0;

    // Menus: the number of sub-items of the main menu's item for cellId, or
    // -1 when the main menu has no such item; the main menu as the object of
    // EV_BuildMenuItem.
    virtual int MenuSubItemCount(int cellId) = 0;
    virtual void* MainMenu() = 0;

    // Help: the program's folder, the help context of a cell, and the help
    // system (command 8 context popup, 11 contents) run over helpFile, which
    // is the application's help file only for that call.
    virtual std::string ProgramFolder() = 0;
    virtual int HelpContextOf(const cmcCellCapsule& capsule) = 0;
    virtual void ShowHelp(const std::string& helpFile, int command, int context) = 0;

    // After every edit: the warning recount 250 ms later and the modified
    // flag. (The repack after record commands and bank resizes is the
    // record commands' own: ChannelEditEnv::repack.)
    virtual void ScheduleCheck() = 0;
    virtual void CheckModified() = 0;
};

// The program settings that menu cells read and write.
struct indCellSettings {
    int fontSizePercent = 100;
    int comPort = 1;
    int highSpeed = 0;
    // The maker mode of the main logic: the maker setting cells work only
    // while it is on.
    bool makerMode = false;
};
