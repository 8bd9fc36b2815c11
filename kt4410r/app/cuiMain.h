#pragma once
#include "app/ConvWindowsRelay.h"
#include "app/FileResult.h"
#include "app/OverlayMessage.h"
#include "app/PackResult.h"
#include "app/cuiCloneCommands.h"
#include "app/cuiDebugCompare.h"
#include "app/cuiDocument.h"
#include "app/cuiMainView.h"
#include "app/cuiPrintRun.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcEeprom.h"
#include "core/cmcFCache.h"
#include "core/cmcRange.h"
#include "core/cmcTask.h"
#include "core/cmcTick.h"
#include "model/ChannelEditCommands.h"
#include "model/ConvEnv.h"
#include "model/ModelCellNames.h"
#include "model/Segchar.h"
#include "model/datClipCh.h"
#include "model/indActiveCell.h"
#include "model/indCellContext.h"
#include "model/indFrameCommands.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class cmcZqfFile;

class cmcEvMan;
class cmcGTex;
class cmcHelpGTex;
class indEnviron;
struct cmcEvMsg;

// The main window's controller: owns the images (working, template), the cell
// dispatcher's context and the 50 ms tick, which runs the data check, reopens
// the selected sheet and moves a print run on. The file commands are the
// document's (cuiDocument), the clone commands cuiCloneCommands'; the frame
// hosts both. The windows are reached through cuiMainView. indMain derives
// from it and supplies the radio family's rules through the virtual operations.
class cuiMain : private cuiDocumentHost, private cuiCloneCommandsHost {
public:
    static constexpr int kMinImageSize = 45100;
    static constexpr int kTickMs = 50;
    // While printing, one tree node a tick as soon as the window has had its turn.
    static constexpr int kPrintTickMs = 1;
    // Ticks that try to reopen the selected sheet after a close; a node with no
    // sheet that opens does not keep the tick running.
    static constexpr int kReopenTries = 3;
    static constexpr int kCheckDelayMs = 250;

    // The text stores are opened over "<program folder><dataId>.OVL" and
    // "...H.OVL" unless they are bound already.
    cuiMain(indEnviron& environ, cmcGTex& texts, cmcHelpGTex& help, cmcEvMan& events, const std::string& dataId,
            int imageSize, std::unique_ptr<platform::SerialPort> port = nullptr);
    virtual ~cuiMain();
    cuiMain(const cuiMain&) = delete;
    cuiMain& operator=(const cuiMain&) = delete;

    // Virtual operations: indMain supplies the radio family's rules through
    // them. Those marked override are also what the document and the clone
    // commands ask of their host.
    virtual void InitModelParameters();
    virtual void Setup(cuiMainView& view);
    virtual void CreateTree();
    int CheckImage(const cmcEeprom& image, bool full) override;
    bool IsNewerDataLocked(const cmcEeprom& image) override;
    void AfterRead(cmcEeprom& image) override;
    [[nodiscard]] PackResult NormaliseImage(cmcEeprom& image, int mode) override;
    virtual void BeforeCloneWrite(cmcEeprom& image);
    virtual void CountDataErrors(int* errors, int* warnings);
    virtual void LoadInitialFile();
    virtual void CloneWrite() { clone_.CloneWrite(); }
    void ConfirmCloneWrite(dst_CDrv_Result& answer) override { clone_.WriteWorkingImage(answer); }
    virtual bool CheckFileHeader(int modelCode, int subCode, int& error);
    void PrepareFileReader(cmcZqfFile& file, cmcEeprom& target) override;
    cmcRangeList RangeList(int mode) override;
    virtual void KeyListener(char typed);
    virtual void ChangeModel(int modelType, bool confirm);
    virtual int HelpContextOf(const cmcCellCapsule& capsule);
    // The plain repack of the radio layout (system block zeroed).
    [[nodiscard]] PackResult PackPlain(cmcEeprom& image) override;
    // The plain repack after a record command or a bank resize. When the
    // working image no longer fits, the user is told, before (the image as it
    // was before the change) is the working image again, and the open sheet,
    // whose handler is still running, is opened anew on the next tick.
    [[nodiscard]] bool RepackAfterEdit(const cmcEeprom& before);

    // File commands: the document's.
    std::string FilePath() const { return document_.FilePath(); }
    void SetFileName(const std::string& name) { document_.SetFileName(name); }
    bool IsUntitled() const { return document_.IsUntitled(); }
    void RefreshCaption() { document_.RefreshCaption(); }
    bool CheckModified() { return document_.CheckModified(); }
    void ClearModified() { document_.ClearModified(); }
    void SetModified() { document_.SetModified(); }
    bool IsModified() const { return document_.IsModified(); }
    [[nodiscard]] SaveAnswer ConfirmSave(bool another) override { return document_.ConfirmSave(another); }
    void FileNew() { document_.FileNew(); }
    void FileOpen() { document_.FileOpen(); }
    [[nodiscard]] FileResult LoadFile(const std::string& path) { return document_.LoadFile(path); }
    [[nodiscard]] FileResult FileSaveAs() { return document_.FileSaveAs(); }
    [[nodiscard]] FileResult SaveFile(const std::string& path) { return document_.SaveFile(path); }

    // Clone commands: cuiCloneCommands'.
    void CloneRead() { clone_.CloneRead(); }
    void CloneInfo() { clone_.CloneInfo(); }
    bool AcceptPortText(const std::string& text) { return clone_.AcceptPortText(text); }
    // A clone file's map revision is one this program reads.
    bool CheckMapRevision(int revision) const { return revision < 7; }

    // Sheets and the window.
    void OpenSheet(const std::string& link);
    void CloseSheet() override;
    void ReopenSelection();
    void RefreshView();
    void ToggleToolBar();
    void ScheduleCheck();
    void FlushEdits() override;
    // The close query: false keeps the form open.
    bool QueryClose();
    void FormClosed();
    void OnTick();
    // The tick runs only while it has work: a sheet to reopen, a data check
    // due, a print job.
    bool TickArmed() const { return task_->Interval() >= 0; }
    // Printing, spread over the tick: 0 the open sheet, 1 every tree node.
    void StartPrint(int all);
    void CancelPrint() { print_.Cancel(); }
    bool Printing() const { return print_.Running(); }
    bool CanPrintCurrent() const;
    void OnEvent(const cmcEvMsg& msg);

    // The dispatcher, for menus, the tree and sheets.
    CellHandler Dispatcher();
    uint8_t Dispatch(cmcCellCapsule& capsule, bool notify);
    indFrameCommands& Commands();
    ConvEnv& Conv() { return conv_; }
    const cmcCellMarkup& Markup() const { return markup_; }
    const Segchar* Glyphs() const { return glyphs_.get(); }
    // The windows the converters open (the sheets' drop-downs and editors).
    void SetConvWindows(ConvWindows* windows) { windowsRelay_.SetTarget(windows); }

    // State.
    cmcEeprom& Working() { return working_; }
    cmcEeprom& Template() { return template_; }
    // The debug compare's snapshot.
    const cmcEeprom& Compare() const { return compare_.Snapshot(); }
    indCloneMan& CloneMan() { return clone_.Manager(); }
    indEnviron& Environ() { return env_; }
    cmcGTex& Texts() { return texts_; }
    cmcHelpGTex& HelpTexts() { return help_; }
    cmcEvMan& Events() { return events_; }
    cuiMainView* View() const { return view_; }
    const std::vector<uint8_t>& Identity() const { return clone_.Identity(); }
    int IdentityModelCode() const { return clone_.IdentityModelCode(); }
    int IdentitySubCode() const { return clone_.IdentitySubCode(); }
    int ModelType() const;
    // The word that names the model type's bank layouts: "Lmr", "Pmr", "PmrB", "DPmr446".
    const char* ModelWord() const;
    int ModelCode() const override { return modelCode_; }
    int SubCode() const override { return subCode_; }
    int RadioLastAddress() const override { return lastAddress_; }
    bool MakerMode() const override { return makerMode_; }
    bool ExtendedMode() const { return extendedMode_; }
    const std::string& DefaultFolder() const { return document_.DefaultFolder(); }
    const std::string& StatusText() const { return statusText_; }
    intptr_t StatusTextColour() const { return statusColour_; }
    intptr_t StatusBackColour() const { return statusBack_; }
    bool CheckPending() const { return checkTimer_.has_value(); }
    // The program's folder, with its trailing separator (the initial files).
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    const std::string& ProgramFolderPath() const { return programFolder_; }
    // True while the channel deletes of one delete command run.
    bool DeletingChannels() const { return edit_.deleting; }

protected:
    // Line n of an overlay entry.
    std::string Line(const char* key, int n = 0) { return texts_.GetLine(key, n); }
    void ErrorBox(const char* key) { ShowOverlayMessage(texts_, key, platform::MsgIcon::Error); }
    // A warning box with OK and Cancel over the whole entry; true on OK.
    bool ConfirmBox(const char* key)
    {
        return ShowOverlayMessage(texts_, key, platform::MsgIcon::Warning, platform::MsgButtons::OkCancel) ==
               platform::MsgResult::Ok;
    }
    // Shows that the image could not be packed into the radio's memory.
    void PackFailedBox() { ErrorBox("GI_AppMess_PackFailed"); }
    void WriteImage(const cmcEeprom& image, const cmcRangeList& ranges) { clone_.WriteImage(image, ranges); }
    void StartIdentify(indCloneMan::Completion completion) { clone_.StartIdentify(std::move(completion)); }
    void SetModelParameters(int lastAddress, int sizeValue, int modelCode, int subCode);
    // The cells read the maker mode from the cell settings, so both change together.
    void SetMakerModeFlag(bool on);
    void SetExtendedModeFlag(bool on) { extendedMode_ = on; }
    void SetModelType(int modelType);

    cmcEeprom working_;
    cmcEeprom template_;

private:
    // indCloneHost
    void SetMainFormEnabled(bool enabled) override;
    std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan& manager) override;
    // cuiDocumentHost
    cuiDocumentView* DocumentView() override { return view_; }
    // cuiCloneCommandsHost
    void TakeReadImage(const cmcEeprom& image) override { document_.TakeReadImage(image); }
    void ShowCloneInfo() override;

    static void Hear(void* user, const cmcEvMsg& msg);
    void WakeTick();
    bool HasTickWork() const;
    bool WantsReopen() const;

    indEnviron& env_;
    cmcGTex& texts_;
    cmcHelpGTex& help_;
    cmcEvMan& events_;
    int imageSize_;
    int lastAddress_ = 0;
    int sizeValue_ = 16;
    int modelCode_ = 0;
    int subCode_ = 0;
    cuiMainView* view_ = nullptr;
    std::string programFolder_;
    cuiDocument document_;
    cuiCloneCommands clone_;

    ModelCellNames names_;
    cmcCellMarkup markup_;
    cmcFCache lists_;
    std::unique_ptr<Segchar> glyphs_;
    ConvWindowsRelay windowsRelay_;
    ConvEnv conv_;
    datClipCh clipboard_;
    ChannelEditEnv edit_;
    std::unique_ptr<indFrameCommands> commands_;
    indCellContext context_;

    std::string statusText_;
    intptr_t statusColour_ = 0x80000008;
    intptr_t statusBack_ = 0x8000000F;
    bool makerMode_ = false;
    bool extendedMode_ = false;
    std::optional<cmcTick> checkTimer_;
    cmcTick keyTimer_;

    cmcTaskPtr task_;
    int reopenTries_ = 0;
    // The open sheet shows an image that was taken back: the tick reopens it.
    bool reloadSheet_ = false;
    cuiPrintRun print_;
    cuiDebugCompare compare_;
};
