/*
 * Builds bank descriptions from the bank-size words, resets and reorders banks, tests whether new
 * memory channels fit, and recomputes a scan list's scan mode. The capacity test reads the
 * packed-layout end words at 272 and 274. RoomForChannels adds the 128-channel bank limit on top
 * of that test. MoveBank rewrites the bank words first and then hands the moving of channel
 * records to the supplied mover.
 */
#include "model/ImageWords.h"

#include "model/CellId.h"
#include "model/datCh.h"

namespace {

constexpr int64_t kChannelDataLimit = addr::kFirstAreaEnd;
constexpr int64_t kNameLimit = kRadioAreaSize;
constexpr int64_t kChannelDataBytes = 22;
constexpr int64_t kNameBytes = 12;

}  // namespace

BankInfo BankInfoOf(const cmcEeprom& image, int bank)
{
    if (!IsBankIndex(bank)) {
        return {};
    }
    return {bank, BankFirstChannel(image, bank), BankLastChannel(image, bank), BankSize(image, bank)};
}

BankInfo CurrentBankInfo(cmcEvMan& bus, const cmcEeprom& image)
{
    // The answer's value is taken as the bank number; a bank outside 0-7 still yields zeros
    // through BankInfoOf.
    const cmcEvAns* answer = bus.Ask(EV_AskBank, nullptr, 0);
    if (answer == nullptr) {
        return {};
    }
    return BankInfoOf(image, static_cast<int>(answer->value));
}

bool BanksInUse(const cmcEeprom& image)
{
    return BankSize(image, 1) != 0;
}

bool ResetBankSizes(cmcEeprom& image, bool banks)
{
    for (int b = 0; b < kBankCount; ++b) {
        SetBankSize(image, b, 0);
    }
    // Banks 2-7 were zeroed by the loop above, so their old sizes never add to the totals.
    SetBankSize(image, 0, banks ? 4 : 128);
    SetBankSize(image, 1, banks ? 4 : 0);
    return true;
}

bool ChannelsFit(const cmcEeprom& image, int modelType, int category, int n)
{
    if (category != CT_Mch) {
        return true;
    }
    if (n < 0) {
        return false;
    }
    // Example: dataEnd 7000, nameStart 31000, n 10, model type 0. data is 220, which is below 552,
    // and 32128 - 31000 - 220 = 908 covers after = 120, so it fits. For model type 3, after is 340
    // and it still fits.
    const int64_t dataEnd = image.GetWord(addr::kPackedChannelEnd);
    const int64_t nameStart = image.GetWord(addr::kPackedEnd);
    const int64_t data = kChannelDataBytes * n;
    // Everything packed after the channel data moves on by the new channels'
    // data, then takes their names (and, for model type 3, their second copy).
    const int64_t after = (kNameBytes + (modelType == 3 ? kChannelDataBytes : 0)) * n;
    // The data test is strict, so the channel data must end below 7552. The 64-bit values keep 22
    // * n from overflowing.
    return data < kChannelDataLimit - dataEnd && kNameLimit - nameStart - data >= after;
}

int MaxChannelsThatFit(const cmcEeprom& image, int modelType, int category, int n)
{
    if (n < 0) {
        return n;
    }
    // k = 0 fails only when the packed words already lie at or past the limits, which is the case
    // that returns -1.
    for (int k = n; k >= 0; --k) {
        if (ChannelsFit(image, modelType, category, k)) {
            return k;
        }
    }
    return -1;
}

bool RoomForChannels(const cmcEeprom& image, int modelType, int category, int n)
{
    // The bank total is checked first: with 120 channels in the banks, n = 9 fails whatever the
    // memory holds.
    return n >= 0 && TotalChannels(image) + n <= kChannelCount && ChannelsFit(image, modelType, category, n);
}

void UpdateScanMode(datCh& s)
{
    constexpr uint8_t kModeFlag = 0x10;
    // Bits 4-0 are cleared first, so every early return leaves mode 0.
    s.scanMode &= static_cast<uint8_t>(~0x1F);
    if (s.scanType == 0 || s.txAction) {
        return;
    }
    if (s.scanType == 1 && s.txMode == 0 && s.cancelMode == 0 && !s.cancelExtra) {
        s.scanMode |= 1;
        return;
    }
    const bool dual = s.scanType == 2 && s.txMode == 1 && s.prio1Mode == 1 && (s.cancelMode == 1 || s.cancelTalkBack);
    // Outside this dual case, or with a priority-2 mode other than 0 or 2, the mode stays 0.
    if (!dual || (s.prio2Mode != 0 && s.prio2Mode != 2)) {
        return;
    }
    const uint8_t flag = s.prio2Mode == 2 ? kModeFlag : 0;
    // Talk-back and extra cancel must agree: both set gives 2, both clear gives 3, each plus bit 4
    // when the priority-2 mode is 2. A mixed pair leaves 0.
    if (s.txTalkBack && s.cancelExtra) {
        s.scanMode |= 2 | flag;
    } else if (!s.txTalkBack && !s.cancelExtra) {
        s.scanMode |= 3 | flag;
    }
}

bool MoveBank(cmcEeprom& image, int bank, int direction, const ChannelRunMover& moveRun)
{
    const int other = bank + direction;
    if ((direction != -1 && direction != 1) || !IsBankIndex(bank) || !IsBankIndex(other)) {
        return false;
    }
    // Where the block is and how far it goes must be known before the sizes
    // change: afterwards bank's first channel is somewhere else.
    const int first = BankFirstChannel(image, bank);
    const int size = BankSize(image, bank);
    const int steps = BankSize(image, other);

    SetBankSize(image, bank, steps);
    SetBankSize(image, other, size);
    // Each bank takes its Corvalink switch with it.
    const int switchOfBank = GetBankCorvalink(image, bank);
    SetBankCorvalink(image, bank, GetBankCorvalink(image, other));
    SetBankCorvalink(image, other, switchOfBank);

    // An empty bank, or no mover, changes only the sizes and the switches.
    if (size == 0 || !moveRun) {
        return true;
    }
    // The block walks past the neighbour one channel at a time. For example, bank 1 at channels
    // 4-7 moving up past a 4-channel bank 0 goes to 3-6, then 2-5, 1-4 and 0-3.
    for (int k = 0; k < steps; ++k) {
        const int runFirst = first + k * direction;
        moveRun(runFirst, runFirst + size - 1, direction);
    }
    return true;
}
