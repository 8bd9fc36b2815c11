#pragma once
#include "core/cmcEeprom.h"

#include <cstdint>

// Where every list of KT4410R's working image lives. The first 32,128 bytes
// mirror the radio's memory; above them the lists sit decoded at fixed places,
// the same for every model, so the sheets never see the radio's packed layout.
// All offsets are byte offsets into the working image; words are big-endian.

inline constexpr int kWorkingImageSize = 45100;
inline constexpr int kRadioAreaSize = 32128;
inline constexpr int kChannelCount = 128;
inline constexpr int kBankCount = 8;
inline constexpr int kScanListCount = 11;

// A run of equal records: record i (first..last) starts at base + i * stride.
// Some areas number their records from 1; their base is where record 0 would be.
struct ImageArea {
    int base;
    int stride;
    int first;
    int last;

    constexpr int At(int i) const { return base + i * stride; }
    constexpr bool Holds(int i) const { return i >= first && i <= last; }
    constexpr int Begin() const { return At(first); }
    constexpr int End() const { return At(last) + stride; }
};

namespace area {
inline constexpr ImageArea kChannelRecords{32640, 22, 0, 127};
inline constexpr ImageArea kScanMembership{35488, 16, 0, 10};
inline constexpr ImageArea kTxCodeBytes{35664, 4, 0, 31};
// The two-tone codes keep their two transmit frequencies where transmit codes
// c - 1 keep their code bytes.
inline constexpr ImageArea kTwoToneTxFreqs{35660, 4, 1, 10};
inline constexpr ImageArea kCallListDigits{35792, 4, 0, 31};
inline constexpr ImageArea kShortTexts{35920, 8, 0, 7};
inline constexpr ImageArea kChannelExtensions{38876, 12, 0, 127};
inline constexpr ImageArea kBankSizes{40492, 2, 0, 7};
inline constexpr ImageArea kUserCharacters{40558, 2, 0, 15};
inline constexpr ImageArea kTwoToneRxFreqs{40582, 8, 1, 10};
inline constexpr ImageArea kUserToneEncode{40590, 2, 0, 14};
inline constexpr ImageArea kUserToneDecode{40620, 4, 0, 14};
inline constexpr ImageArea kTwoTonePeriods{40688, 2, 1, 10};
// A byte per user tone in each of three timing tables (tone period, no-tone
// timer, tone length). The tables lie only nine bytes apart, so entries 9-14
// of each run into the next table and past the last one.
inline constexpr ImageArea kUserTonePeriods{40680, 1, 0, 14};
inline constexpr ImageArea kUserToneNoTone{40689, 1, 0, 14};
inline constexpr ImageArea kUserToneLengths{40698, 1, 0, 14};
inline constexpr ImageArea kBankNames{40718, 8, 0, 7};
inline constexpr ImageArea kToneWordPairs{40782, 4, 0, 8};
inline constexpr ImageArea kScanLists{40818, 18, 0, 10};
inline constexpr ImageArea kDtmfMemories{41016, 21, 0, 7};
inline constexpr ImageArea kTxCodeRecords{41184, 10, 0, 31};
// Shared by receive codes 1-8 and two-tone codes 1-10; record 0 holds the
// settings of the receive code sheets' first row (group or own code).
inline constexpr ImageArea kCodeRecords{41504, 18, 0, 10};
inline constexpr ImageArea kIdentityGroups{41736, 16, 0, 7};
inline constexpr ImageArea kCallListRecords{41878, 10, 0, 31};
inline constexpr ImageArea kStatusSecond{42238, 12, 0, 22};
inline constexpr ImageArea kStatusFirst{42526, 12, 0, 22};
inline constexpr ImageArea kShortTextFlags{42814, 2, 0, 7};
inline constexpr ImageArea kDigitalStatusSecond{42830, 20, 0, 31};
inline constexpr ImageArea kDigitalStatusFirst{43470, 20, 0, 31};
inline constexpr ImageArea kAliases{44600, 12, 0, 4};
}  // namespace area

// Some bits of one image byte: `width` bits (1-8) from bit `lowBit` up; a
// single bit by default. Reading and writing them is ImageBits.h's work.
struct ImageField {
    int address;
    int lowBit;
    int width = 1;

    constexpr uint8_t Mask() const
    {
        const unsigned ones = width >= 8 ? 0xFFu : (1u << width) - 1u;
        return static_cast<uint8_t>(ones << lowBit);
    }
    // The `partWidth` bits of this field from its bit `offset` up.
    constexpr ImageField Part(int offset, int partWidth = 1) const { return {address, lowBit + offset, partWidth}; }
};

// The whole byte at address, as a field.
constexpr ImageField WholeByte(int address)
{
    return {address, 0, 8};
}

// Single bytes, words and runs, and the fields (ImageField) inside bytes that
// hold several. A field that only one cell's recipe uses is spelled in that
// recipe; everything read or written by more than one part is named here.
namespace addr {

// ---- The radio's header (radio memory).
inline constexpr int kModelCode = 0;      // word, the radio's model code
inline constexpr int kLayoutVersion = 2;  // always 1
inline constexpr int kHeaderBytes = 8;    // 3 bytes the radio keeps for itself
// Bit 3 and bit 4: the radio has the SACC and the EACC unit. The EACC unit
// brings the digital timers and the extended service mode.
inline constexpr ImageField kSaccUnit{11, 3};
inline constexpr ImageField kEaccUnit{11, 4};
inline constexpr int kDtcsDecodeSetting = 35;  // the maker's, 12-23 stored minus 11
// Battery thresholds, a byte each: normal battery 3, low battery 3, dry battery 2.
inline constexpr int kBatteryThresholds = 48;
inline constexpr int kBatteryThresholdCount = 8;
// Bytes 0-255 are the maker's: a clone write sends them only in maker mode.
inline constexpr int kMakerAreaSize = 256;
inline constexpr int kHeaderMarker = kMakerAreaSize;  // 8 bytes, the layout's end marker
inline constexpr int kMapRevision = 264;    // 0-6
inline constexpr int kModelCodeCopy = 266;  // word, the model code again
// Words written when the radio layout is packed: the end of the blocks packed
// first (the channel data the last of them) and the end of the packed layout,
// one past its end marker. The capacity test reads them.
inline constexpr int kPackedChannelEnd = 272;
inline constexpr int kPackedEnd = 274;
// The blocks packed first (the channel data among them) end at or below here.
inline constexpr int kFirstAreaEnd = 7552;
// The set-mode values (40 bytes; the model type 3 layout packs them once more).
inline constexpr int kSetMode = 304;
inline constexpr int kSetModeBeep = kSetMode;         // bit 7 on, bit 6 and bits 3-0 the level
inline constexpr int kSetModeSquelch = kSetMode + 1;
inline constexpr int kSetModeAfMinimum = kSetMode + 2;
inline constexpr int kSetModeMicGain = kSetMode + 3;
// The radio's channel state: the channel it starts on, the first scan list and
// DTMF memory in use, the priority channels, and per bank its start channel.
inline constexpr int kChannelState = 320;  // a byte the radio keeps, then the start channel
inline constexpr int kStartChannel = kChannelState + 1;
inline constexpr int kScanState = 322;  // a byte the radio keeps, then the first scan list
inline constexpr int kFirstScanList = kScanState + 1;
inline constexpr int kFirstDtmf = 324;
inline constexpr int kPriorityChannelA = 325;
inline constexpr int kPriorityChannelB = 326;
inline constexpr int kChannelFlags = 328;  // 2 bytes
inline constexpr ImageField kAllSelect{kChannelFlags, 2};  // inhibited channels may start
// Bits the radio keeps: 7-3 of the first channel-flags byte, 7-3 and 1-0 of
// the second.
inline constexpr ImageField kChannelFlagsKept{kChannelFlags, 3, 5};
inline constexpr ImageField kChannelFlagsKeptHigh{kChannelFlags + 1, 3, 5};
inline constexpr ImageField kChannelFlagsKeptLow{kChannelFlags + 1, 0, 2};
inline constexpr int kBankStartChannels = 330;  // a byte per bank

// ---- The working areas above the radio memory.
inline constexpr int kSystemBlock = kRadioAreaSize;  // 512 bytes, the system block first
// Key functions, 32 bytes: eight keys in each of the conventional, the
// Corvalink and the digital set, then the three option keys.
inline constexpr int kKeyFunctions = 35456;
inline constexpr int kKeysPerSet = 8;
inline constexpr int kConvKeys = kKeyFunctions;
inline constexpr int kCorvalinkKeys = kKeyFunctions + kKeysPerSet;
inline constexpr int kDigitalKeys = kKeyFunctions + 2 * kKeysPerSet;
inline constexpr int kOptionKeys = kKeyFunctions + 3 * kKeysPerSet;
inline constexpr int kOptionKeyCount = 3;
inline constexpr int kConvOptionKey = kOptionKeys;
inline constexpr int kCorvalinkOptionKey = kOptionKeys + 1;
// 4 bytes the radio keeps: the first three whole, the fourth's bits 7-6.
inline constexpr int kRadioSettings = 35984;
inline constexpr ImageField kRadioSettingsTop{kRadioSettings + 3, 6, 2};

// The common settings, 114 bytes (40412-40525).
inline constexpr int kCommonSettings = 40412;
inline constexpr ImageField kScramblerType{40417, 3};    // rolling code: the other scrambler fields are grey
inline constexpr ImageField kScramblerHidden{40417, 2};  // a bit the radio keeps
inline constexpr int kBeepToneLow = 40422;               // word, tenths of a hertz
inline constexpr int kBeepToneHigh = 40424;
inline constexpr int kEmergencyMicGain = 40430;
inline constexpr int kEmergencySquelch = 40431;
// The emergency key's repeat cycles; older radios keep them in the key's code
// (0 or 1 there).
inline constexpr int kEmergencyRepeat = 40432;
inline constexpr int kEmergencyBeepLevel = 40433;
inline constexpr int kBankCorvalink = 40434;  // bit (7 - bank)
inline constexpr int kEMarkChannel = 40436;
inline constexpr int kEmergencyStartTimer = 40437;
inline constexpr int kCodeCommonByte = 40441;
inline constexpr ImageField kOpeningBeep{40444, 6, 2};  // grey while the opening text is blank
inline constexpr ImageField kRs232c{40444, 0, 6};       // bits 3-0 speed, 5-4 mode
inline constexpr ImageField kRs232cSpeed = kRs232c.Part(0, 4);
inline constexpr ImageField kRs232cMode = kRs232c.Part(4, 2);
inline constexpr ImageField kHiddenSwitchA{40445, 5};
inline constexpr ImageField kManDownSwitch{40445, 2};
inline constexpr ImageField kMrCode{40445, 0, 2};
inline constexpr ImageField kEmergencySilent{40446, 7};
inline constexpr ImageField kEMarkSwitch{40446, 5};  // the "E" mark is in force
inline constexpr ImageField kTenKeyLow{40446, 4};    // bit 0 of the ten-key mode
inline constexpr ImageField kRxAfFilter{40446, 2};
inline constexpr ImageField kAutoChannelCall{40446, 1};
inline constexpr ImageField kBlankKey{40446, 0};  // some key has no function
inline constexpr ImageField kPttCallInactive{40447, 6};
inline constexpr ImageField kHiddenSwitchB{40447, 0};
// Bit 7 priority A cleared on the way down, bit 6 status sent on priority A.
inline constexpr ImageField kPriorityASwitches{40448, 6, 2};
inline constexpr ImageField kPriorityAClearedOnDown = kPriorityASwitches.Part(1);
inline constexpr ImageField kPriorityAStatusSent = kPriorityASwitches.Part(0);
inline constexpr ImageField kOpeningTextBlank{40448, 5};
inline constexpr ImageField kWideChannels{40449, 7};
inline constexpr ImageField kRotarySelector{40449, 3, 2};
// Bits 1-3: keys give options 11-13; bits 5-7 the high/low choice of each.
inline constexpr int kKeyOptions = 40450;
inline constexpr int kKeyOptionFirstBit = 1;
inline constexpr int kKeyOptionChoiceFirstBit = 5;
// Bits 7-5 monitor, priority A and scan on hang-up; bits 4-3 the radio keeps.
inline constexpr ImageField kHangActions{40451, 3, 5};
inline constexpr ImageField kHangMonitor = kHangActions.Part(4);
inline constexpr ImageField kHangPriorityA = kHangActions.Part(3);
inline constexpr ImageField kHangScan = kHangActions.Part(2);
inline constexpr ImageField kCompareTone{40451, 0};
inline constexpr int kLeadOutDelayTimer = 40460;
inline constexpr int kTwoToneGroupTimer = 40464;
inline constexpr int kEmergencyStartRepeat = 40471;
inline constexpr int kInactiveTimer = 40478;
inline constexpr int kBeepRepeatTimer = 40475;
inline constexpr int kExpiryTimer = 40480;   // and a byte the radio keeps
inline constexpr int kHiddenSetting = 40483;  // a byte the radio keeps
// Bits 1-0 the scrambler port (also which option an "I" key gives), bit 2
// some key is "I".
inline constexpr ImageField kScramblerPort{40491, 0, 2};
inline constexpr ImageField kIKey{40491, 2};
inline constexpr int kModelTypeBits = 40508;  // 2 bytes; bit 7 land-mobile, 6 PMR, 5 Qros PMR, 2 digital PMR446
inline constexpr ImageField kEmergencyCode{40510, 4};  // an emergency code is sent
inline constexpr ImageField kTenKeyHigh{40510, 3};     // bit 1 of the ten-key mode
// The radio's own low-battery periods; the editor's copies follow at 40518.
inline constexpr int kRadioLowBatteryPeriodA = 40511;
inline constexpr int kRadioLowBatteryPeriodB = 40512;
inline constexpr int kMdcSelfId = 40514;  // word
inline constexpr int kLowBatteryPeriodA = 40518;
inline constexpr int kLowBatteryPeriodB = 40519;
// Bits 7-6 end of transmission on low battery, 5-4 the low-battery switches
// (each set while its period is set), 3 the two periods keep their own copies,
// 2 channels carry a scan list.
inline constexpr int kLowBatteryFlags = 40520;
inline constexpr ImageField kLowBatteryTxEnd{kLowBatteryFlags, 6, 2};
inline constexpr ImageField kLowBatteryTxEndA = kLowBatteryTxEnd.Part(1);  // bit 7, with period A
inline constexpr ImageField kLowBatteryTxEndB = kLowBatteryTxEnd.Part(0);  // bit 6, with period B
inline constexpr ImageField kLowBatterySwitchA{kLowBatteryFlags, 5};
inline constexpr ImageField kLowBatterySwitchB{kLowBatteryFlags, 4};
inline constexpr ImageField kLowBatteryOwnCopies{kLowBatteryFlags, 3};
inline constexpr ImageField kScanListSwitch{kLowBatteryFlags, 2};
// Bits 7-5: the option keys do something (7 and 6 the conventional and the
// Corvalink one); bit 4: the data is of the newer radio level; bit 3: the
// emergency text is blank.
inline constexpr int kLevelFlags = 40521;
inline constexpr ImageField kOptionKeyFlags{kLevelFlags, 5, 3};
inline constexpr int kConvOptionKeyBit = 7;
inline constexpr int kCorvalinkOptionKeyBit = 6;
inline constexpr ImageField kNewerLevel{kLevelFlags, 4};
inline constexpr ImageField kEmergencyTextBlank{kLevelFlags, 3};
inline constexpr int kComments = 40526;  // two texts of 16 characters
inline constexpr int kCommentLength = 16;
// The user tones' and two-tone codes' tables, 128 bytes (40590-40717).
inline constexpr int kToneTables = 40590;
// The common tone period and no-tone timer of the user tones (their row 15).
inline constexpr int kUserToneCommonPeriod = 40707;
inline constexpr int kUserToneCommonNoTone = 40708;
// The two-tone no-tone timer and the user CTCSS frequency (a word).
inline constexpr int kTwoToneNoToneTimer = 40689;
inline constexpr int kUserCtcss = 40712;
inline constexpr int kDataLevel = 41702;  // 1 in every file this program writes; 7 more bytes
inline constexpr int kOpeningText = 41710;
inline constexpr int kEmergencyText = 41718;
inline constexpr int kDisplayTextLength = 8;
inline constexpr int kOwnIdentity = 41726;  // 10 bytes: the Qros identity of the radio
// The Qros address table, 14 bytes: the entry count (a word), then
// the common and the killer address.
inline constexpr int kQrosAddressCount = 41864;
inline constexpr int kQrosKillerAddress = 41868;
// Qros timing, 24 bytes: call, message and reply attempts, the man-down
// alarm's repeat cycles, then the acknowledge wait.
inline constexpr int kQrosAttempts = 42198;
inline constexpr int kQrosAcknowledgeWait = 42202;
// Qros configuration, 16 bytes: the fixed base addresses of the status and
// the position reports (words), then timers and switches.
inline constexpr int kQrosStatusBase = 42222;
inline constexpr int kQrosPositionBase = 42224;
inline constexpr int kQrosPositionInterval = 42232;  // half minutes
inline constexpr int kDigitalTimers = 44110;         // 16 bytes
inline constexpr int kDigitalSwitches = 44126;       // 4 bytes
inline constexpr int kDigitalMessages = 44130;       // 41 texts of 8 characters
inline constexpr int kStunRevive = 44458;            // the stun text and its switches
inline constexpr int kStunReviveSize = 12;
// The display goes off while the radio is stunned, after the timer in the
// next byte (tenths of a second).
inline constexpr ImageField kStunDisplayOff{kStunRevive + 8, 5};
inline constexpr int kMdcSystems = 44470;            // 5 systems of 26 bytes
inline constexpr int kMdcSystemSize = 26;
inline constexpr int kMdcSystemCount = 5;
}  // namespace addr

// The list kinds 0-20. Kinds 0 and 13 have no record in the image.
inline constexpr int kListKindCount = 21;
enum ListKind : int {
    LK_None = 0,
    LK_ChannelLmr = 1,
    LK_ChannelPmr = 2,
    LK_ChannelQros = 3,
    LK_ChannelDPmr = 4,
    LK_CEdit = 5,
    LK_Dtmf = 6,
    LK_Scan = 7,
    LK_CTone = 8,
    LK_RxCode = 9,
    LK_TxCode = 10,
    LK_UserTone = 11,
    LK_TwoToneCode = 12,
    LK_TwoToneTxCommon = 13,
    LK_BankOp = 14,
    LK_MskIdGroup = 15,
    LK_MskCallList = 16,
    LK_MskMsgStatus = 17,
    LK_MskShortText = 18,
    LK_DigMsgStatus = 19,
    LK_MdcAlias = 20,
};

// First and last record index of a kind; a kind outside 0-20 gives 0 and
// 100,000,000.
int ListKindFirst(int kind);
int ListKindLast(int kind);
// Whether clear, delete and insert may work on the kind (false outside 0-20).
bool ListKindEditable(int kind);
// Whether index lies within the kind's records (false outside 0-20).
bool ListKindHolds(int kind, int index);
// The main record area of a kind (its further areas are named in area::);
// an empty area (stride 0, last < first) for kinds without records.
ImageArea ListKindArea(int kind);
// The channel list kind of a model type 0-3 (land-mobile, PMR, Qros PMR,
// digital PMR446); 0 for any other.
int ChannelKindOf(int modelType);
bool IsChannelKind(int kind);

// Banks. A bank outside 0-7 is never an error: reads give 0, writes do nothing.
bool IsBankIndex(int bank);
int BankSize(const cmcEeprom& image, int bank);
// Writes the 16-bit size and returns the size read back.
int SetBankSize(cmcEeprom& image, int bank, int size);
// Sum of the sizes of the banks before bank (only banks 0-7 count, so bank 8
// gives the total).
int BankFirstChannel(const cmcEeprom& image, int bank);
// BankFirstChannel(bank + 1) - 1, at least 0.
int BankLastChannel(const cmcEeprom& image, int bank);
int TotalChannels(const cmcEeprom& image);
// The bank whose range holds the list index; 8 when none does.
int BankOfChannel(const cmcEeprom& image, int index);
// The first bank whose sizes 0..b add up to at least n; 0 when none does.
int BankForChannelCount(const cmcEeprom& image, int n);
int GetBankCorvalink(const cmcEeprom& image, int bank);
int SetBankCorvalink(cmcEeprom& image, int bank, int on);

// A channel's receive frequency as stored (top bit of the first byte masked);
// a channel is in use when it is not 0. 0 outside 0-127.
uint32_t StoredRxFrequency(const cmcEeprom& image, int channel);
bool ChannelInUse(const cmcEeprom& image, int channel);
// Channels of the bank's range that are in use (channels past 127 count as not).
int BankUsedChannels(const cmcEeprom& image, int bank);
int TotalUsedChannels(const cmcEeprom& image);

// Four-digit words: 4 decimal digits in 2 bytes, most significant nibble first.
inline constexpr int kBcdNotDecimal = 65535;
// 0-9999; 65,535 when a nibble is above 9.
int BcdWordGet(uint8_t high, uint8_t low);
int BcdWordAt(const cmcEeprom& image, int address);
// Fills length bytes with 0xFF, then writes value mod 10,000 as a four-digit
// word into the first two of them (as many as length allows).
void BcdWordPut(int value, uint8_t* destination, int length);
void BcdWordPut(cmcEeprom& image, int address, int value, int length);
