/*
 * Runs the Read, Write and Information commands over one indCloneMan, and each of them first
 * identifies the radio. The identify's completion then starts the next step: a read, the host's
 * write confirmation, or the information window. The checks installed in the constructor turn an
 * unusable identify or read answer into one of the kErr codes, which the completions then see as
 * result.error. rangeList_ holds the ranges of a running read or write and is emptied when that
 * run ends.
 */
#include "app/cuiCloneCommands.h"

#include "app/OverlayMessage.h"
#include "core/StringHelpers.h"
#include "core/cmcEvMan.h"
#include "model/indFrameCommands.h"

#include <algorithm>

cuiCloneCommands::cuiCloneCommands(cuiCloneCommandsHost& host, const cuiCloneEnv& env,
                                   std::unique_ptr<platform::SerialPort> port)
    : host_(host), env_(env), manager_(std::make_unique<indCloneMan>(host, std::move(port)))
{
    manager_->SetIdentifyCheck([this](void*, dst_CDrv_Result& r) { IdentifyCheck(r); }, nullptr);
    manager_->SetReadCheck([this](void*, dst_CDrv_Result& r) { ReadCheck(r); }, nullptr);
    // Read at each run through env_'s reference to the settings, so a port accepted later is used
    // by the next run.
    manager_->SetLinkSettings([this] {
        return indCloneMan::LinkSettings{env_.link.comPort, env_.link.highSpeed != 0};
    });
}

cuiCloneCommands::~cuiCloneCommands() = default;

// ---- the checks every run passes ----

void cuiCloneCommands::IdentifyCheck(dst_CDrv_Result& result)
{
    if (result.mode != dst_CDrv_Result::kIdentify || result.error != 0) {
        return;
    }
    // The model and sub codes are kept whenever the model matches, even if the identity block is
    // then refused; identity_ keeps the last accepted block.
    const bool ourModel = result.modelCode == host_.ModelCode();
    if (ourModel) {
        idModel_ = result.modelCode;
        idSub_ = result.subCode;
    }
    const bool block = result.identity.Length() == kIdentityLength && *result.identity.At(0) == kIdentityLength;
    if (!ourModel || !block) {
        result.error = kErrWrongIdentity;
        return;
    }
    identity_.assign(result.identity.At(0), result.identity.At(0) + kIdentityLength);
    // When byte 35 of the accepted block is above 6, the identify is marked failed, though the
    // block is still kept.
    if (identity_[35] > 6) {
        result.error = kErrMapRevision;
    }
}

void cuiCloneCommands::ReadCheck(dst_CDrv_Result& result)
{
    if (result.mode != dst_CDrv_Result::kRead || result.error != 0) {
        return;
    }
    if (host_.CheckImage(result.image, true) != 0) {
        result.error = kErrBadImage;
    } else if (host_.IsNewerDataLocked(result.image)) {
        result.error = kErrNewerData;
    }
}

int cuiCloneCommands::ReadEndAddress(const std::vector<uint8_t>& identity)
{
    int value = 0;
    for (int i = 58; i < 62; ++i) {
        const int c = i < static_cast<int>(identity.size()) ? std::toupper(identity[static_cast<size_t>(i)]) : 0;
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        value = value * 16 + digit;
    }
    // Non-hex characters and bytes past the block's end count as 0, and the low digit is forced to
    // F. For example, "7FF3" gives 0x7FF3, then 0x7FF0 + 15 = 0x7FFF.
    return (value & ~0xF) + 15;
}

// ---- the commands ----

void cuiCloneCommands::StartIdentify(indCloneMan::Completion completion)
{
    manager_->SetModel(host_.ModelCode(), 0);
    manager_->Identify(std::move(completion), nullptr);
}

void cuiCloneCommands::CloneRead()
{
    if (host_.ConfirmSave(false) == SaveAnswer::Cancelled || manager_->IsBusy()) {
        return;
    }
    StartIdentify([this](void*, dst_CDrv_Result& r) { OnReadIdentified(r); });
}

void cuiCloneCommands::OnReadIdentified(dst_CDrv_Result& result)
{
    // A failed identify, including an error set by IdentifyCheck, stops the read here.
    if (result.error != 0 || manager_->IsBusy()) {
        return;
    }
    // RangeList(1) must give at least one range; only the first range's end is narrowed.
    rangeList_ = host_.RangeList(1);
    // The radio has nothing past its own last address; a larger end in its
    // identity would read into the editor's working areas.
    rangeList_[0].last = std::min(ReadEndAddress(identity_), host_.RadioLastAddress());
    manager_->SetImageSize(env_.working.Size());
    manager_->Read(&rangeList_, [this](void*, dst_CDrv_Result& r) { OnReadDone(r); }, nullptr);
}

void cuiCloneCommands::OnReadDone(dst_CDrv_Result& result)
{
    rangeList_.clear();
    if (result.error != 0) {
        return;
    }
    cmcEeprom image;
    image.Resize(env_.working.Size());
    // Copies at most the smaller of the two sizes, so the host always gets an image as big as the
    // working one.
    image.WriteBlock(0, result.image.Data(), std::min(image.Size(), result.image.Size()));
    host_.TakeReadImage(image);
}

void cuiCloneCommands::CloneWrite()
{
    // Edits are committed before the busy test, so a write refused as busy still commits them.
    host_.FlushEdits();
    if (manager_->IsBusy()) {
        return;
    }
    StartIdentify([this](void*, dst_CDrv_Result& r) { host_.ConfirmCloneWrite(r); });
}

void cuiCloneCommands::WriteImage(const cmcEeprom& image, const cmcRangeList& ranges)
{
    rangeList_ = ranges;
    manager_->Write(image, rangeList_, [this](void*, dst_CDrv_Result& r) { OnWriteDone(r); }, nullptr);
}

void cuiCloneCommands::OnWriteDone(dst_CDrv_Result& result)
{
    rangeList_.clear();
    if (result.error != 0) {
        return;
    }
    host_.CloseSheet();
    Box("GI_Mess_CloneWrite_Succeeded", false);
}

void cuiCloneCommands::CloneInfo()
{
    if (manager_->IsBusy()) {
        return;
    }
    StartIdentify([this](void*, dst_CDrv_Result& r) {
        if (r.error == 0) {
            host_.ShowCloneInfo();
        }
    });
}

// ---- the port ----

std::optional<int> cuiCloneCommands::ParsePortNumber(const std::string& text)
{
    std::string trimmed = text;
    TrimBlanks(trimmed);
    // Anything longer than four characters is refused before the loop, so value cannot overflow. "
    // 0012 " gives 12, while "0" and "257" are refused.
    if (trimmed.empty() || trimmed.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : trimmed) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 256) {
        return std::nullopt;
    }
    return value;
}

bool cuiCloneCommands::AcceptPortText(const std::string& text)
{
    const auto port = ParsePortNumber(text);
    if (!port) {
        Box("GI_AppInd_Opt_ComSel_OutofRange", true);
        return false;
    }
    env_.link.comPort = *port;
    env_.events.Send(EV_RefreshCommands, nullptr, 0);
    return true;
}

void cuiCloneCommands::Box(const char* key, bool error)
{
    ShowOverlayMessage(env_.texts, key, error ? platform::MsgIcon::Error : platform::MsgIcon::Information);
}
