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

namespace addr {
// Written when the radio layout is packed: end of the packed channel data and
// start of the packed names. The capacity test reads them.
inline constexpr int kPackedChannelEnd = 272;
inline constexpr int kPackedNameStart = 274;
inline constexpr int kPriorityChannelA = 325;
inline constexpr int kPriorityChannelB = 326;
inline constexpr int kBankCorvalink = 40434;  // bit (7 - bank)
inline constexpr int kEMarkChannel = 40436;
inline constexpr int kCodeCommonByte = 40441;
inline constexpr int kEMarkSwitch = 40446;  // bit 5: the "E" mark is in force
inline constexpr int kEMarkSwitchBit = 5;
inline constexpr int kQrosAddressCount = 41864;
// The common tone period and no-tone timer of the user tones (their row 15).
inline constexpr int kUserToneCommonPeriod = 40707;
inline constexpr int kUserToneCommonNoTone = 40708;
// The two-tone no-tone timer and the user CTCSS frequency (a word).
inline constexpr int kTwoToneNoToneTimer = 40689;
inline constexpr int kUserCtcss = 40712;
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
