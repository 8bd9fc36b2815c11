#include "model/datClipCh.h"

namespace {
// The "E" mark switch and the bank's Corvalink switch stay with the slot.
constexpr uint8_t kSlotAttributes = datCh::kAttrEMarkOff | datCh::kAttrCorvalink;
}  // namespace

void datClipCh::PasteOne(cmcEeprom* image, int kind, int index, datCh& record)
{
    target_.Bind(image);
    target_.Read(kind, index);
    // The held record stays as copied, so pasting it again starts afresh.
    datCh pasted = record;
    if (keepAll) {
        pasted.attributes = target_.attributes;
    } else {
        pasted.attributes = static_cast<uint8_t>((record.attributes & ~kSlotAttributes) |
                                                 (target_.attributes & kSlotAttributes));
    }
    cmcClipCh::PasteOne(image, kind, index, pasted);
}

void datClipCh::PasteKeepAll(cmcEeprom* image, int kind, int first, int count)
{
    keepAll = true;
    Paste(image, kind, first, count);
    keepAll = false;
}
