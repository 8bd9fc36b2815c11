/*
 * Shifts list records inside the image when a slot is inserted or removed, keeping the scan lists'
 * channel references on the same channels. InsertChannelAt and RemoveChannelAt move records one
 * slot at a time with MoveRecord. They refresh the freed slot from the template image with
 * ResetChannelSlot and report what they did through bits ORed into flags. InsertBankChannel and
 * RemoveBankChannel apply them to the model type's channel list and change the bank's size by one.
 * ForEachScanList reads, visits and writes back each scan list.
 */
#include "model/ChannelSlots.h"

#include "model/ImageLayout.h"
#include "model/ImageWords.h"
#include "model/datCh.h"

namespace {

template <typename F>
void ForEachChannelRef(datCh& list, F&& f)
{
    f(list.txCh);
    f(list.cancelCh);
    f(list.prio1Ch);
    f(list.prio2Ch);
}

constexpr uint8_t kFixedChannelMode = 5;
constexpr uint8_t kScanModeFlag = 0x10;

bool ValidRun(int kind, int count, int index)
{
    // Needs a list kind starting at 0 that holds slots 0..count-1, and index inside them: with
    // count 128, index 127 passes and 128 is refused.
    return count > 0 && index >= 0 && index < count && ListKindHolds(kind, count - 1) &&
           ListKindFirst(kind) == 0;
}

// Drops every reference to channel and falls back from the fixed-channel mode
// where the dropped reference was the fixed channel.
void DropReferencesTo(datCh& list, int channel)
{
    // A dropped reference becomes 0. A fixed-channel mode falls back to 0, except prio1's, which
    // falls back to 1; prio2's fallback also clears the scan-mode flag bit.
    if (list.txCh == channel) {
        list.txCh = 0;
        if (list.txMode == kFixedChannelMode) {
            list.txMode = 0;
        }
    }
    if (list.prio1Ch == channel) {
        list.prio1Ch = 0;
        if (list.prio1Mode == kFixedChannelMode) {
            list.prio1Mode = 1;
        }
    }
    if (list.prio2Ch == channel) {
        list.prio2Ch = 0;
        if (list.prio2Mode == kFixedChannelMode) {
            list.prio2Mode = 0;
            list.scanMode = static_cast<uint8_t>(list.scanMode & ~kScanModeFlag);
        }
    }
    if (list.cancelCh == channel) {
        list.cancelCh = 0;
        if (list.cancelMode == kFixedChannelMode) {
            list.cancelMode = 0;
        }
    }
}

// Moves the record of slot from into slot to; it takes the Corvalink bit of
// the slot it lands in.
void MoveRecord(cmcEeprom& image, int kind, int from, int to)
{
    datCh landing(&image);
    landing.Read(kind, to);
    datCh moving(&image);
    moving.Read(kind, from);
    // The Corvalink bit stays with the slot: the moving record takes the landing slot's bit and
    // keeps its own other attributes.
    moving.attributes = static_cast<uint8_t>((moving.attributes & ~datCh::kAttrCorvalink) |
                                             (landing.attributes & datCh::kAttrCorvalink));
    moving.Write(kind, to);
}

}  // namespace

void ForEachScanList(cmcEeprom& image, const std::function<void(datCh& list)>& visit)
{
    for (int j = area::kScanLists.first; j <= area::kScanLists.last; ++j) {
        datCh list(&image);
        list.Read(LK_Scan, j);
        visit(list);
        // Each list is written back even when the visit changed nothing.
        list.Write(LK_Scan, j);
    }
}

void ResetChannelSlot(cmcEeprom& image, cmcEeprom& templateImage, int kind, int index, int& flags)
{
    datCh working(&image);
    working.Read(kind, index);
    datCh fresh(&templateImage);
    fresh.Read(kind, index);
    // The template record replaces the slot's contents, but the working slot's attributes are
    // kept.
    fresh.attributes = working.attributes;
    fresh.Bind(&image);
    fresh.Write(kind, index);
    flags |= kSlotResetFlag;
}

void RemoveChannelAt(cmcEeprom& image, cmcEeprom& templateImage, int count, int kind, int index, int& flags)
{
    if (!ValidRun(kind, count, index)) {
        return;
    }
    if (IsChannelKind(kind)) {
        // Removing 5 with count 128: references to 5 are dropped to 0, and one to 9 becomes 8.
        ForEachScanList(image, [index, count](datCh& list) {
            DropReferencesTo(list, index);
            ForEachChannelRef(list, [index, count](uint8_t& ref) {
                if (ref > index && ref < count) {
                    --ref;
                }
            });
        });
    }
    // Moving from index + 1 upward reads each slot before it is overwritten; the last slot is then
    // reset from the template.
    for (int i = index + 1; i < count; ++i) {
        MoveRecord(image, kind, i, i - 1);
    }
    ResetChannelSlot(image, templateImage, kind, count - 1, flags);
    flags |= kSlotsShiftedFlag;
}

void InsertChannelAt(cmcEeprom& image, cmcEeprom& templateImage, int count, int kind, int index, int& flags)
{
    if (!ValidRun(kind, count, index)) {
        return;
    }
    if (IsChannelKind(kind)) {
        // A reference that ends up at count followed the record pushed out of
        // the last slot: it is dropped like one to a removed channel.
        ForEachScanList(image, [index, count](datCh& list) {
            ForEachChannelRef(list, [index, count](uint8_t& ref) {
                // References at or after index shift up one. One to count - 1 becomes count, which
                // DropReferencesTo then drops.
                if (ref >= index && ref < count) {
                    ++ref;
                }
            });
            DropReferencesTo(list, count);
        });
    }
    // Moving from the end downward reads each slot before it is overwritten; the record in the
    // last slot is overwritten and lost.
    for (int i = count - 2; i >= index; --i) {
        MoveRecord(image, kind, i, i + 1);
    }
    ResetChannelSlot(image, templateImage, kind, index, flags);
    flags |= kSlotsShiftedFlag;
}

bool AllUnused(const datCh& record, int first, int last)
{
    datCh probe(record.image);
    for (int i = first; i <= last; ++i) {
        // An empty range (first > last) counts as all unused.
        if (probe.Read(record.kind, i).used) {
            return false;
        }
    }
    return true;
}

BankInsert InsertBankChannel(cmcEeprom& image, cmcEeprom& templateImage, int modelType, int category, int bank,
                             int index)
{
    // Room is checked before the bank and kind, so NoRoom can come back ahead of Refused.
    if (!RoomForChannels(image, modelType, category, 1)) {
        return BankInsert::NoRoom;
    }
    const int kind = ChannelKindOf(modelType);
    if (!IsBankIndex(bank) || kind == 0) {
        return BankInsert::Refused;
    }
    int flags = 0;
    InsertChannelAt(image, templateImage, kChannelCount, kind, index, flags);
    // Flags still 0 means ValidRun refused the index; the bank size is then left alone.
    if (flags == 0) {
        return BankInsert::Refused;
    }
    SetBankSize(image, bank, BankSize(image, bank) + 1);
    return BankInsert::Inserted;
}

bool RemoveBankChannel(cmcEeprom& image, cmcEeprom& templateImage, int modelType, int bank, int index)
{
    const int kind = ChannelKindOf(modelType);
    const int size = BankSize(image, bank);
    const int first = BankFirstChannel(image, bank);
    // index must lie among the bank's channels, first..first + size - 1.
    if (!IsBankIndex(bank) || kind == 0 || size <= 0 || index < first || index >= first + size) {
        return false;
    }
    int flags = 0;
    RemoveChannelAt(image, templateImage, kChannelCount, kind, index, flags);
    SetBankSize(image, bank, size - 1);
    return true;
}
