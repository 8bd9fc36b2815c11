#pragma once
#include "core/cmcEeprom.h"
#include "core/cmcEvMan.h"
#include "model/ImageLayout.h"

#include <cstdint>
#include <functional>

class datCh;

// The bank-size words and what is derived from them, the memory-capacity test
// for new channels, and the scan mode of a scan-list record.

// A channel sheet's bank: its number, its first and last list index and its
// channel count; all zero for a bank outside 0-7.
struct BankInfo {
    int32_t bank = 0;
    int32_t first = 0;
    int32_t last = 0;
    int32_t count = 0;
    bool operator==(const BankInfo&) const = default;
};

BankInfo BankInfoOf(const cmcEeprom& image, int bank);
// The bank of the channel sheet in front, asked on the bus (EV_AskBank); zeros
// when no sheet answers.
BankInfo CurrentBankInfo(cmcEvMan& bus, const cmcEeprom& image);

// Banks are in use when bank 1 has channels.
bool BanksInUse(const cmcEeprom& image);
// All eight words 0, then bank 0 := 4 with banks else 128, bank 1 := 4 with
// banks else 0.
bool ResetBankSizes(cmcEeprom& image, bool banks);

// Whether n more memory channels fit into the radio's memory: 22 bytes of
// channel data below the directory at 7552, and above the packed channel data
// 12 bytes of name per channel plus, for model type 3, the second 22-byte copy
// of every channel that its layout packs; measured from the words at 272 (end
// of the packed channel data) and 274 (end of the packed layout). Only CT_Mch
// is limited. Counted without wrap-around: words beyond the areas (an image
// that was never packed) leave no room, and a negative n never fits.
bool ChannelsFit(const cmcEeprom& image, int modelType, int category, int n);
// The largest count from n down to 0 that fits; -1 when none does; a negative
// n comes back unchanged.
int MaxChannelsThatFit(const cmcEeprom& image, int modelType, int category, int n);
// The one capacity rule of every path that adds channels (typing into the
// new-channel row, the insert command, a larger bank size): the banks hold at
// most 128 channels between them, counted by their sizes whether the channels
// are in use or not, and the radio's memory must take them.
bool RoomForChannels(const cmcEeprom& image, int modelType, int category, int n);

// Recomputes the scan mode (bits 3-0 and the flag, bit 4) of a scan-list
// record from its type, channel modes, talk-back, action and cancel settings.
void UpdateScanMode(datCh& scanList);

// Moves the run first..last of the channel list by step (-1 up, +1 down),
// keeping what refers to the channels in step: the channel edit commands'
// Move.
using ChannelRunMover = std::function<void(int first, int last, int step)>;

// Moves bank `bank` one place up (direction -1) or down (+1): swaps the sizes
// and Corvalink switches of the bank and its neighbour, then moves the bank's
// channel block past the neighbour's channels one step at a time. The block is
// located before the sizes change. False (nothing changed) when either bank is
// outside 0-7 or the direction is not -1 or +1.
bool MoveBank(cmcEeprom& image, int bank, int direction, const ChannelRunMover& moveRun);
