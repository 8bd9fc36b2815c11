#pragma once
#include "core/cmcEeprom.h"

#include <functional>

class datCh;

// The slot-level steps under the channel edit commands: resetting, removing
// and inserting one record of a list, and keeping the scan lists' channel
// references (transmit, cancel and the two priority channels) pointing at the
// same channels while records move.

// Result flag of a request that reset a slot, and of one that shifted records.
inline constexpr int kSlotResetFlag = 0x08;
inline constexpr int kSlotsShiftedFlag = 0x20;

// Slot index gets the template's record at the same index; the working
// record's attribute bits stay. flags |= 0x08.
void ResetChannelSlot(cmcEeprom& image, cmcEeprom& templateImage, int kind, int index, int& flags);

// Removes record index of a list of count records: later records move down
// one slot (each keeping the Corvalink bit of the slot it lands in) and the
// freed last slot is reset from the template. For channel lists the scan-list
// references to the removed channel are dropped (a fixed-channel mode falls
// back to its default) and later ones follow their channels (bytes that name
// no slot of the list are left alone). Nothing happens
// when index lies outside 0..count-1 or the list has fewer than count
// records. flags |= 0x20.
void RemoveChannelAt(cmcEeprom& image, cmcEeprom& templateImage, int count, int kind, int index, int& flags);

// Inserts an empty record at index of a list of count records: records
// index..count-2 move up one slot (the record of the last slot is dropped)
// and slot index is reset from the template. For channel lists references at
// or above index follow their channels; a reference to the dropped last slot
// is removed as RemoveChannelAt removes it, so no reference ever points past
// the list. flags |= 0x20.
void InsertChannelAt(cmcEeprom& image, cmcEeprom& templateImage, int count, int kind, int index, int& flags);

// True when no record first..last of the record's kind is in use.
bool AllUnused(const datCh& record, int first, int last);

// Visits the scan lists 0-10 of image; whatever the visitor changes is stored.
void ForEachScanList(cmcEeprom& image, const std::function<void(datCh& list)>& visit);

// What an insert of a channel into a bank did.
enum class BankInsert {
    Inserted, // the channel is in and the bank one larger
    NoRoom,   // RoomForChannels refused one more channel: nothing changed
    Refused,  // no bank, no channel list or no slot at index: nothing changed
};

// The one insert and delete of a bank's channel, on the channel list of the
// model type. Insert: NoRoom unless RoomForChannels(image, modelType,
// category, 1) allows one more channel (asked first); otherwise an empty
// channel from the template goes in at index and the bank grows by one, so no
// channel is ever pushed out of the last slot. Remove: channel index of bank is removed and the bank shrinks by one;
// refused (false) when index is not a channel of bank, so a bank size never
// goes below 0.
[[nodiscard]] BankInsert InsertBankChannel(cmcEeprom& image, cmcEeprom& templateImage, int modelType, int category,
                                           int bank, int index);
[[nodiscard]] bool RemoveBankChannel(cmcEeprom& image, cmcEeprom& templateImage, int modelType, int bank, int index);
