#include "app/cuiMain.h"

#include "app/indEnviron.h"
#include "app/indRadioLayout.h"
#include "core/TextStores.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/cmcZqfFile.h"
#include "model/indCellTable.h"
#include "model/TextConverters.h"
#include "platform/FatalError.h"
#include "platform/MessageBoxService.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBanks = 8;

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

}  // namespace

// What the menu and command cells ask of the frame.
class cuiMain::FrameCommands : public indFrameCommands {
public:
    explicit FrameCommands(cuiMain& m) : m_(m) {}
    void FileNew() override { m_.FileNew(); }
    void FileOpen() override { m_.FileOpen(); }
    bool IsUntitled() override { return m_.IsUntitled(); }
    void FileSaveAs() override { (void)m_.FileSaveAs(); }
    void SaveFile(const std::string& path) override { (void)m_.SaveFile(path); }
    std::string FilePath() override { return m_.FilePath(); }
    void LoadFile(const std::string& path) override { (void)m_.LoadFile(path); }
    void StartPrint(int which) override { m_.StartPrint(which); }
    bool CanPrintCurrent() override { return m_.CanPrintCurrent(); }
    void CloseMainForm() override
    {
        if (m_.view_ != nullptr) {
            m_.view_->CloseForm();
        }
    }
    std::string CurrentFolder() override { return m_.DefaultFolder(); }
    void RefreshView() override { m_.RefreshView(); }
    void ToggleToolBar() override { m_.ToggleToolBar(); }
    bool ToolBarVisible() override { return m_.env_.toolbarVisible != 0; }
    void ComNumberDialog() override
    {
        if (m_.view_ != nullptr) {
            m_.view_->ShowPortDialog();
        }
    }
    void CloneRead() override { m_.CloneRead(); }
    void CloneWrite() override { m_.CloneWrite(); }
    void CloneInfo() override { m_.CloneInfo(); }
    void ChangeModel(int modelType) override { m_.ChangeModel(modelType, true); }
    void OpenSheet(const std::string& link) override { m_.OpenSheet(link); }
    int MenuSubItemCount(int cellId) override
    {
        return m_.view_ != nullptr ? m_.view_->MenuSubItemCount(cellId) : -1;
    }
    void* MainMenu() override { return m_.view_ != nullptr ? m_.view_->MainMenu() : nullptr; }
    std::string ProgramFolder() override { return m_.programFolder_; }
    int HelpContextOf(const cmcCellCapsule& capsule) override { return m_.HelpContextOf(capsule); }
    void ShowHelp(const std::string& helpFile, int command, int context) override
    {
        if (m_.view_ != nullptr) {
            m_.view_->ShowHelp(helpFile, command, context);
        }
    }
    void ScheduleCheck() override { m_.ScheduleCheck(); }
    void CheckModified() override { (void)m_.CheckModified(); }
    void RepackPlain() override { (void)m_.PackPlain(m_.working_); }

private:
    cuiMain& m_;
};

void cuiMain::WindowsRelay::OpenList(const cmcCellCapsule& owner, std::string_view list, int cell, int row)
{
    if (target != nullptr) {
        target->OpenList(owner, list, cell, row);
    }
}

void cuiMain::WindowsRelay::OpenChannelList(const cmcCellCapsule& owner, std::string_view list, int cell, int bank,
                                            int row)
{
    if (target != nullptr) {
        target->OpenChannelList(owner, list, cell, bank, row);
    }
}

void cuiMain::WindowsRelay::OpenBitField(const cmcCellCapsule& owner, int value, int lo, int hi, int heading,
                                         std::string_view table)
{
    if (target != nullptr) {
        target->OpenBitField(owner, value, lo, hi, heading, table);
    }
}

void cuiMain::WindowsRelay::OpenSegTextEditor(const cmcCellCapsule& owner, int length, std::span<const uint8_t> user,
                                              std::span<const uint8_t> text)
{
    if (target != nullptr) {
        target->OpenSegTextEditor(owner, length, user, text);
    }
}

void cuiMain::WindowsRelay::OpenCharEditor(const cmcCellCapsule& owner, int pattern)
{
    if (target != nullptr) {
        target->OpenCharEditor(owner, pattern);
    }
}

cuiMain::cuiMain(indEnviron& environ, cmcGTex& texts, cmcHelpGTex& help, cmcEvMan& events,
                 const std::string& dataId, int imageSize, std::unique_ptr<platform::SerialPort> port)
    : env_(environ), texts_(texts), help_(help), events_(events), imageSize_(imageSize),
      programFolder_(platform::ProgramFolder()),
      document_(*this, {texts, events, working_, template_, environ.recent, environ.currentDirectory}),
      clone_(*this, {texts, events, working_, environ}, std::move(port)),
      markup_(names_, texts), lists_(markup_, texts),
      conv_{texts, lists_, markup_, windowsRelay_, &events, &working_, 0, nullptr},
      edit_{conv_, template_, clipboard_, [this] { (void)PackPlain(working_); }},
      commands_(std::make_unique<FrameCommands>(*this)), context_{edit_, commands_.get(), &env_, &env_.recent, &clone_.Identity()},
      task_(new cmcTask)
{
    // Bound already when the caller opened them itself.
    texts_.Open(texts::OverlayPath(programFolder_, dataId));
    help_.Open(texts::HelpOverlayPath(programFolder_, dataId));
    glyphs_ = std::make_unique<Segchar>(texts_);
    conv_.glyphs = glyphs_.get();
    conv_.modelType = env_.modelType;

    working_.Resize(imageSize_);
    template_ = working_;

    task_->SetCallback([this](void*, cmcTask*) { OnTick(); }, nullptr);
    task_->SetInterval(-1);
    events_.Listen(&cuiMain::Hear, this);
    cuiMain::InitModelParameters();
}

cuiMain::~cuiMain()
{
    task_.reset();
    events_.Unlisten(&cuiMain::Hear, this);
}

void cuiMain::Hear(void* user, const cmcEvMsg& msg)
{
    static_cast<cuiMain*>(user)->OnEvent(msg);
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
    conv_.modelType = modelType;
}

// ---- texts and boxes ----

std::string cuiMain::Line(const char* key, int n)
{
    return texts_.GetLine(key, n);
}

void cuiMain::ErrorBox(const char* key)
{
    platform::MessageBoxes().Show(texts::AppTitle(), texts_.GetMessage(key), platform::MsgIcon::Error,
                                  platform::MsgButtons::Ok);
}

void cuiMain::InfoBox(const char* key)
{
    platform::MessageBoxes().Show(texts::AppTitle(), texts_.GetMessage(key), platform::MsgIcon::Information,
                                  platform::MsgButtons::Ok);
}

bool cuiMain::ConfirmBox(const char* key)
{
    return platform::MessageBoxes().Show(texts::AppTitle(), texts_.GetMessage(key), platform::MsgIcon::Warning,
                                         platform::MsgButtons::OkCancel) == platform::MsgResult::Ok;
}

void cuiMain::PackFailedBox()
{
    ErrorBox("GI_AppMess_PackFailed");
}

// ---- set-up ----

void cuiMain::Setup(cuiMainView& view)
{
    if (env_.modelType > 3) {
        SetModelType(0);
    }
    SetModelType(env_.modelType);
    LoadInitialFile();
    indRadioLayout::UnpackRadioLayout(template_);
    working_ = template_;
    (void)PackPlain(working_);
    view_ = &view;
    ClearModified();
    CloseSheet();
    compare_ = template_;

    view.BuildMenusAndToolBar();
    view.ShowToolBar(env_.toolbarVisible != 0);
    events_.Send(EV_RefreshCommands, nullptr, 0);
    CreateTree();
    if (imageSize_ < kMinImageSize) {
        platform::Fatal("Self Check Error.\nEEPROM Map is too large.");
    }
    WakeTick();
    view.ShowForm();
    RefreshCaption();
}

void cuiMain::CreateTree()
{
    if (view_ == nullptr) {
        return;
    }
    view_->BuildTree();
    CountDataErrors(nullptr, nullptr);
    CloseSheet();
    events_.Send(EV_ImageChanged, nullptr, 0);
    view_->SelectFirstNode();
}

void cuiMain::LoadInitialFile()
{
    const std::string path = programFolder_ + Line("GI_App_InitialFile", ModelType());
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
    if (!BytesAre(image, 0, ")&", 2) || !image.IsBlockInside(0, 276)) {
        return 1;
    }
    if (image.GetByte(2) != 1 || image.GetByte(264) > 6) {
        return 1;
    }
    if (!full) {
        return 0;
    }
    const int end = image.GetWord(indRadioLayout::kEndAddress);
    if (!BytesAre(image, 256, "TYVO Inc", 8) || !BytesAre(image, 266, ")&", 2) ||
        !BytesAre(image, end - 8, "TYVO Inc", 8)) {
        return 1;
    }
    return 0;
}

bool cuiMain::IsNewerDataLocked(const cmcEeprom&)
{
    return false;
}

void cuiMain::AfterRead(cmcEeprom&) {}

PackResult cuiMain::NormaliseImage(cmcEeprom&, int)
{
    return PackResult::NotPacked;
}

void cuiMain::BeforeCloneWrite(cmcEeprom&) {}

PackResult cuiMain::PackPlain(cmcEeprom& image)
{
    return indRadioLayout::PackRadioLayoutPlain(image, ModelType());
}

bool cuiMain::CheckFileHeader(int modelCode, int subCode, int& error)
{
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
    return {{0, 32127}, {1, 0}};
}

void cuiMain::KeyListener(char) {}

void cuiMain::ChangeModel(int, bool) {}

int cuiMain::HelpContextOf(const cmcCellCapsule&)
{
    return 0;
}

// ---- the data check ----

void cuiMain::EvaluateCheckCell(const std::string& line, int index, int* errors, int* warnings,
                                std::vector<std::string>& errorLinks, std::vector<std::string>& warningLinks,
                                bool& lastHasLink)
{
    cmcCellObj cell;
    markup_.Parse(cell, line, nullptr, nullptr, false);
    if (index >= 0) {
        cell.index = index;
    }
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.command = 0;
    capsule.owner = view_;
    // A bank check asks about the bank of its context.
    if (index >= 0) {
        capsule.bankContext = index;
    }
    Dispatch(capsule, false);
    const std::string link = cell.linkText ? *cell.linkText : std::string();
    lastHasLink = !link.empty();
    if (capsule.flags & cmcCellCapsule::kError) {
        errorLinks.push_back(link);
        if (errors != nullptr) {
            ++*errors;
        }
    } else if (capsule.flags & cmcCellCapsule::kWarning) {
        warningLinks.push_back(link);
        if (warnings != nullptr) {
            ++*warnings;
        }
    }
}

void cuiMain::CountDataErrors(int* errors, int* warnings)
{
    if (errors != nullptr) {
        *errors = 0;
    }
    if (warnings != nullptr) {
        *warnings = 0;
    }
    if (view_ == nullptr) {
        return;
    }
    std::vector<std::string> errorLinks;
    std::vector<std::string> warningLinks;
    bool lastHasLink = false;
    for (int n = 0;; ++n) {
        const std::string line = Line("GI_WarningCheckList", n);
        if (!line.empty() && line[0] == '#') {
            break;
        }
        EvaluateCheckCell(line, -1, errors, warnings, errorLinks, warningLinks, lastHasLink);
    }
    const char* word = ModelWord();
    for (int b = 0; b < kBanks; ++b) {
        char line[160];
        std::snprintf(line, sizeof line, "{(%%CL_Check_Mch:[St_ChBank]GI_Sheet_Mch_%s,Bank %d)}", word, b);
        EvaluateCheckCell(line, b, errors, warnings, errorLinks, warningLinks, lastHasLink);
    }
    if (lastHasLink) {
        view_->MarkTree(errorLinks, warningLinks);
    }
}

// ---- the clone commands' windows ----

void cuiMain::SetMainFormEnabled(bool enabled)
{
    if (view_ != nullptr) {
        view_->SetFormEnabled(enabled);
    }
}

std::unique_ptr<indProgressView> cuiMain::OpenProgressWindow(indCloneMan& manager)
{
    return view_ != nullptr ? view_->OpenProgressWindow(manager) : nullptr;
}

void cuiMain::ShowCloneInfo()
{
    if (view_ != nullptr) {
        view_->ShowCloneInfo();
    }
}

// ---- debug compare ----

std::vector<std::string> cuiMain::CompareLines(const cmcEeprom& before, const cmcEeprom& after)
{
    if (before.Size() != after.Size()) {
        return {"Not match size !"};
    }
    std::vector<std::string> lines;
    for (int a = 0; a < before.Size(); ++a) {
        if (before.GetByte(a) != after.GetByte(a)) {
            char line[32];
            std::snprintf(line, sizeof line, "%04X : %02X -> %02X", a, before.GetByte(a), after.GetByte(a));
            lines.emplace_back(line);
        }
    }
    return lines;
}

std::vector<std::string> cuiMain::DebugCompareLines()
{
    std::vector<std::string> lines = CompareLines(compare_, working_);
    compare_ = working_;
    return lines;
}

// ---- sheets, tick and events ----

const char* cuiMain::ModelWord() const
{
    static const char* const kModelWords[] = {"Lmr", "Pmr", "PmrB", "DPmr446"};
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
        const bool had = view_->HasOpenSheet();
        view_->CloseSheet();
        if (had) {
            events_.Send(EV_RefreshCommands, nullptr, 0);
        }
    }
    reopenTries_ = 0;
    WakeTick();  // the tick reopens the selected sheet
}

void cuiMain::WakeTick()
{
    if (view_ != nullptr && !TickArmed()) {
        task_->SetInterval(printJob_ ? kPrintTickMs : kTickMs);
    }
}

bool cuiMain::WantsReopen() const
{
    return view_ != nullptr && !view_->HasOpenSheet() && reopenTries_ < kReopenTries;
}

bool cuiMain::HasTickWork() const
{
    return printJob_ || checkTimer_ || WantsReopen();
}

void cuiMain::ReopenSelection()
{
    if (view_ != nullptr) {
        view_->ReopenSelection();
    }
}

void cuiMain::RefreshView()
{
    CloseSheet();
}

void cuiMain::ToggleToolBar()
{
    env_.toolbarVisible = env_.toolbarVisible != 0 ? 0 : 1;
    if (view_ != nullptr) {
        view_->ShowToolBar(env_.toolbarVisible != 0);
    }
}

void cuiMain::ScheduleCheck()
{
    if (!checkTimer_) {
        checkTimer_.emplace();
    }
    checkTimer_->Start(kCheckDelayMs);
    WakeTick();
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
    if (!view_->FormEnabled() || ConfirmSave(false) == SaveAnswer::Cancelled) {
        return false;
    }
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
    task_->SetInterval(-1);
    CloseSheet();
    view_ = nullptr;
}

void cuiMain::OnTick()
{
    if (printJob_ && printJob_->Tick()) {
        printJob_.reset();
        printer_.reset();
        if (view_ != nullptr) {
            view_->ClosePrintProgress();
            view_->SetFormEnabled(true);
        }
    }
    if (WantsReopen()) {
        ++reopenTries_;
        ReopenSelection();
    }
    if (checkTimer_ && checkTimer_->Remaining() == 0) {
        checkTimer_.reset();
        CountDataErrors(nullptr, nullptr);
        events_.Post(EV_EeDebugRedraw, nullptr, 0);
    }
    if (!HasTickWork() || view_ == nullptr) {
        task_->SetInterval(-1);
    } else if (!printJob_ && task_->Interval() != kTickMs) {
        task_->SetInterval(kTickMs);
    }
}

bool cuiMain::CanPrintCurrent() const
{
    return view_ != nullptr && view_->HasOpenSheet() && !printJob_;
}

void cuiMain::StartPrint(int all)
{
    FlushEdits();
    if (!CanPrintCurrent()) {
        return;
    }
    cuiPrintTexts texts;
    texts.margins = Line("GI_Sys_Printer_Margins");
    texts.fontPoints = std::atoi(Line("GI_Sys_Printer_FontPoints").c_str());
    texts.frameFontPoints = std::atoi(Line("GI_Sys_Printer_FrameFont").c_str());
    texts.appTitle = Line("GI_Sys_AppTitleRev");
    texts.maker = Line("GI_Sys_Maker");
    printer_ = view_->OpenPrinter(texts);
    if (!printer_) {
        return;
    }
    view_->SetFormEnabled(false);
    view_->ShowPrintProgress(Line("GI_Sys_Printer_PrintingDialog", 0), Line("GI_Sys_Printer_PrintingDialog", 1),
                             Line("GI_Sys_Printer_PrintingDialog", 2), [this] { CancelPrint(); });
    printJob_ = all != 0 ? cuiPrintJob::All(*printer_, view_->TreeNodeLinks())
                         : cuiPrintJob::Current(*printer_, view_->OpenSheetLink());
    task_->SetInterval(kPrintTickMs);
}

void cuiMain::CancelPrint()
{
    if (printJob_) {
        printJob_->Cancel();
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
        statusColour_ = msg.ObjectValue();
        statusBack_ = msg.value;
        statusText_ = std::string(msg.Text());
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
            view_->ShowCompare(DebugCompareLines());
        }
        break;
    case EV_SetCompare:
        compare_ = working_;
        break;
    default:
        break;
    }
}

// ---- the dispatcher ----

uint8_t cuiMain::Dispatch(cmcCellCapsule& capsule, bool notify)
{
    indActiveCell dispatcher(context_, indCellTable::Standard());
    return dispatcher.Handle(capsule, notify);
}

CellHandler cuiMain::Dispatcher()
{
    return [this](cmcCellCapsule& capsule) { return Dispatch(capsule, false); };
}

indFrameCommands& cuiMain::Commands()
{
    return *commands_;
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
    file.SetMapRevCallback([this](void*, int rev) { return CheckMapRevision(rev); }, nullptr);
    file.SetHeaderCallback([this](void*, int model, int sub, int& code) { return CheckFileHeader(model, sub, code); },
                           nullptr);
}
