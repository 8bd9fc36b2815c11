#include "app/indImageNormaliser.h"

#include "app/indRadioLayout.h"
#include "model/ImageLayout.h"
#include "model/TwoToneWindow.h"
#include "model/datCh.h"

#include <algorithm>

namespace {

// Bit 7 of a scan list record's byte 10 marks the record as converted.
constexpr ImageField ScanListConverted(int list)
{
    return {area::kScanLists.At(list) + 10, 7};
}
// Extension byte 6 of a Qros PMR channel: position (7-6), the radio's own
// bits (5-4), form (3-0). The Qros bit is signalling bit 0.
constexpr ImageField PositionBits(int extension)
{
    return {extension + 6, 6, 2};
}
constexpr ImageField FormByteHiddenBits(int extension)
{
    return {extension + 6, 4, 2};
}
constexpr uint8_t kQrosChannelBit = 0x01;

}  // namespace

indImageNormaliser::indImageNormaliser(cmcEeprom& image, const cmcEeprom& templ, int modelType, int identityLevel)
    : image_(image), templ_(templ), modelType_(modelType), identityLevel_(identityLevel)
{
}

void indImageNormaliser::FromTemplate(int address, int n)
{
    for (int i = 0; i < n; ++i) {
        Put(address + i, templ_.GetByte(address + i));
    }
}

bool indImageNormaliser::AllBlanks(int address, int n) const
{
    for (int i = 0; i < n; ++i) {
        if (Byte(address + i) != ' ') {
            return false;
        }
    }
    return true;
}

bool indImageNormaliser::NewerRadio() const
{
    return Bit(addr::kNewerLevel);
}

PackResult indImageNormaliser::NormaliseImage(int mode)
{
    if (image_.Size() < indRadioLayout::kImageSize || templ_.Size() < indRadioLayout::kImageSize) {
        return PackResult::NotAnImage;
    }
    RadioHeader();
    StartChannel();
    FirstScanListAndDtmf();
    ChannelFlagBytes();
    BankStartChannels();
    CommonBytes();
    OptionBytes();
    KeyFlags();
    TextFlags();
    ModelBytes();
    FixedDisplayPairs();
    OlderRadioDefaults();
    BankSizes();
    CleanComment();
    ReencodeRecords();
    QrosHiddenBits();
    NewerAreas();

    PackResult packed = PackResult::NotPacked;
    if (mode == 1) {
        packed = indRadioLayout::PackRadioLayoutPlain(image_, modelType_);
    } else if (mode == 2) {
        packed = indRadioLayout::PackRadioLayout(image_, modelType_, true);
    }
    // After the pack, so that the packed copy keeps the level it had.
    Put(addr::kDataLevel, 1);
    FromTemplate(addr::kDataLevel + 1);
    return packed;
}

void indImageNormaliser::RadioHeader()
{
    FromTemplate(addr::kModelCode, 4);  // with the layout version and the byte after
    FromTemplate(addr::kHeaderBytes, 3);
    // The end marker, the map revision, a byte the radio keeps, the model code again.
    FromTemplate(addr::kHeaderMarker, addr::kModelCodeCopy + 2 - addr::kHeaderMarker);
    FromTemplate(addr::kChannelState, 2);
}

// The channels of the banks as the bank-size repair leaves them: every bank
// from the one where the running sum passes the channel area on is empty.
int indImageNormaliser::ChannelsInBanks() const
{
    int sum = 0;
    for (int bank = 0; bank < kBankCount; ++bank) {
        const int size = BankSize(image_, bank);
        if (sum + size > kChannelCount) {
            break;
        }
        sum += size;
    }
    return sum;
}

// The channel the radio starts on: the first usable one, else the first in
// use. Only channels of the banks count; the others are not in the radio's
// channel list.
void indImageNormaliser::StartChannel()
{
    const int kind = ChannelKindOf(modelType_);
    if (kind == 0) {
        return;
    }
    datCh channel(&image_);
    bool found = false;
    const int channels = ChannelsInBanks();
    for (int c = 0; c < channels; ++c) {
        channel.Read(kind, c);
        if (!channel.used) {
            continue;
        }
        if (!found) {
            Put(addr::kStartChannel, static_cast<uint8_t>(c));
            found = true;
        }
        if (!channel.inhibit || Bit(addr::kAllSelect)) {
            Put(addr::kStartChannel, static_cast<uint8_t>(c));
            return;
        }
    }
}

void indImageNormaliser::FirstScanListAndDtmf()
{
    FromTemplate(addr::kScanState, 2);
    datCh record(&image_);
    for (int j = 0; j < kScanListCount; ++j) {
        record.Read(LK_Scan, j);
        // Newer radios keep the scan type in its own field; older ones in the
        // low bits of the scan mode.
        const int type = identityLevel_ > kNewerLevel ? record.scanType : (record.scanMode & 0x0F);
        if (type != 0) {
            Put(addr::kFirstScanList, static_cast<uint8_t>(j));
            break;
        }
    }
    FromTemplate(addr::kFirstDtmf);
    for (int n = ListKindFirst(LK_Dtmf); n <= ListKindLast(LK_Dtmf); ++n) {
        if (record.Read(LK_Dtmf, n).dtmfLength != 0) {
            Put(addr::kFirstDtmf, static_cast<uint8_t>(n));
            break;
        }
    }
}

void indImageNormaliser::ChannelFlagBytes()
{
    FromTemplateBits(addr::kChannelFlagsKept);
    FromTemplateBits(addr::kChannelFlagsKeptHigh);
    FromTemplateBits(addr::kChannelFlagsKeptLow);
}

// Per bank, the position of its start channel inside the bank.
void indImageNormaliser::BankStartChannels()
{
    const int kind = ChannelKindOf(modelType_);
    datCh channel(&image_);
    for (int bank = 0; bank < kBankCount; ++bank) {
        Put(addr::kBankStartChannels + bank, 0);
        if (kind == 0) {
            continue;
        }
        const int first = BankFirstChannel(image_, bank);
        const int size = BankSize(image_, bank);
        int position = -1;
        // Bank sizes are repaired only later: never look past the channel area.
        for (int i = 0; i < size && first + i < kChannelCount; ++i) {
            channel.Read(kind, first + i);
            if (!channel.used) {
                continue;
            }
            if (position < 0) {
                position = i;
            }
            if (!channel.inhibit) {
                position = i;
                break;
            }
        }
        if (position >= 0) {
            Put(addr::kBankStartChannels + bank, static_cast<uint8_t>(position));
        }
    }
}

void indImageNormaliser::CommonBytes()
{
    if (modelType_ == 3) {
        FromTemplate(addr::kPriorityChannelA, 2);
    }
    FromTemplate(addr::kRadioSettings, 3);
    FromTemplateBits(addr::kRadioSettingsTop);
    if (!NewerRadio()) {
        FromTemplate(addr::kStunRevive, addr::kStunReviveSize);
    }
}

void indImageNormaliser::OptionBytes()
{
    FromTemplateBits(addr::kScramblerHidden);
    if (modelType_ != 2) {
        FromTemplateBits(addr::kRs232c);
    }
    FromTemplateBits(addr::kHiddenSwitchA);
    FromTemplate(addr::kModelTypeBits, 2);
    if (LandMobileLayout()) {
        FromTemplateBits(addr::kMrCode);
    }
    FromTemplateBits(addr::kRxAfFilter);
    for (int n = 0; n < kScanListCount; ++n) {
        FromTemplateBits(ScanListConverted(n));
    }
    if (LandMobileLayout()) {
        FromTemplateBits(addr::kAutoChannelCall);
    }
}

// Flags that follow from the functions given to the eight keys and the option key.
void indImageNormaliser::KeyFlags()
{
    bool blank = false;
    bool i = false;
    bool group[3] = {false, false, false};  // "0"/"3", "1"/"4", "2"/"5"
    auto look = [&](uint8_t key) {
        blank = blank || key == ' ';
        i = i || key == 'I';
        if (key >= '0' && key <= '5') {
            group[(key - '0') % 3] = true;
        }
    };
    for (int k = 0; k < addr::kKeysPerSet; ++k) {
        look(Byte(addr::kConvKeys + k));
    }
    look(Byte(addr::kConvOptionKey));

    PutBit(addr::kBlankKey, blank);
    PutBit(addr::kIKey, i);
    if (LandMobileLayout()) {
        FromTemplateBits(addr::kPttCallInactive);
    }
    FromTemplateBits(addr::kHiddenSwitchB);
    const int variant = Bits(addr::kScramblerPort);
    for (int g = 0; g < 3; ++g) {
        if (group[g] || (i && variant == g)) {
            PutBit({addr::kKeyOptions, addr::kKeyOptionFirstBit + g}, true);
        }
    }
    for (int g = 0; g < 3; ++g) {
        if (!Bit({addr::kKeyOptions, addr::kKeyOptionFirstBit + g})) {
            PutBit({addr::kKeyOptions, addr::kKeyOptionChoiceFirstBit + g}, false);
        }
    }
}

void indImageNormaliser::TextFlags()
{
    if (modelType_ != 2) {
        FromTemplateBits(addr::kPriorityASwitches);
    }
    PutBit(addr::kOpeningTextBlank, AllBlanks(addr::kOpeningText, addr::kDisplayTextLength));
    if (!NewerRadio()) {
        FromTemplate(addr::kEmergencyText, addr::kDisplayTextLength);
    }
    PutBit(addr::kEmergencyTextBlank, AllBlanks(addr::kEmergencyText, addr::kDisplayTextLength));
}

void indImageNormaliser::ModelBytes()
{
    if (LandMobileLayout()) {
        FromTemplateBits(addr::kWideChannels);
        FromTemplate(addr::kLeadOutDelayTimer);
        FromTemplate(addr::kInactiveTimer);
    } else {
        FromTemplate(addr::kTwoToneGroupTimer);
    }
    FromTemplate(addr::kExpiryTimer, 2);
    FromTemplate(addr::kHiddenSetting);
    FromTemplateBits(addr::kHangActions);
}

// The two low-battery periods, the radio's own and the editor's copies: the
// two switches say whether each is set, the own-copies bit whether the
// editor's copies are the ones in force.
void indImageNormaliser::FixedDisplayPairs()
{
    if (Bit(addr::kLowBatteryOwnCopies)) {
        if (Bit(addr::kLowBatterySwitchA)) {
            Put(addr::kRadioLowBatteryPeriodA, Byte(addr::kLowBatteryPeriodA));
        }
        if (Bit(addr::kLowBatterySwitchB)) {
            Put(addr::kRadioLowBatteryPeriodB, Byte(addr::kLowBatteryPeriodB));
        }
    } else {
        PutBit(addr::kLowBatterySwitchA, Byte(addr::kRadioLowBatteryPeriodA) != 0);
        Put(addr::kLowBatteryPeriodA, Byte(addr::kRadioLowBatteryPeriodA));
        PutBit(addr::kLowBatterySwitchB, Byte(addr::kRadioLowBatteryPeriodB) != 0);
        Put(addr::kLowBatteryPeriodB, Byte(addr::kRadioLowBatteryPeriodB));
        PutBit(addr::kLowBatteryTxEnd, false);
    }
    FromTemplateBits(addr::kLowBatteryOwnCopies);
}

// Radios of the older level know nothing of these settings: keep them at the
// values those radios work with.
void indImageNormaliser::OlderRadioDefaults()
{
    if (NewerRadio()) {
        return;
    }
    if (LandMobileLayout()) {
        PutBit(addr::kCompareTone, true);
    }
    PutBit(addr::kOptionKeyFlags, false);
    for (int k = 0; k < addr::kOptionKeyCount; ++k) {
        Put(addr::kOptionKeys + k, 'E');
    }
    Put(addr::kEmergencyStartTimer, Byte(addr::kEmergencyStartRepeat));
    FromTemplate(addr::kMdcSelfId, 2);
    Put(addr::kEmergencyMicGain, Byte(addr::kSetModeMicGain));
    Put(addr::kEmergencySquelch, Byte(addr::kSetModeSquelch));
    Put(addr::kEmergencyBeepLevel, Byte(addr::kSetModeBeep));
}

// The banks hold at most the 128 channels: the bank that passes them and all
// after it become empty.
void indImageNormaliser::BankSizes()
{
    int sum = 0;
    bool cut = false;
    for (int bank = 0; bank < kBankCount; ++bank) {
        sum += BankSize(image_, bank);
        cut = cut || sum > kChannelCount;
        if (cut) {
            SetBankSize(image_, bank, 0);
        }
    }
}

void indImageNormaliser::CleanComment()
{
    for (int i = 0; i < 2 * addr::kCommentLength; ++i) {
        const uint8_t c = Byte(addr::kComments + i);
        if (c < 0x20 || c > 0x7E) {
            Put(addr::kComments + i, ' ');
        }
    }
}

void indImageNormaliser::Reencode(datCh& record, int kind, int index, int address, int n, int address2, int n2)
{
    record.Read(kind, index);
    FromTemplate(address, n);
    if (n2 > 0) {
        FromTemplate(address2, n2);
    }
    record.Write(kind, index);
}

void indImageNormaliser::ReencodeRecords()
{
    datCh record(&image_);
    for (int n = ListKindFirst(LK_CTone); n <= ListKindLast(LK_CTone); ++n) {
        Reencode(record, LK_CTone, n, area::kToneWordPairs.At(n), 4);
    }
    for (int n = ListKindFirst(LK_Scan); n <= ListKindLast(LK_Scan); ++n) {
        Reencode(record, LK_Scan, n, area::kScanLists.At(n) + 8, 10);
    }
    for (int n = ListKindFirst(LK_Dtmf); n <= ListKindLast(LK_Dtmf); ++n) {
        Reencode(record, LK_Dtmf, n, area::kDtmfMemories.At(n), 21);
    }
    ReencodeChannels();
    ReencodeCodeRecords();
    ReencodeTxCodes();
}

// Channels in use keep their visible fields over the template's hidden bits;
// channels not in use become the template's record.
void indImageNormaliser::ReencodeChannels()
{
    const int kind = ChannelKindOf(modelType_);
    if (kind == 0) {
        return;
    }
    datCh channel(&image_);
    for (int c = 0; c < kChannelCount; ++c) {
        const int rec = area::kChannelRecords.At(c);
        const int ext = area::kChannelExtensions.At(c);
        channel.Read(kind, c);
        FromTemplate(rec, area::kChannelRecords.stride);
        FromTemplate(ext, area::kChannelExtensions.stride);
        if (channel.used) {
            channel.Write(kind, c);
        }
        FromTemplateBits({rec + 20, 7});
        if (LandMobileLayout()) {
            // The PMR-only fields (monitor, selection, form, position,
            // repeater and identity codes) are not the land-mobile radio's.
            FromTemplateBits({ext + 0, 6});
            FromTemplateBits({ext + 1, 3});
            FromTemplateBits({ext + 2, 4, 4});
            FromTemplate(ext + 6);
            FromTemplate(ext + 7);
            FromTemplate(ext + 9);
        } else if (modelType_ == 2) {
            // Bits 5-4 of the form byte are the radio's own. The position
            // (bits 7-6) and the identity code and tone (byte 9) are the
            // channel's while it is a conventional channel; a Qros channel
            // has none of them (its sheet locks them), so it gets the
            // template's.
            FromTemplateBits(FormByteHiddenBits(ext));
            if ((channel.signalling & kQrosChannelBit) != 0) {
                FromTemplateBits(PositionBits(ext));
                FromTemplate(ext + 9);
            }
        }
    }
}

// The code records 1-10 of the kind this model type uses. Record 0 is no code
// of either kind and is left alone: encoding it as a two-tone code would write
// a transmit code record -1, which is the tail of the last DTMF memory.
void indImageNormaliser::ReencodeCodeRecords()
{
    const int kind = (modelType_ == 1 || modelType_ == 2) ? LK_RxCode : LK_TwoToneCode;
    datCh record(&image_);
    for (int c = ListKindFirst(kind); c <= ListKindLast(kind); ++c) {
        const int address = area::kCodeRecords.At(c);
        record.Read(kind, c);
        FromTemplate(address, area::kCodeRecords.stride);
        if (modelType_ == 0) {
            // The land-mobile radio decodes the tones a code sends: the
            // receive windows are rebuilt from them, as the tone cells set them.
            DeriveTwoToneWindows(record);
        }
        record.Write(kind, c);
    }
}

void indImageNormaliser::ReencodeTxCodes()
{
    if (modelType_ == 1 || modelType_ == 2) {
        datCh record(&image_);
        for (int n = ListKindFirst(LK_TxCode); n <= ListKindLast(LK_TxCode); ++n) {
            Reencode(record, LK_TxCode, n, area::kTxCodeBytes.At(n), 4, area::kTxCodeRecords.At(n), 10);
        }
        return;
    }
    for (int n = 0; n <= area::kTxCodeRecords.last; ++n) {
        FromTemplateBits({area::kTxCodeRecords.At(n) + 9, 4});
    }
}

void indImageNormaliser::QrosHiddenBits()
{
    if (modelType_ != 2) {
        return;
    }
    // Identity groups: bytes 10-14 beyond the fields the editor shows.
    for (int n = 0; n <= area::kIdentityGroups.last; ++n) {
        const int at = area::kIdentityGroups.At(n) + 10;
        FromTemplate(at, 2);
        FromTemplateBits({at + 2, 4, 4});
        FromTemplateBits({at + 3, 3, 5});
        FromTemplate(at + 4);
    }
    for (int n = 0; n <= area::kCallListRecords.last; ++n) {
        FromTemplateBits({area::kCallListRecords.At(n) + 9, 6, 2});
    }
    // Bit 6 of each status message's byte 8 is its send-function switch, a
    // setting the user sees: it stays as the image holds it.
}

void indImageNormaliser::NewerAreas()
{
    if (NewerRadio()) {
        return;
    }
    FromTemplate(addr::kMdcSystems, addr::kMdcSystemCount * addr::kMdcSystemSize);
    FromTemplate(area::kAliases.base, 5 * area::kAliases.stride);
}
