#include "app/indMain.h"

#include "app/OverlayMessage.h"
#include "app/indEnviron.h"
#include "app/indImageNormaliser.h"
#include "app/indRadioLayout.h"
#include "core/TextStores.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcFCache.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "model/ChannelConverters.h"
#include "model/CodeConverters.h"
#include "model/ImageBits.h"
#include "model/ImageLayout.h"
#include "model/TextConverters.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

void ErrorBox(cmcGTex& texts, const char* key)
{
    ShowOverlayMessage(texts, key, platform::MsgIcon::Error);
}

// A warning box with OK and Cancel over the whole entry; true on OK.
bool ConfirmBox(cmcGTex& texts, const char* key)
{
    return ShowOverlayMessage(texts, key, platform::MsgIcon::Warning, platform::MsgButtons::OkCancel) ==
           platform::MsgResult::Ok;
}

// The scan mode bytes of a scan list record, from its type byte on.
constexpr int kScanModeBytes = 8;

// Tree node flags (the cells' Flag0-Flag5 state bits).
constexpr uint8_t kNodeMakerOnly = 0x04;      // Flag0
constexpr uint8_t kNodeLmrOnly = 0x08;        // Flag1
constexpr uint8_t kNodePmrOnly = 0x10;        // Flag2: PMR and Qros PMR
constexpr uint8_t kNodeQrosOnly = 0x20;       // Flag3
constexpr uint8_t kNodeNotDPmr446 = 0x40;     // Flag4
constexpr uint8_t kNodeDigitalTimers = 0x80;  // Flag5
constexpr char kMemoryTop[] = "GI_Sheet_Memory_CH_Top";
constexpr char kDigitalTimers[] = "GI_Sheet_Dig_Tim";
constexpr char kDigitalMessages[] = "GI_Sheet_Dig_ProgMes";
constexpr char kDigitalStatus[] = "GI_Sheet_Dig_Status";

constexpr char kMakerWord[] = "plintor";
constexpr char kExtendedWord[] = "vultares";

template <size_t N>
bool Shift(std::array<char, N>& keys, char typed, const char* word)
{
    std::memmove(keys.data(), keys.data() + 1, N - 1);
    keys[N - 1] = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
    return std::memcmp(keys.data(), word, N) == 0;
}

// The image byte of a key-assignment cell and its choice list by model type;
// nothing for other cells. The byte is the one the cell edits, so the help
// follows the function the sheet shows.
struct KeyCell {
    int address;
    std::string_view list;
    std::string_view shownList;  // the list the sheet shows the key with
};

std::optional<KeyCell> KeyCellOf(int cellId, int modelType)
{
    const char* conv = modelType == 3   ? "GI_Sheet_Sel_Keys_Conv_DPmr446Ana"
                       : modelType == 0 ? "GI_Sheet_Sel_Keys_Conv_Lmr_Ext_Emer"
                                        : "GI_Sheet_Sel_Keys_Conv_Pmr_Ext_Emer";
    const char* lock = "GI_Sheet_Sel_KDisp_Key_CvLk_Ext_Emer";
    const char* dig = "GI_Sheet_Sel_Keys_Conv_DPmr446Dig";
    if (cellId >= CL_KDisp_Key_Conv_RightUp && cellId <= CL_KDisp_Key_Conv_P3) {
        return KeyCell{addr::kConvKeys + cellId - CL_KDisp_Key_Conv_RightUp, conv, KeyListName(modelType, false)};
    }
    if (cellId >= CL_KDisp_Key_CvLk_RightUp && cellId <= CL_KDisp_Key_CvLk_P3) {
        return KeyCell{addr::kCorvalinkKeys + cellId - CL_KDisp_Key_CvLk_RightUp, lock, "GI_Sheet_Sel_KDisp_Key_CvLk"};
    }
    if (cellId >= CL_KDisp_Key_Dig_RightUp && cellId <= CL_KDisp_Key_Dig_P3) {
        return KeyCell{addr::kDigitalKeys + cellId - CL_KDisp_Key_Dig_RightUp, dig, dig};
    }
    switch (cellId) {
    case CL_KDisp_Key_Conv_Opf1: return KeyCell{addr::kConvOptionKey, conv, KeyListName(modelType, true)};
    case CL_KDisp_Key_CvLk_Opf1: return KeyCell{addr::kCorvalinkOptionKey, lock, lock};
    default: return std::nullopt;
    }
}

// Field n of a tab-separated line.
std::string Field(const std::string& line, int n)
{
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = line.find('\t', start);
        if (start == std::string::npos) {
            return {};
        }
        ++start;
    }
    return line.substr(start, line.find('\t', start) - start);
}

}  // namespace

indMain::indMain(indEnviron& environ, cmcGTex& texts, cmcHelpGTex& help, cmcEvMan& events,
                 std::unique_ptr<platform::SerialPort> port)
    : cuiMain(environ, texts, help, events, "KT4410R", kImageSize, std::move(port))
{
    indMain::InitModelParameters();
    Events().Listen(&indMain::Hear, this);
}

indMain::~indMain()
{
    Events().Unlisten(&indMain::Hear, this);
}

void indMain::Hear(void* user, const cmcEvMsg& msg)
{
    if (msg.code == EV_ImageChanged) {
        static_cast<indMain*>(user)->RebuildModelBranches();
    }
}

int indMain::BankNodeCount() const
{
    return ModelType() == 3 && !ExtendedMode() ? 7 : 8;
}

// The tree follows the model type, the modes and the image: nodes of other
// model types and modes go, the digital timers come and go with their option,
// and the memory channel branch gets one node per bank of the model's layout.
void indMain::RebuildModelBranches()
{
    cuiMainView* view = View();
    if (view == nullptr) {
        return;
    }
    const std::string remembered = view->SelectedNodeLink();
    view->BeginTreeRebuild();

    const int type = ModelType();
    uint8_t remove = 0;
    if (!MakerMode()) {
        remove |= kNodeMakerOnly;
    }
    if (GetBit(working_, addr::kEaccUnit)) {
        // The line is inserted only once: a second image with the option
        // keeps the node it has.
        if (!view->HasSheetNode(kDigitalTimers)) {
            for (int n = 0;; ++n) {
                const std::string line = Texts().GetLine("GI_Tree_Main_Body", n);
                if (!line.empty() && line[0] == '#') {
                    break;
                }
                if (line.find(kDigitalTimers) != std::string::npos) {
                    view->InsertNodeBefore(line, kDigitalMessages);
                    break;
                }
            }
        }
    } else {
        remove |= kNodeDigitalTimers;
    }
    if (type != 1 && type != 2) {
        remove |= kNodePmrOnly;
    }
    if (type != 0) {
        remove |= kNodeLmrOnly;
    }
    if (type != 2) {
        remove |= kNodeQrosOnly;
    }
    if (type == 3) {
        remove |= kNodeNotDPmr446;
    }
    view->RemoveFlaggedNodes(remove);
    if (type != 3) {
        // The digital blocks are packed for the digital model type only: on
        // the others these sheets would take values that no save keeps.
        for (const char* name : {kDigitalTimers, kDigitalMessages, kDigitalStatus}) {
            view->RemoveSheetNode(name);
        }
    }

    std::vector<std::string> lines{Texts().GetLine("GI_Tree_Branch_Mch_BankOperation", 0)};
    const std::string bankLine = Texts().GetLine("GI_Tree_Branch_Mch_Bank", 0);
    for (int bank = 0; bank < BankNodeCount(); ++bank) {
        lines.push_back(texts::FillFirst(texts::FillFirst(bankLine, "%s", ModelWord()), "%d", std::to_string(bank)));
    }
    view->ReplaceChildren(kMemoryTop, lines);
    for (int bank = 0; bank < BankNodeCount(); ++bank) {
        Events().PostText(EV_BankLabel, nullptr, bank, BankLabelText(working_, bank));
    }

    view->EndTreeRebuild();
    if (view->SelectedNodeLink() != remembered) {
        view->Reselect(remembered);
    }
    Events().Send(EV_RefreshBankHeader, nullptr, 0);
}

void indMain::InitModelParameters()
{
    SetModelParameters(kRadioLast, 16, kModelCode, 0);
}

void indMain::Setup(cuiMainView& view)
{
    Setup(view, {});
}

void indMain::Setup(cuiMainView& view, const std::vector<std::string>& arguments)
{
    cuiMain::Setup(view);
    for (const std::string& argument : arguments) {
        std::string lower = argument;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "/plintor") {
            EnterMakerMode();
        }
    }
}

void indMain::CreateTree()
{
    cuiMain::CreateTree();
    if (View() != nullptr) {
        View()->AppendToFirstNode(" (" + Texts().GetLine("GI_AppInd_Model", std::clamp(ModelType(), 0, 3)) + ")");
    }
}

int indMain::IdentityLevel()
{
    const std::vector<uint8_t>& identity = Clone().Identity();
    return identity.size() > 34 ? identity[34] : 0;
}

bool indMain::IsNewerDataLocked(const cmcEeprom& image)
{
    cmcEeprom copy;
    copy.Resize(kImageSize);
    copy.WriteBlock(0, image.Data(), std::min(kImageSize, image.Size()));
    indRadioLayout::UnpackRadioData(copy);
    return std::atoi(Texts().GetLine("GI_Sys_LockoutNewerData", 0).c_str()) != 0 && copy.GetByte(addr::kDataLevel) > 1;
}

int indMain::ModelTypeOf(const cmcEeprom& image)
{
    const uint8_t bits = image.GetByte(addr::kModelTypeBits);
    if (bits & 0x20) {
        return 2;
    }
    if (bits & 0x80) {
        return 0;
    }
    if (bits & 0x40) {
        return 1;
    }
    if (bits & 0x04) {
        return 3;
    }
    return 0;
}

void indMain::RepairScanLists(cmcEeprom& image)
{
    // Mode bytes 2-5 by type, for records whose byte 2 has bit 7 clear.
    static constexpr uint8_t kModes[4][3] = {{0x00, 0x00, 0x10}, {0x01, 0x00, 0x10}, {0x32, 0x10, 0x10},
                                             {0x02, 0x10, 0x10}};
    for (int n = 0; n < kScanListCount; ++n) {
        const int at = area::kScanLists.At(n) + kScanModeBytes;
        if (image.GetByte(at + 2) & 0x80) {
            continue;
        }
        const int type = image.GetByte(at) & 0x0F;
        if (type < 4) {
            image.SetByte(at + 2, kModes[type][0]);
            image.SetByte(at + 3, image.GetByte(at + 3) | 0x80);
            image.SetByte(at + 4, kModes[type][1]);
            image.SetByte(at + 5, kModes[type][2]);
        }
        if (image.GetByte(at) & 0x80) {
            image.SetByte(at + 5, static_cast<uint8_t>((image.GetByte(at + 5) & 0xF0) | 0x02));
        }
    }
}

void indMain::NormaliseKeys(cmcEeprom& image)
{
    // Older radios keep the emergency key's two settings in its code: 27, 28,
    // 37 or 38. The editor shows the key as 28 and keeps the settings in
    // their own bytes. Codes 27, 37 and 38 come only from such a radio: the
    // editor offers none of them and the normal form holds none. An image
    // without them (this program's own files, or a radio that keeps the
    // settings itself) is in normal form already and keeps the settings it
    // holds, so a load changes nothing that a save wrote.
    bool variants = false;
    for (int i = 0; i < addr::kKeysPerSet; ++i) {
        const uint8_t code = image.GetByte(addr::kConvKeys + i);
        variants = variants || code == 27 || code == 37 || code == 38;
    }
    if (!variants) {
        return;
    }
    int a = 0;
    int b = 0;
    for (int i = addr::kKeysPerSet - 1; i >= 0; --i) {
        const int at = addr::kConvKeys + i;
        switch (image.GetByte(at)) {
        case 27: --a, ++b; break;
        case 28: --a, --b; break;
        case 37: ++a, ++b; break;
        case 38: ++a, --b; break;
        default: continue;
        }
        image.SetByte(at, 28);
    }
    const bool newer = GetBit(image, addr::kNewerLevel);
    if (a > 0) {
        SetBit(image, addr::kEmergencySilent, true);
    } else if (!newer) {
        SetBit(image, addr::kEmergencySilent, false);
    }
    if (b > 0) {
        image.SetByte(addr::kEmergencyRepeat, 1);
    } else if (!newer) {
        image.SetByte(addr::kEmergencyRepeat, 0);
    }
}

void indMain::AfterRead(cmcEeprom& image)
{
    indRadioLayout::UnpackRadioData(image);
    ChangeModel(ModelTypeOf(image), false);
    RepairScanLists(image);
    // Mode 0 packs nothing, and a read or loaded image has the working size,
    // as the template has: nothing here can fail.
    (void)NormaliseImage(image, 0);
    NormaliseKeys(image);
    Events().Send(EV_ImageChanged, nullptr, 0);
}

PackResult indMain::NormaliseImage(cmcEeprom& image, int mode)
{
    return indImageNormaliser(image, template_, ModelType(), IdentityLevel()).NormaliseImage(mode);
}

void indMain::CountDataErrors(int* errors, int* warnings)
{
    cuiMain::CountDataErrors(errors, warnings);
    Events().Post(EV_RefreshBankImages, nullptr, 0);
    Events().Post(EV_RefreshBankHeader, nullptr, 0);
}

void indMain::CloneWrite()
{
    // The checks judge what the user sees, the cell being edited included.
    FlushEdits();
    if (CountActualChannels(working_) == 0) {
        ErrorBox(Texts(), "GI_AppMess_CloneErr_NoActualCh");
        return;
    }
    int errors = 0;
    int warnings = 0;
    CountDataErrors(&errors, &warnings);
    if (errors > 0) {
        ErrorBox(Texts(), "GI_Mess_DataError");
        return;
    }
    writeConfirmed_ = false;
    Clone().CloneWrite();
}

void indMain::ConfirmCloneWrite(dst_CDrv_Result& answer)
{
    if (answer.error != 0 || Clone().Manager().IsBusy()) {
        return;
    }
    if (!writeConfirmed_) {
        if (MakerMode() && !ConfirmBox(Texts(), "GI_Mess_Maker_Caution")) {
            return;
        }
        if (!ConfirmBox(Texts(), "GI_Mess_Confirm_CloneWrite")) {
            return;
        }
        writeConfirmed_ = true;
        Clone().StartIdentify([this](void*, dst_CDrv_Result& r) { ConfirmCloneWrite(r); });
        return;
    }
    writeConfirmed_ = false;
    cmcEeprom copy = working_;
    Clone().Manager().SetImageSize(copy.Size());
    cmcRangeList ranges = RangeList(MakerMode() ? 1 : 0);
    const int level = IdentityLevel();
    if (level <= kNewerIdentityLevel && copy.GetByte(addr::kEmergencyRepeat) == 1) {
        for (int i = 0; i < addr::kKeysPerSet; ++i) {
            if (copy.GetByte(addr::kConvKeys + i) == 28) {
                copy.SetByte(addr::kConvKeys + i, 27);
            }
        }
    }
    SetBit(copy, addr::kNewerLevel, level > kNewerIdentityLevel);
    // A half-packed image must never reach the radio.
    if (PackFailed(NormaliseImage(copy, 2))) {
        ErrorBox(Texts(), "GI_AppMess_PackFailed");
        return;
    }
    ranges[0].last = indRadioLayout::WriteRangeLast(copy);
    const std::vector<uint8_t>& identity = Clone().Identity();
    copy.SetByte(addr::kMapRevision, identity.size() > 35 ? identity[35] : 0);
    Clone().WriteImage(copy, ranges);
}

bool indMain::CheckFileHeader(int modelCode, int subCode, int& error)
{
    if (modelCode != kModelCode) {
        error = 3;
        return false;
    }
    if (subCode != SubCode() && subCode != kAnySubCode) {
        error = 4;
        return false;
    }
    return true;
}

cmcRangeList indMain::RangeList(int mode)
{
    return {{mode == 0 ? addr::kMakerAreaSize : 0, kRadioLast}, {1, 0}};
}

void indMain::KeyListener(char typed)
{
    if (Shift(makerKeys_, typed, kMakerWord)) {
        EnterMakerMode();
    }
    if (ModelType() == 3 && Shift(extendedKeys_, typed, kExtendedWord)) {
        EnterExtendedMode();
    }
}

void indMain::EnterMakerMode()
{
    if (MakerMode() || !ConfirmBox(Texts(), "GI_Mess_Maker_Caution")) {
        return;
    }
    SetMakerModeFlag(true);
    CreateTree();
    if (View() != nullptr) {
        View()->ShowMakerPanel(Texts().GetLine("GI_StatusPanel_Maker", 0));
    }
}

void indMain::EnterExtendedMode()
{
    if (ExtendedMode() || !ConfirmBox(Texts(), "GI_Mess_Extended_Caution")) {
        return;
    }
    SetExtendedModeFlag(true);
    CreateTree();
}

void indMain::ChangeModel(int modelType, bool confirm)
{
    if (modelType == ModelType()) {
        return;
    }
    if (confirm && !ConfirmBox(Texts(), "GI_AppMess_ChangeModel")) {
        return;
    }
    SetModelType(modelType);
    LoadInitialFile();
    indRadioLayout::UnpackRadioLayout(template_);
    if (confirm) {
        working_ = template_;
        if (PackFailed(PackPlain(working_))) {
            ErrorBox(Texts(), "GI_AppMess_PackFailed");
        }
        Document().ClearModified();
        Document().SetFileName("");
    }
    CreateTree();
}

int indMain::HelpContextOf(const cmcCellCapsule& capsule)
{
    if (capsule.cell == nullptr) {
        return 0;
    }
    cmcHelpGTex& help = HelpTexts();
    std::string value;
    const char* topicKey = "GI_AppItem_Topic_ID";
    if (const auto key = KeyCellOf(capsule.cell->cellId, ModelType())) {
        // A function the help's list lacks (the group call of the Qros keys)
        // is named as the sheet names it.
        const int function = working_.GetByte(key->address);
        const auto& known = Cells().Conv().lists.List(key->list, Flex0).byValue;
        const bool inHelpList = std::any_of(known.begin(), known.end(),
                                            [function](const cmcFCache::Entry& e) { return e.value == function; });
        value = Cells().Conv().lists.Text(inHelpList ? key->list : key->shownList, Flex0, function);
        topicKey = "GI_AppItem_Key_Assign_Topic_ID";
    } else {
        value = std::string(CellNameOf(capsule.cell->cellId));
    }
    std::string topic;
    for (int n = 0;; ++n) {
        const std::string line = help.GetLine(topicKey, n);
        if (line == "#") {
            break;
        }
        if (Field(line, 0) == value) {
            topic = Field(line, 1);
            break;
        }
    }
    std::string context;
    for (int n = 0;; ++n) {
        const std::string line = help.GetLine("GI_AppItem_Context_ID", n);
        if (line == "#") {
            break;
        }
        if (!topic.empty() && Field(line, 0) == topic) {
            context = Field(line, 1);
        }
    }
    return std::atoi(context.c_str());
}
