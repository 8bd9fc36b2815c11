/*
 * Implements the main window's controller. The constructor binds the text stores, sizes the images
 * and leaves the tick stopped; Setup then loads the model's initial file into the template, copies
 * it to the working image and shows the form. The nested Hosts forwards the document's, clone
 * commands' and printing's requests to the frame's virtual rules, so a derived class's overrides
 * reach all three. The tick runs only while there is work, and window calls are skipped while
 * view_ is null.
 */
#include "app/cuiMain.h"

#include "app/OverlayMessage.h"
#include "app/cuiDataCheck.h"
#include "app/cuiFrameCommands.h"
#include "app/indEnviron.h"
#include "app/indRadioLayout.h"
#include "core/TextStores.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/cmcZqfFile.h"
#include "model/ImageLayout.h"
#include "model/indCellTable.h"
#include "platform/FatalError.h"

#include <algorithm>

namespace {

// Same values as StatusMessage's defaults, so ClearStatus puts the status bar back to its initial
// colours.
constexpr uint32_t kWindowTextColour = 0x80000008;
constexpr uint32_t kButtonFaceColour = 0x8000000F;

// Compares n bytes from address with text one by one, so text need not be null-terminated; the
// range check comes first, so a block past the image's end answers false instead of being read.
bool BytesAre(const cmcEeprom& image, int address, const char* text, int n)
{
    if (!image.IsBlockInside(address, n)) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (image.GetByte(address + i) != static_cast<uint8_t>(text[i])) {
            return false;
        }
    }
    return true;
}

// A clone file's map revision is one this program reads.
bool MapRevisionReadable(int revision)
{
    // Revisions 0 to 6 pass, the same limit CheckImage puts on the map revision byte; revision 7
    // is refused.
    return revision < 7;
}

void Hear(void* user, const cmcEvMsg& msg)
{
    // user is the cuiMain that Listen registered in the constructor and Unlisten removes in the
    // destructor.
    static_cast<cuiMain*>(user)->OnEvent(msg);
}

}  // namespace

// What the document, the clone commands and printing ask of the frame: its
// windows, the edit and sheet it closes, its tick, and the radio family's
// rules, which are cuiMain's virtual operations (indMain's overrides).
class cuiMain::Hosts : public cuiDocumentHost, public cuiCloneCommandsHost, public cuiPrintHost {
public:
    explicit Hosts(cuiMain& frame) : m_(frame) {}

    // The document's and the clone commands' hosts, and printing's.
    void FlushEdits() override { m_.FlushEdits(); }
    // The document was replaced, or written to the radio.
    void CloseSheet() override
    {
        m_.CloseSheet();
        m_.ClearStatus();
    }
    // Read from the field, not through a virtual call: whatever SetModelParameters last stored.
    int ModelCode() const override { return m_.modelCode_; }
    int CheckImage(const cmcEeprom& image, bool full) override { return m_.CheckImage(image, full); }
    bool IsNewerDataLocked(const cmcEeprom& image) override { return m_.IsNewerDataLocked(image); }
    PackResult NormaliseImage(cmcEeprom& image, int mode) override { return m_.NormaliseImage(image, mode); }
    cmcRangeList RangeList(int mode) override { return m_.RangeList(mode); }

    // cuiDocumentHost
    cuiDocumentView* DocumentView() override { return m_.view_; }
    int SubCode() const override { return m_.SubCode(); }
    void PrepareFileReader(cmcZqfFile& file, cmcEeprom& target) override { m_.PrepareFileReader(file, target); }
    void AfterRead(cmcEeprom& image) override { m_.AfterRead(image); }
    PackResult PackPlain(cmcEeprom& image) override { return m_.PackPlain(image); }

    // cuiCloneCommandsHost
    void SetMainFormEnabled(bool enabled) override
    {
        if (m_.view_ != nullptr) {
            m_.view_->SetFormEnabled(enabled);
        }
    }
    std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan& manager) override
    {
        return m_.view_ != nullptr ? m_.view_->OpenProgressWindow(manager) : nullptr;
    }
    SaveAnswer ConfirmSave(bool another) override { return m_.document_.ConfirmSave(another); }
    int RadioLastAddress() const override { return m_.lastAddress_; }
    void ConfirmCloneWrite(dst_CDrv_Result& answer) override { m_.ConfirmCloneWrite(answer); }
    void TakeReadImage(const cmcEeprom& image) override { m_.document_.TakeReadImage(image); }
    void ShowCloneInfo() override
    {
        if (m_.view_ != nullptr) {
            m_.view_->ShowCloneInfo();
        }
    }

    // cuiPrintHost
    cuiMainView* PrintView() override { return m_.view_; }
    // 1 ms instead of 50 ms, so the print run moves one tree node a tick; OnTick keeps this
    // interval while printing.
    void PrintStarted() override { m_.task_->SetInterval(kPrintTickMs); }
    void PrintEnded() override { m_.events_.Send(EV_RefreshCommands, nullptr, 0); }

private:
    cuiMain& m_;
};

// Members are built in declaration order: working_, template_ and hosts_ exist before document_,
// clone_ and print_ take references to them, and the callbacks that capture this only touch task_
// and working_ when called later.
cuiMain::cuiMain(indEnviron& environ, cmcGTex& texts, cmcHelpGTex& help, cmcEvMan& events,
                 const std::string& dataId, int imageSize, std::unique_ptr<platform::SerialPort> port)
    : env_(environ), texts_(texts), help_(help), events_(events), imageSize_(imageSize),
      programFolder_(platform::ProgramFolder()),
      hosts_(std::make_unique<Hosts>(*this)),
      document_(*hosts_, {texts, events, working_, template_, environ.recent, environ.currentDirectory}),
      clone_(*hosts_, {texts, events, working_, environ}, std::move(port)),
      cells_({texts, events, working_, template_, environ, environ.recent, clone_.Identity()},
             std::make_unique<cuiFrameCommands>(*this),
             [this](const cmcEeprom& before) { return RepackAfterEdit(before); }),
      print_(*hosts_, texts), dataCheck_([this] { WakeTick(); }), task_(new cmcTask)
{
    // Bound already when the caller opened them itself.
    texts_.Open(texts::OverlayPath(programFolder_, dataId));
    help_.Open(texts::HelpOverlayPath(programFolder_, dataId));
    cells_.LoadGlyphs();
    cells_.SetModelType(env_.modelType);

    working_.Resize(imageSize_);
    template_ = working_;

    task_->SetCallback([this](void*, cmcTask*) { OnTick(); }, nullptr);
    // A negative interval keeps the tick stopped (TickArmed is false) until Setup wakes it.
    task_->SetInterval(-1);
    events_.Listen(&Hear, this);
    // Qualified, so the base values (last address 0, size value 16, codes 0) are set; a derived
    // override could not run from the base constructor anyway.
    cuiMain::InitModelParameters();
}

cuiMain::~cuiMain()
{
    // The task goes first, so no tick can reach OnTick while the frame is torn down; the event
    // callback is removed after.
    task_.reset();
    events_.Unlisten(&Hear, this);
}

void cuiMain::SetModelParameters(int lastAddress, int sizeValue, int modelCode, int subCode)
{
    lastAddress_ = lastAddress;
    sizeValue_ = sizeValue;
    modelCode_ = modelCode;
    subCode_ = subCode;
}

void cuiMain::InitModelParameters()
{
    SetModelParameters(0, 16, 0, 0);
}

int cuiMain::ModelType() const
{
    return env_.modelType;
}

void cuiMain::SetModelType(int modelType)
{
    env_.modelType = static_cast<uint8_t>(modelType);
    cells_.SetModelType(modelType);
}

// ---- set-up ----

void cuiMain::Setup(cuiMainView& view)
{
    // ModelWord knows four model types, 0 to 3; a stored value above that falls back to 0.
    if (env_.modelType > 3) {
        SetModelType(0);
    }
    SetModelType(env_.modelType);
    LoadInitialFile();
    // The initial file is unpacked in the template and only then copied, so both images start
    // equal.
    indRadioLayout::UnpackRadioLayout(template_);
    working_ = template_;
    // An initial file whose channels do not fit is a damaged installation:
    // the user hears of it now, and every save and write refuses the image.
    if (PackFailed(PackPlain(working_))) {
        ShowOverlayMessage(texts_, "GI_AppMess_PackFailed", platform::MsgIcon::Error);
    }
    view_ = &view;
    document_.ClearModified();
    CloseSheet();
    compare_.TakeSnapshot(template_);

    view.BuildMenusAndToolBar();
    view.ShowToolBar(env_.toolbarVisible != 0);
    events_.Send(EV_RefreshCommands, nullptr, 0);
    CreateTree();
    if (imageSize_ < kMinImageSize) {
        platform::Fatal("Self Check Error.\nEEPROM Map is too large.");
    }
    // view_ is set now, so this arms the 50 ms tick whose first run opens the selected sheet.
    WakeTick();
    view.ShowForm();
    document_.RefreshCaption();
}

void cuiMain::CreateTree()
{
    if (view_ == nullptr) {
        return;
    }
    view_->BuildTree();
    CountDataErrors(nullptr, nullptr);
    CloseSheet();
    ClearStatus();
    events_.Send(EV_ImageChanged, nullptr, 0);
    view_->SelectFirstNode();
}

void cuiMain::LoadInitialFile()
{
    // The program folder ends with its separator, so the model type's line is appended as a bare
    // file name.
    const std::string path = programFolder_ + texts_.GetLine("GI_App_InitialFile", ModelType());
    cmcEeprom image;
    image.Resize(imageSize_);
    cmcZqfFile file;
    PrepareFileReader(file, image);
    const cmcRangeList ranges = RangeList(3);
    if (file.Read(path, &ranges) != cmcZqfFile::kOk) {
        platform::Fatal("Cannot open '" + path + "'.");
    }
    template_ = image;
}

// ---- virtual operations: the base rules ----

int cuiMain::CheckImage(const cmcEeprom& image, bool full)
{
    // The header up to the word that says where the packed layout ends.
    if (!BytesAre(image, addr::kModelCode, ")&", 2) || !image.IsBlockInside(addr::kModelCode, addr::kPackedEnd + 2)) {
        return 1;
    }
    // Layout version must be exactly 1 and the map revision at most 6.
    if (image.GetByte(addr::kLayoutVersion) != 1 || image.GetByte(addr::kMapRevision) > 6) {
        return 1;
    }
    if (!full) {
        return 0;
    }
    const int end = image.GetWord(addr::kPackedEnd);
    const char* const marker = indRadioLayout::kEndMarker;
    const int markerLength = indRadioLayout::kEndMarkerLength;
    // A full check also needs the end marker at kHeaderMarker, the model code copy, and the marker
    // in the bytes just before end: with end 1000 and a marker length of 8, bytes 992 to 999.
    if (!BytesAre(image, addr::kHeaderMarker, marker, markerLength) ||
        !BytesAre(image, addr::kModelCodeCopy, ")&", 2) || !BytesAre(image, end - markerLength, marker, markerLength)) {
        return 1;
    }
    return 0;
}

bool cuiMain::IsNewerDataLocked(const cmcEeprom&)
{
    // Base rules, virtual so a derived class can replace them: nothing is locked, nothing is done
    // after a read.
    return false;
}

void cuiMain::AfterRead(cmcEeprom&) {}

PackResult cuiMain::NormaliseImage(cmcEeprom&, int)
{
    return PackResult::NotPacked;
}

PackResult cuiMain::PackPlain(cmcEeprom& image)
{
    return indRadioLayout::PackRadioLayoutPlain(image, ModelType());
}

bool cuiMain::RepackAfterEdit(const cmcEeprom& before)
{
    if (!PackFailed(PackPlain(working_))) {
        return true;
    }
    // Restored before the message box, so anything its event loop runs sees the image as it was
    // before the edit.
    working_ = before;
    ShowOverlayMessage(texts_, "GI_AppMess_PackFailed", platform::MsgIcon::Error);
    // Only after the box: its event loop runs the tick, and the sheet must
    // not close under the handler that asked.
    reloadSheet_ = true;
    WakeTick();
    return false;
}

bool cuiMain::CheckFileHeader(int modelCode, int subCode, int& error)
{
    // The model code is checked first, so a file differing in both codes reports kModelDiffers.
    if (modelCode != modelCode_) {
        error = cmcZqfFile::kModelDiffers;
        return false;
    }
    if (subCode != subCode_) {
        error = cmcZqfFile::kSubDiffers;
        return false;
    }
    return true;
}

cmcRangeList cuiMain::RangeList(int)
{
    return {{0, kRadioAreaSize - 1}, {1, 0}};
}

void cuiMain::KeyListener(char) {}

void cuiMain::ChangeModel(int, bool) {}

int cuiMain::HelpContextOf(const cmcCellCapsule&)
{
    return 0;
}

// ---- the data check ----

void cuiMain::CountDataErrors(int* errors, int* warnings)
{
    // Without a window the check does not run and the outputs get the default-constructed result.
    cuiDataCheck::Result result;
    if (view_ != nullptr) {
        result = cuiDataCheck::Run(texts_, cells_.Markup(), cells_.Dispatcher(), ModelWord(), view_);
    }
    if (errors != nullptr) {
        *errors = result.errors;
    }
    if (warnings != nullptr) {
        *warnings = result.warnings;
    }
    if (view_ != nullptr && result.marksTree) {
        view_->MarkTree(result.errorLinks, result.warningLinks);
    }
}

// ---- sheets, tick and events ----

const char* cuiMain::ModelWord() const
{
    static const char* const kModelWords[] = {"Lmr", "Pmr", "PmrB", "DPmr446"};
    // The clamp keeps the index inside the four words: a model type of 5 gives DPmr446.
    return kModelWords[std::clamp(ModelType(), 0, 3)];
}

// The commands that depend on the open sheet (Print Sheet) follow it at once.
void cuiMain::OpenSheet(const std::string& link)
{
    if (view_ != nullptr) {
        view_->OpenSheet(link);
        events_.Send(EV_RefreshCommands, nullptr, 0);
    }
}

void cuiMain::CloseSheet()
{
    if (view_ != nullptr) {
        // Menus are refreshed only when a sheet really closed, so closing with nothing open sends
        // no event.
        const bool had = view_->HasOpenSheet();
        view_->CloseSheet();
        if (had) {
            events_.Send(EV_RefreshCommands, nullptr, 0);
        }
    }
    // Gives the tick kReopenTries (3) fresh attempts to open the selected sheet.
    reopenTries_ = 0;
    WakeTick();  // the tick reopens the selected sheet
}

void cuiMain::ClearStatus()
{
    // Nothing is sent when the line is already empty; otherwise OnEvent's EV_StatusText case
    // stores the default colours and empty text and repaints.
    if (status_.text.empty()) {
        return;
    }
    events_.SendText(EV_StatusText, cmcEvObject(kWindowTextColour), kButtonFaceColour, "");
}

void cuiMain::WakeTick()
{
    // An armed tick keeps its interval, so waking never changes a running one; with no window
    // nothing is armed.
    if (view_ != nullptr && !TickArmed()) {
        task_->SetInterval(print_.Printing() ? kPrintTickMs : kTickMs);
    }
}

bool cuiMain::WantsReopen() const
{
    // After three tries with no sheet open, retrying stops until the next CloseSheet resets the
    // count.
    return view_ != nullptr && !view_->HasOpenSheet() && reopenTries_ < kReopenTries;
}

bool cuiMain::HasTickWork() const
{
    return print_.Printing() || dataCheck_.CheckPending() || reloadSheet_ || WantsReopen();
}

void cuiMain::FlushEdits()
{
    events_.Send(EV_CommitEdits, nullptr, 0);
}

bool cuiMain::QueryClose()
{
    if (view_ == nullptr) {
        return true;
    }
    if (!view_->FormEnabled() || document_.ConfirmSave(false) == SaveAnswer::Cancelled) {
        return false;
    }
    // The window's place and tree panel width reach the settings only once the close is certain.
    const platform::Rect placement = view_->Placement();
    env_.left = placement.left;
    env_.top = placement.top;
    env_.width = placement.width;
    env_.height = placement.height;
    env_.splitterV = view_->TreePanelWidth();
    return true;
}

void cuiMain::FormClosed()
{
    // CloseSheet runs while view_ still points at the window, so its sheet is closed; once view_
    // is cleared the window is skipped and the next tick stops itself.
    task_->SetInterval(-1);
    CloseSheet();
    view_ = nullptr;
}

void cuiMain::OnTick()
{
    print_.Tick();
    if (reloadSheet_ && view_ != nullptr) {
        reloadSheet_ = false;
        // The same sheet, at the place it was left.
        const std::string link = view_->HasOpenSheet() ? view_->OpenSheetLink() : std::string();
        CloseSheet();
        if (!link.empty()) {
            OpenSheet(link);
        }
    }
    if (WantsReopen()) {
        // Counted before the attempt, so a node whose sheet never opens stops the retries after
        // kReopenTries ticks.
        ++reopenTries_;
        view_->ReopenSelection();
    }
    if (dataCheck_.TakeDue()) {
        CountDataErrors(nullptr, nullptr);
        events_.Post(EV_EeDebugRedraw, nullptr, 0);
    }
    // With no work or no window the task stops; while printing the 1 ms interval stays, otherwise
    // it returns to 50 ms, as after a print run ends.
    if (!HasTickWork() || view_ == nullptr) {
        task_->SetInterval(-1);
    } else if (!print_.Printing() && task_->Interval() != kTickMs) {
        task_->SetInterval(kTickMs);
    }
}

void cuiMain::OnEvent(const cmcEvMsg& msg)
{
    switch (msg.code) {
    case EV_RefreshCommands:
        events_.Send(EV_RefreshMenu, nullptr, 0);
        events_.Send(EV_RefreshToolBar, nullptr, 0);
        break;
    case EV_ShowAbout:
        if (view_ != nullptr) {
            view_->ShowAbout();
        }
        break;
    case EV_StatusText:
        status_.colour = msg.ObjectValue();
        status_.back = msg.value;
        status_.text = std::string(msg.Text());
        if (view_ != nullptr) {
            view_->RepaintStatusBar();
        }
        break;
    case EV_OpenDebugWin:
    case EV_OpenEeDebugWin:
        if (view_ != nullptr) {
            view_->OpenDebugWindow(msg.code);
        }
        break;
    case EV_DebugCompare:
        if (view_ != nullptr) {
            view_->ShowCompare(compare_.ChangesSinceSnapshot(working_));
        }
        break;
    case EV_SetCompare:
        compare_.TakeSnapshot(working_);
        break;
    default:
        break;
    }
}

void cuiMain::SetMakerModeFlag(bool on)
{
    makerMode_ = on;
    env_.makerMode = on;
}

void cuiMain::PrepareFileReader(cmcZqfFile& file, cmcEeprom& target)
{
    // Files are read with this program's model codes and its header and map checks.
    file.AttachImage(target);
    file.SetModelId(modelCode_);
    file.SetSubId(subCode_);
    // The header callback captures this, so the frame must outlive any read made with this file,
    // and the virtual CheckFileHeader lets a derived class's rule decide.
    file.SetMapRevCallback([](void*, int rev) { return MapRevisionReadable(rev); }, nullptr);
    file.SetHeaderCallback([this](void*, int model, int sub, int& code) { return CheckFileHeader(model, sub, code); },
                           nullptr);
}
