#pragma once
#include "app/FileResult.h"
#include "app/PackResult.h"
#include "app/cuiCellDispatch.h"
#include "app/cuiCheckSchedule.h"
#include "app/cuiCloneCommands.h"
#include "app/cuiDebugCompare.h"
#include "app/cuiDocument.h"
#include "app/cuiMainView.h"
#include "app/cuiPrintRun.h"
#include "core/cmcEeprom.h"
#include "core/cmcRange.h"
#include "core/cmcTask.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cmcZqfFile;

class cmcEvMan;
class cmcGTex;
class cmcHelpGTex;
class indEnviron;
struct cmcEvMsg;

// The main window's controller: owns the images (working, template) and the
// 50 ms tick, which runs the data check, reopens the selected sheet and moves
// a print run on. Its rooms are taken by the callers themselves: the document
// (Document(): file commands, modified flag, caption), the clone commands
// (Clone()), the cells and their dispatcher (Cells()), printing (Print()) and
// the data check's schedule (DataCheck()).
// The frame hosts the document, the clone commands and printing (cuiMain::Hosts
// in the .cpp) and hands them the radio family's rules, which indMain supplies
// through the virtual operations. The windows are reached through cuiMainView.
class cuiMain {
public:
    static constexpr int kMinImageSize = 45100;
    static constexpr int kTickMs = 50;
    // While printing, one tree node a tick as soon as the window has had its turn.
    static constexpr int kPrintTickMs = 1;
    // Ticks that try to reopen the selected sheet after a close; a node with no
    // sheet that opens does not keep the tick running.
    static constexpr int kReopenTries = 3;

    // The text stores are opened over "<program folder><dataId>.OVL" and
    // "...H.OVL" unless they are bound already.
    cuiMain(indEnviron& environ, cmcGTex& texts, cmcHelpGTex& help, cmcEvMan& events, const std::string& dataId,
            int imageSize, std::unique_ptr<platform::SerialPort> port = nullptr);
    virtual ~cuiMain();
    cuiMain(const cuiMain&) = delete;
    cuiMain& operator=(const cuiMain&) = delete;

    // Virtual operations: indMain supplies the radio family's rules through
    // them. The image and file rules are also what the document and the clone
    // commands ask of their host.
    virtual void InitModelParameters();
    virtual void Setup(cuiMainView& view);
    virtual void CreateTree();
    virtual int CheckImage(const cmcEeprom& image, bool full);
    virtual bool IsNewerDataLocked(const cmcEeprom& image);
    virtual void AfterRead(cmcEeprom& image);
    [[nodiscard]] virtual PackResult NormaliseImage(cmcEeprom& image, int mode);
    virtual void CountDataErrors(int* errors, int* warnings);
    virtual void LoadInitialFile();
    // The clone write (the family's checks, then Clone().CloneWrite()) and
    // the confirmation of its identify answer, which prepares a copy of the
    // working image and hands it to the clone commands' WriteImage.
    virtual void CloneWrite() = 0;
    virtual void ConfirmCloneWrite(dst_CDrv_Result& answer) = 0;
    virtual bool CheckFileHeader(int modelCode, int subCode, int& error);
    // Attaches target and sets the program's codes and its header and map checks.
    virtual void PrepareFileReader(cmcZqfFile& file, cmcEeprom& target);
    virtual cmcRangeList RangeList(int mode);
    virtual void KeyListener(char typed);
    virtual void ChangeModel(int modelType, bool confirm);
    virtual int HelpContextOf(const cmcCellCapsule& capsule);
    // The plain repack of the radio layout (system block zeroed).
    [[nodiscard]] virtual PackResult PackPlain(cmcEeprom& image);
    // The plain repack after a record command or a bank resize. When the
    // working image no longer fits, the user is told, before (the image as it
    // was before the change) is the working image again, and the open sheet,
    // whose handler is still running, is opened anew on the next tick.
    [[nodiscard]] bool RepackAfterEdit(const cmcEeprom& before);

    // The open document (file commands, modified flag, caption) and the clone
    // commands (read, write, information, the last identity, the port).
    cuiDocument& Document() { return document_; }
    cuiCloneCommands& Clone() { return clone_; }
    // The cells: the dispatcher for menus, the tree and sheets, the converters'
    // environment, the mark-up parser.
    cuiCellDispatch& Cells() { return cells_; }
    // Printing the open sheet or every tree node's sheet, one a tick.
    cuiPrintRun& Print() { return print_; }
    // When the data check (CountDataErrors) runs after an edit.
    cuiCheckSchedule& DataCheck() { return dataCheck_; }

    // Sheets and the window.
    void OpenSheet(const std::string& link);
    void CloseSheet();
    // Commits the cell being edited, so that what is saved or written is what is shown.
    void FlushEdits();
    // The close query: false keeps the form open.
    bool QueryClose();
    void FormClosed();
    void OnTick();
    // The tick runs only while it has work: a sheet to reopen, a data check
    // due, a print job.
    bool TickArmed() const { return task_->Interval() >= 0; }
    void OnEvent(const cmcEvMsg& msg);

    // State.
    cmcEeprom& Working() { return working_; }
    cmcEeprom& Template() { return template_; }
    // The debug window's compare and its snapshot.
    const cuiDebugCompare& DebugCompare() const { return compare_; }
    indEnviron& Environ() { return env_; }
    cmcGTex& Texts() { return texts_; }
    cmcHelpGTex& HelpTexts() { return help_; }
    cmcEvMan& Events() { return events_; }
    cuiMainView* View() const { return view_; }
    int ModelType() const;
    // The word that names the model type's bank layouts: "Lmr", "Pmr", "PmrB", "DPmr446".
    const char* ModelWord() const;
    int SubCode() const { return subCode_; }
    bool MakerMode() const { return makerMode_; }
    bool ExtendedMode() const { return extendedMode_; }
    // The status bar's message (EV_StatusText).
    struct StatusMessage {
        std::string text;
        intptr_t colour = 0x80000008;
        intptr_t back = 0x8000000F;
    };
    const StatusMessage& Status() const { return status_; }
    // The program's folder, with its trailing separator (the initial files).
    const std::string& ProgramFolderPath() const { return programFolder_; }

protected:
    void SetModelParameters(int lastAddress, int sizeValue, int modelCode, int subCode);
    // The cells read the maker mode from the cell settings, so both change together.
    void SetMakerModeFlag(bool on);
    void SetExtendedModeFlag(bool on) { extendedMode_ = on; }
    void SetModelType(int modelType);

    cmcEeprom working_;
    cmcEeprom template_;

private:
    // The host of the document, the clone commands and printing.
    class Hosts;

    void WakeTick();
    bool HasTickWork() const;
    // Empties the status line: what it said was about a sheet or a document
    // that is gone.
    void ClearStatus();
    bool WantsReopen() const;

    indEnviron& env_;
    cmcGTex& texts_;
    cmcHelpGTex& help_;
    cmcEvMan& events_;
    int imageSize_;
    // The radio's last address: a read never goes past it.
    int lastAddress_ = 0;
    int sizeValue_ = 16;
    int modelCode_ = 0;
    int subCode_ = 0;
    cuiMainView* view_ = nullptr;
    std::string programFolder_;
    std::unique_ptr<Hosts> hosts_;
    cuiDocument document_;
    cuiCloneCommands clone_;
    cuiCellDispatch cells_;
    cuiPrintRun print_;
    cuiCheckSchedule dataCheck_;

    StatusMessage status_;
    bool makerMode_ = false;
    bool extendedMode_ = false;

    cmcTaskPtr task_;
    int reopenTries_ = 0;
    // The open sheet shows an image that was taken back: the tick reopens it.
    bool reloadSheet_ = false;
    cuiDebugCompare compare_;
};
